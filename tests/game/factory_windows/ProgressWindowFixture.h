#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefDataMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/GameFixture.h"

namespace progress_windows_test {

// A game on the shipped assets and tables with the economy started, for the windows that mark progress.
class ProgressWindowFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RefDataMgr::LoadAllNow();
        game::CurrencyMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        game::OilMgr::Instance().Init();
    }

    // How often the clip played so far.
    int plays(const std::string& clip) const {
        int n = 0;
        for (auto& p : eng->audio().plays()) n += p.clip == clip;
        return n;
    }
    // Lets the closing animations end and the click sound's cooldown pass.
    void settle() { frames(40); }

    static bool isOpen(const char* window) { return game::WindowMgr::Instance().IsOpen(window); }
    static bool shown(const engine::Component* c) { return c && c->object()->treeActive(); }
};

// Records the floors of TryShowFlyReset as they go out.
struct FlyResetProbe {
    std::vector<game::FloorInfo*> floors;
    void OnFlyReset(const game::Args& a) {
        game::FloorInfo* f = nullptr;
        game::ArgAt(a, 0, f);
        floors.push_back(f);
    }
    FlyResetProbe() {
        game::Send::RegisterMsg(game::SendType::TryShowFlyReset, game::Listener<&FlyResetProbe::OnFlyReset>(this));
    }
    ~FlyResetProbe() {
        game::Send::UnregisterMsg(game::SendType::TryShowFlyReset, game::Listener<&FlyResetProbe::OnFlyReset>(this));
    }
};

}  // namespace progress_windows_test
