/*
 * A test calls listenMissions first, then reads from missions, in arrival order, what the game
 * sent after that.
 */
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"

namespace testing_support {

// Records every MissionValueAdd [kind, amount, factory id] on the bus, checking its shape.
struct MissionProbe {
    struct Mission {
        game::MissionType type;
        double value;
        int id;
    };
    std::vector<Mission> missions;

    void OnMissionValueAdd(const game::Args& a) {
        Mission m{};
        // A failed ASSERT returns from this handler at once, so a malformed message fails the test
        // and is not recorded.
        ASSERT_EQ(a.size(), 3u);
        ASSERT_TRUE(game::ArgAt(a, 0, m.type));
        ASSERT_TRUE(game::ArgAt(a, 1, m.value));
        ASSERT_TRUE(game::ArgAt(a, 2, m.id));
        missions.push_back(m);
    }
    void listenMissions() {
        // The listener is bound to this very probe, so a copy of it records nothing.
        game::Send::RegisterMsg(game::SendType::MissionValueAdd,
                                game::Listener<&MissionProbe::OnMissionValueAdd>(this));
    }
};

}  // namespace testing_support
