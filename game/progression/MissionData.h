#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "game/config/RefMission.h"

namespace game {

// Life of a scripted mission: waiting in the table, on offer in a slot, claimed.
// clang-format off
#define STRATA_MISSION_STATES(X) X(Idle, 0) X(Doing, 1) X(Complete, 2)
// clang-format on
STRATA_DEFINE_ENUM(MissionState, STRATA_MISSION_STATES)

// One row of the mission table with its state, which is written the moment it changes.
class MissionData {
public:
    static constexpr const char* MISSION_STATE = "MissionState_";

    // Reads the row's saved state (default Idle).
    explicit MissionData(const RefMission* ref);

    static std::string StateKey(int missionID) { return MISSION_STATE + std::to_string(missionID); }

    MissionState State() const { return m_state; }
    // Writes the state under "MissionState_<MissionId>".
    void SetState(MissionState value);
    // Claimed: the row is never offered again (until a world reset).
    void Complete() { SetState(MissionState::Complete); }
    // World reset: back in the queue.
    void Reset() { SetState(MissionState::Idle); }

    const RefMission* refMission = nullptr;

private:
    MissionState m_state = MissionState::Idle;
};

}  // namespace game
