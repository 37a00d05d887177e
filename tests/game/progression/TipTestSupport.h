#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/core/GameApp.h"
#include "game/core/Send.h"
#include "game/progression/TipInfo.h"
#include "tests/game/factory_windows/ShippedLaunch.h"

namespace tip_test {

// A returning player with the first two floors built and cash to spare, by default past the guide step that
// opens the tips.
inline std::unique_ptr<game::GameApp> launchTips(int guideMark = 10, const char* gold = "100000000") {
    return progress_windows_test::launchShipped([&](engine::Prefs& p) {
        p.setInt("IS_NEW_PLAYER", 0);
        p.setInt("GUIDE_OPEN_ID", guideMark);
        p.setInt("CURRENT_FLOOR", 2);
        p.setInt("FLOOR_LEVEL_1_1", 1);
        p.setInt("FLOOR_LEVEL_2_1", 1);
        p.setString("Gold", gold);
    });
}

// Runs `seconds` of game time in frames of `dt`.
inline void play(game::GameApp& app, double seconds, double dt = 0.25) {
    for (double t = 0; t < seconds - 1e-9; t += dt) app.frame(dt);
}

// Records the tips offered (ShowTip) and the antiques dropped (CreateAntique), with the game time they came.
struct TipProbe {
    struct Offer {
        game::TipInfo* tip;
        double at;
    };
    std::vector<Offer> offers;
    int antiques = 0;

    static double now() { return engine::Engine::current().clock().gameTime(); }
    void OnShowTip(const game::Args& a) {
        game::TipInfo* tip = nullptr;
        ASSERT_TRUE(game::ArgAt(a, 0, tip));
        offers.push_back({tip, now()});
    }
    void OnCreateAntique(const game::Args&) { ++antiques; }
    TipProbe() {
        game::Send::RegisterMsg(game::SendType::ShowTip, game::Listener<&TipProbe::OnShowTip>(this));
        game::Send::RegisterMsg(game::SendType::CreateAntique, game::Listener<&TipProbe::OnCreateAntique>(this));
    }
    ~TipProbe() {
        game::Send::UnregisterMsg(game::SendType::ShowTip, game::Listener<&TipProbe::OnShowTip>(this));
        game::Send::UnregisterMsg(game::SendType::CreateAntique, game::Listener<&TipProbe::OnCreateAntique>(this));
    }
    TipProbe(const TipProbe&) = delete;
    TipProbe& operator=(const TipProbe&) = delete;
    int count(game::TipType type) const {
        int n = 0;
        for (auto& o : offers) n += o.tip->tipType == type;
        return n;
    }
};

}  // namespace tip_test
