/*
 * Boots a complete game for a raid test and drives it frame by frame. start writes a ready save
 * into the preferences and runs frames until the game state is Main; toWave then carries the raid
 * through its countdown to a waiting wave, and fight begins the combat. start must come first,
 * because frames and the wall clock go through the app it creates. MsgCount stands apart from the
 * fixture: between listen and stop it records the chosen messages with their arguments, so a test
 * can check what was sent and how often.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/WallClock.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "tests/support/ShippedGame.h"

namespace raid_test {

using Profile = std::vector<std::pair<std::string, engine::Prefs::Value>>;

// The shipped game on a first mine of five built floors with raids on and the first guardian (101) given; a
// test adds or overrides keys. Frames are 1/60 s.
class RaidGame : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    static Profile fiveFloors() {
        return {{"IS_NEW_PLAYER", int64_t{0}},        {"GUIDE_OPEN_ID", int64_t{11}},
                {"CURRENT_FLOOR", int64_t{5}},        {"FLOOR_LEVEL_1_1", int64_t{1}},
                {"FLOOR_LEVEL_2_1", int64_t{1}},      {"FLOOR_LEVEL_3_1", int64_t{1}},
                {"FLOOR_LEVEL_4_1", int64_t{1}},      {"FLOOR_LEVEL_5_1", int64_t{1}},
                {"IS_SHOW_ENEMY", int64_t{1}},        {"IS_FIRST_UNLOCK_SOLDIER", int64_t{0}},
                {"IS_SOLDIER_UNLOCK_101", int64_t{1}}};
    }

    // extra is written after fiveFloors, so a key present in both takes the test's value. Both are
    // in place before the first frame runs.
    void start(const Profile& extra = {}) {
        app = testing_support::makeShippedGame(7);
        for (const auto& [k, v] : fiveFloors()) app->engine().prefs().set(k, v);
        for (const auto& [k, v] : extra) app->engine().prefs().set(k, v);
        for (int i = 0; i < 200 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) frame();
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
        frames(5);
    }

    void frame(double dt = kStep) { app->frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Rounds up to whole frames. The 1e-9 keeps rounding noise just above a whole number from
    // adding a frame: 1.1 s gives 66 frames, not 67.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / kStep - 1e-9))); }
    // Long frames for the countdown, until the wave waits for Fight.
    void toWave() {
        // At 0.1 s a frame, the limit allows 200 s of game time before the check below fails.
        for (int i = 0; i < 2000 && raid().FightState() != game::EnemyFightState::WaitAttack; ++i) frame(0.1);
        ASSERT_EQ(raid().FightState(), game::EnemyFightState::WaitAttack);
    }
    void fight() { ASSERT_EQ(game::PlayerActions::Call("raid.fight", {}), ""); }
    std::string call(const std::string& action, const std::vector<std::string>& args = {}) {
        return game::PlayerActions::Call(action, args);
    }

    // Throws std::bad_cast if the app runs on a clock other than the fake one.
    engine::FakeWallClock& wall() { return dynamic_cast<engine::FakeWallClock&>(app->engine().wallClock()); }
    int64_t now() { return wall().utcNowMs() / 1000; }
    game::EnemyMgr& raid() { return game::EnemyMgr::Instance(); }
    game::SoldierMgr& roster() { return game::SoldierMgr::Instance(); }
    game::SoldierInfo& guardian(int id) { return *roster().GetSoldier(id); }
    game::FactoryInfo& factory() { return *game::FactoryMgr::Instance().GetCurrentFactory(); }
    game::FloorInfo& floor(int id) { return *factory().GetFloorInfoFromID(id); }
    // Returns a copy of the list, so a loop over it survives changes to the raid's own list; the
    // pointers still lead to the raid's robbers.
    std::vector<game::EnemyInfo*> wave() { return raid().UseEnemyInfoList; }

    std::unique_ptr<game::GameApp> app;
};

// Counts the messages of chosen kinds.
struct MsgCount {
    std::vector<std::pair<game::SendType, game::Args>> seen;
    // The arguments do not name the message, so its kind is read from Send while it is being
    // delivered.
    void OnAny(const game::Args& a) { seen.emplace_back(game::Send::CurrentType(), a); }
    void listen(std::initializer_list<game::SendType> types) {
        // The listener holds this object's address: call stop with the same kinds before the
        // object goes away.
        for (game::SendType t : types) game::Send::RegisterMsg(t, game::Listener<&MsgCount::OnAny>(this));
    }
    void stop(std::initializer_list<game::SendType> types) {
        for (game::SendType t : types) game::Send::UnregisterMsg(t, game::Listener<&MsgCount::OnAny>(this));
    }
    int count(game::SendType t) const {
        int n = 0;
        for (auto& e : seen) n += e.first == t;
        return n;
    }
};

}  // namespace raid_test
