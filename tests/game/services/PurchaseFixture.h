#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/WallClock.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"

namespace purchase_test {

// What the bus carried, with the diamonds at the moment of each message.
struct BusRecord {
    struct Seen {
        game::SendType type;
        std::string text;
        double diamonds;
    };
    std::vector<Seen> seen;
    void OnAny(const game::Args& args) {
        std::string text;
        game::ArgAt(args, 0, text);
        seen.push_back({game::Send::CurrentType(), text, game::CurrencyMgr::Instance().Diamond()});
    }
    void listen(std::initializer_list<game::SendType> types) {
        for (auto t : types) game::Send::RegisterMsg(t, game::Listener<&BusRecord::OnAny>(this));
    }
    int count(game::SendType t) const {
        int n = 0;
        for (const auto& s : seen) n += s.type == t;
        return n;
    }
    int index(game::SendType t) const {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].type == t) return static_cast<int>(i);
        return -1;
    }
};

// The real game on the shipped assets, on a data dir made fresh under the temp dir for each test, so a test
// can stop the game and start it again on the same profile and store ledger.
class PurchaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::instance().setConsoleLevel(engine::LogLevel::Error);
        dir =
            std::filesystem::temp_directory_path() / ("strata-purchase-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dir);
    }

    // Builds the game; `beforeStart` may set the store's knobs before the start-up reaches the store.
    void start(const std::function<void(engine::StoreService&)>& beforeStart = {}) {
        app.reset();
        game::GameApp::Options o;
        o.assetsRoot = STRATA_ASSETS_DIR;
        o.dataDir = dir.string();
        o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
        o.seed = 3;
        app = std::make_unique<game::GameApp>(std::move(o));
        ASSERT_TRUE(app->ok());
        if (beforeStart) beforeStart(store());
        for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) frames(1);
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
        frames(3);  // the store's answer and its re-deliveries
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    engine::StoreService& store() { return app->engine().services().store(); }
    double diamonds() const { return game::CurrencyMgr::Instance().Diamond(); }
    std::vector<engine::ServiceEvent> business() const {
        std::vector<engine::ServiceEvent> out;
        for (const auto& e : app->engine().analytics().events())
            if (e.kind == "business") out.push_back(e);
        return out;
    }
    std::filesystem::path ledgerPath() const {
        return dir / game::GameApp::kServicesFolder / engine::StoreService::kLedgerFileName;
    }
    nlohmann::json readLedger() const {
        std::ifstream in(ledgerPath());
        return nlohmann::json::parse(in);
    }
    void writeLedger(const nlohmann::json& j) const { std::ofstream(ledgerPath()) << j.dump(2); }

    std::filesystem::path dir;
    std::unique_ptr<game::GameApp> app;
};

}  // namespace purchase_test
