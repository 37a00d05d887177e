/*
 * Tracks one achievement's counter and state, both loaded on construction under keys built from
 * the row's index. AddValue raises the counter in memory until SaveData writes it, while state
 * changes are saved at once. Complete and Skip both leave from Doing only, and Reset returns to
 * Doing with a counter of 0.
 */
#include "game/progression/AchievementData.h"

#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/progression/AchievementInfo.h"

namespace game {

AchievementData::AchievementData(AchievementInfo* info, const RefAchievement* ref)
    : achInfo(info), refAchievement(ref) {
    if (!refAchievement) return;
    m_curValue = LocalSave::GetInt(CurValueKey(refAchievement->Index), 0);
    m_state = static_cast<AchievementState>(
        LocalSave::GetInt(StateKey(refAchievement->Index), static_cast<int>(AchievementState::Doing)));
}

// The prefix and index form the saved key, so changing either loses touch with progress already
// stored.
std::string AchievementData::CurValueKey(int index) { return "AchievementCurValue_" + std::to_string(index); }

std::string AchievementData::StateKey(int index) { return "AchievementState_" + std::to_string(index); }

void AchievementData::SetCurValue(int value) {
    m_curValue = value;
    if (refAchievement) LocalSave::SetInt(CurValueKey(refAchievement->Index), value);
}

void AchievementData::SetState(AchievementState value) {
    m_state = value;
    if (refAchievement) LocalSave::SetInt(StateKey(refAchievement->Index), static_cast<int>(value));
}

int AchievementData::GetCondition() const {
    if (!refAchievement) return 0;
    // Single precision on purpose: 100 x 0.333f truncates to 33, as the table's authors expect.
    float target = static_cast<float>(refAchievement->Condition) * refAchievement->Difficulty;
    return static_cast<int>(target);
}

// Not capped at 1: a counter of 40 against a target of 33 gives about 1.21.
float AchievementData::GetProgress() const {
    int target = GetCondition();
    if (target <= 0) return 1.0f;  // nothing to make: already full, and no division by zero
    return static_cast<float>(m_curValue) / static_cast<float>(target);
}

// A target of 0 is met from the start, in line with GetProgress reporting it as full.
bool AchievementData::CanComplete() const { return m_state == AchievementState::Doing && m_curValue >= GetCondition(); }

void AchievementData::Complete() {
    if (!CanComplete()) return;
    SetState(AchievementState::Complete);
    // Runs after the state is stored, so a profit check that reads this entry finds it Complete.
    if (achInfo) achInfo->CheckProfit();
    Send::SendMsg(SendType::RefreshAllFloorGain);
}

void AchievementData::Skip() {
    if (m_state != AchievementState::Doing) return;
    SetState(AchievementState::Skip);
}

void AchievementData::AddValue(AchievementType type, int productID, int value) {
    if (!refAchievement) return;
    if (refAchievement->AchievementType != type) return;
    // A row with ProductID 0 counts every product; any other row counts its own product only.
    if (refAchievement->ProductID != productID && refAchievement->ProductID != 0) return;
    int target = GetCondition();
    // Counting stops at the target, so the message below goes out once per climb. With a target of
    // 33, adding 5 to 30 gives 35, which is kept uncut, and later gains are ignored.
    if (m_state != AchievementState::Doing || m_curValue >= target) return;
    // Counted in memory only; SaveGame writes it.
    m_curValue += value;
    if (m_curValue >= target) Send::SendMsg(SendType::AchievementCanComplete);
}

// Passes the counter to its own setter, whose write to the save is the point of the call.
void AchievementData::SaveData() { SetCurValue(m_curValue); }

void AchievementData::Reset() {
    SetCurValue(0);
    SetState(AchievementState::Doing);
}

}  // namespace game
