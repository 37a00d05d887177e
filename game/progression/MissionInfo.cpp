/*
 * Keeps one mission slot in memory and in the save, and carries it from offer to claim. The
 * setters write through to LocalSave, while RefreshData assigns the fields directly so that
 * loading does not write a healthy slot back. Whether missionData is set decides where progress
 * lives: in a global counter for a scripted row, in the slot itself for a random goal. A target of
 * 0 or the type Null marks a slot that MissionMgr may fill, so both are reset together.
 */
#include "game/progression/MissionInfo.h"

#include "engine/core/Enum.h"
#include "engine/core/Numeric.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/progression/MissionData.h"
#include "game/progression/MissionMgr.h"

namespace game {

namespace {

// Joined with the slot number to form the save keys; a changed prefix would lose the values of
// existing saves.
constexpr const char* kDataIDKey = "MissionDataID_";
constexpr const char* kCurKey = "MissionCur_";
constexpr const char* kTargetKey = "MissionTarget_";
constexpr const char* kRewardKey = "MissionReward_";
constexpr const char* kTypeKey = "MissionType_";

}  // namespace

// MissionMgr must have built its rows before this runs, because RefreshData looks the saved id up
// there.
MissionInfo::MissionInfo(int index) : MissionIndex(index) { RefreshData(); }

void MissionInfo::RefreshData() {
    auto& mgr = MissionMgr::Instance();
    m_dataID = LocalSave::GetInt(SlotKey(kDataIDKey, MissionIndex), 0);
    missionData = m_dataID != 0 ? mgr.GetMissionData(m_dataID) : nullptr;
    if (m_dataID != 0 && !missionData) {
        // The row left the table: the slot becomes empty and is filled again.
        engine::logError(SlotKey(kDataIDKey, MissionIndex) + " names no mission: " + std::to_string(m_dataID));
        SetDataID(0);
        SetTargetValue(0);
        SetMissionType(MissionType::Null);
        return;
    }
    const bool pendingReset = ResetWorldMgr::Instance().IsReset;
    if (missionData) {
        const RefMission* ref = missionData->refMission;
        // The table wins over the saved target and reward, so an edited row takes effect on a
        // mission already on offer.
        m_targetValue = engine::roundHalfEven(ref->Condition);
        m_reward = ref->RewardValue;
        m_type = ref->MissionType;
        m_curValue = pendingReset ? 0.0 : MissionMgr::GetCounter(MissionMgr::CounterKey(m_type, ref->FactorId));
        return;
    }
    m_reward = LocalSave::GetInt(SlotKey(kRewardKey, MissionIndex), 0);
    const int type = LocalSave::GetInt(SlotKey(kTypeKey, MissionIndex), 0);
    if (!engine::enumIsMember<game::MissionType>(type)) {
        engine::logError(SlotKey(kTypeKey, MissionIndex) + " unknown type: " + std::to_string(type));
        m_type = MissionType::Null;
    } else {
        m_type = static_cast<game::MissionType>(type);
    }
    m_targetValue = 0.0;
    m_curValue = 0.0;
    // Returning with target 0 makes FillSlots treat the slot as empty and give it a new goal.
    if (pendingReset || m_type == MissionType::Null) return;
    m_targetValue = MissionMgr::GetCounter(SlotKey(kTargetKey, MissionIndex));
    m_curValue = MissionMgr::GetCounter(SlotKey(kCurKey, MissionIndex));
}

void MissionInfo::SetDataID(int value) {
    m_dataID = value;
    LocalSave::SetInt(SlotKey(kDataIDKey, MissionIndex), value);
}

void MissionInfo::SetCurValue(double value) {
    // Half to even: 2.5 becomes 2 and 3.5 becomes 4. Memory holds the same number as the save.
    m_curValue = engine::roundHalfEven(value);
    if (!missionData) LocalSave::SetString(SlotKey(kCurKey, MissionIndex), engine::text::formatNumber(m_curValue, "0"));
}

void MissionInfo::SetTargetValue(double value) {
    // A target of 0.5 or less rounds to 0 and so counts as no target.
    m_targetValue = engine::roundHalfEven(value);
    LocalSave::SetString(SlotKey(kTargetKey, MissionIndex), engine::text::formatNumber(m_targetValue, "0"));
}

void MissionInfo::SetReward(int value) {
    m_reward = value;
    LocalSave::SetInt(SlotKey(kRewardKey, MissionIndex), value);
}

void MissionInfo::SetMissionType(game::MissionType value) {
    m_type = value;
    LocalSave::SetInt(SlotKey(kTypeKey, MissionIndex), static_cast<int>(value));
}

void MissionInfo::LoadScripted() {
    if (!missionData || !missionData->refMission) return;
    const RefMission* ref = missionData->refMission;
    SetTargetValue(ref->Condition);
    SetReward(ref->RewardValue);
    // The type must be set before ReloadCounter, which builds the counter's key from it.
    SetMissionType(ref->MissionType);
    ReloadCounter();
}

void MissionInfo::ReloadCounter() {
    if (!missionData || !missionData->refMission) return;
    SetCurValue(MissionMgr::GetCounter(MissionMgr::CounterKey(m_type, missionData->refMission->FactorId)));
}

// Without the first test an emptied slot, 0 of 0, could be claimed.
bool MissionInfo::CanComplete() const { return m_targetValue > 0 && m_curValue >= m_targetValue; }

void MissionInfo::CompleteMission() {
    if (!CanComplete()) return;
    // The target goes first, so a second claim made while this one runs fails CanComplete. The
    // type goes before the refill, so the claimed type no longer counts as on offer.
    SetTargetValue(0);
    SetMissionType(MissionType::Null);
    if (missionData) missionData->Complete();
    missionData = nullptr;
    // Comes after missionData is dropped, since SetCurValue saves only for a slot without a row.
    SetCurValue(0);
    SetDataID(0);
    const int reward = m_reward;
    CurrencyMgr::Instance().AddDiamond(reward);
    // Must precede MissionComplete, which may write the next mission's reward into this same slot.
    SetReward(0);
    MissionMgr::Instance().MissionComplete(*this);
    Send::SendMsg(SendType::MissionComplete, MakeArgs(MissionIndex));
}

std::string MissionInfo::GetDesc() const {
    if (missionData && missionData->refMission) {
        const std::string& key = missionData->refMission->Desc;
        if (key.empty()) return {};
        return RefLanguage::GetValue(key);
    }
    switch (m_type) {
    case MissionType::PlayTime: return "Play for {0}m";
    case MissionType::Earn: return "Earn {0} cash";
    case MissionType::Spend: return "Spend {0} cash";
    default: return {};
    }
}

// Pays nothing and leaves the row's own state alone; MissionMgr::Reset puts the rows back to Idle.
void MissionInfo::Clear() {
    LocalSave::SetString(SlotKey(kCurKey, MissionIndex), "0");
    SetTargetValue(0);
    SetMissionType(MissionType::Null);
    missionData = nullptr;
    SetCurValue(0);
    SetDataID(0);
    SetReward(0);
}

}  // namespace game
