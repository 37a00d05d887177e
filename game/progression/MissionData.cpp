#include "game/progression/MissionData.h"

#include "engine/log/Log.h"
#include "game/core/LocalSave.h"

namespace game {

MissionData::MissionData(const RefMission* ref) : refMission(ref) {
    if (!refMission) return;
    const int saved = LocalSave::GetInt(StateKey(refMission->MissionId), static_cast<int>(MissionState::Idle));
    if (!engine::enumIsMember<MissionState>(saved)) {
        // A state the game never writes: the row waits in the queue again rather than being lost for good.
        engine::logError(StateKey(refMission->MissionId) + " unknown state: " + std::to_string(saved));
        return;
    }
    m_state = static_cast<MissionState>(saved);
}

void MissionData::SetState(MissionState value) {
    m_state = value;
    if (refMission) LocalSave::SetInt(StateKey(refMission->MissionId), static_cast<int>(value));
}

}  // namespace game
