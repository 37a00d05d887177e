#pragma once

#include <string>

#include "game/config/RefEnums.h"

namespace game {

class MissionData;

// One of the three mission slots: a scripted row of the mission table (its progress is a global counter) or a
// random goal (play, earn or spend; its progress is kept in the slot). Every value is written the moment it
// changes, under the slot's number.
class MissionInfo {
public:
    // Builds slot `index` from the save (RefreshData).
    explicit MissionInfo(int index);

    // Reads the slot back from the save: the scripted row it holds, or the random goal's target, reward and
    // type; then its progress. While an old save's world reset is pending, progress and random targets stay 0.
    void RefreshData();

    int DataID() const { return m_dataID; }
    // Saved as int under "MissionDataID_<slot>".
    void SetDataID(int value);
    double CurValue() const { return m_curValue; }
    // Rounded half to even; saved as text under "MissionCur_<slot>" for a random goal only.
    void SetCurValue(double value);
    double TargetValue() const { return m_targetValue; }
    // Rounded half to even; always saved as text under "MissionTarget_<slot>".
    void SetTargetValue(double value);
    int Reward() const { return m_reward; }
    // Saved as int under "MissionReward_<slot>".
    void SetReward(int value);
    game::MissionType MissionType() const { return m_type; }
    // Saved as int under "MissionType_<slot>"; Null is an empty slot.
    void SetMissionType(game::MissionType value);

    // Takes the scripted row's target, reward, type and counter progress.
    void LoadScripted();
    // Scripted: progress = the row's global counter.
    void ReloadCounter();

    // A target to reach and reached.
    bool CanComplete() const;
    // The claim, only when CanComplete: empties the slot, pays the diamonds, refills the slots and sends
    // MissionComplete [slot].
    void CompleteMission();
    // The text template: the row's localised text for a scripted mission, else the random goal's key; the
    // caller fills the placeholders.
    std::string GetDesc() const;
    // World reset: everything 0, type Null, no row (all saved).
    void Clear();

    // The save key of a slot value, e.g. SlotKey("MissionCur_", 2) = "MissionCur_2".
    static std::string SlotKey(const char* prefix, int index) { return prefix + std::to_string(index); }

    int MissionIndex = 0;
    MissionData* missionData = nullptr;  // null for a random goal

private:
    int m_dataID = 0;
    double m_curValue = 0.0;
    double m_targetValue = 0.0;
    int m_reward = 0;
    game::MissionType m_type = game::MissionType::Null;
};

}  // namespace game
