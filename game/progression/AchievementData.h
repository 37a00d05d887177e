#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "game/config/RefAchievement.h"
#include "game/config/RefEnums.h"

namespace game {

class AchievementInfo;

// Life of one achievement. There is no 0 member: a missing save reads as Doing.
// clang-format off
#define STRATA_ACHIEVEMENT_STATES(X) X(Doing, 1) X(Skip, 2) X(Complete, 3)
// clang-format on
STRATA_DEFINE_ENUM(AchievementState, STRATA_ACHIEVEMENT_STATES)

// One achievement: its table row, the products counted so far and its state. The state is written the moment
// it changes; the count only when SaveData runs (on SaveGame), so a crash loses counts, never claims.
class AchievementData {
public:
    static constexpr const char* ACHIEVEMENT_CUR_VALUE_KEY = "AchievementCurValue_{0}";
    static constexpr const char* ACHIEVEMENT_STATE_KEY = "AchievementState_{0}";

    // Reads the saved count and state of the row (defaults 0 and Doing).
    AchievementData(AchievementInfo* info, const RefAchievement* ref);

    // The save keys of the row with that index.
    static std::string CurValueKey(int index);
    static std::string StateKey(int index);

    int CurValue() const { return m_curValue; }
    // Writes the count under "AchievementCurValue_<Index>".
    void SetCurValue(int value);
    AchievementState State() const { return m_state; }
    // Writes the state under "AchievementState_<Index>".
    void SetState(AchievementState value);

    // The target: Condition x Difficulty in single precision, truncated towards zero.
    int GetCondition() const;
    // Count / target (0 for a target of 0 or less).
    float GetProgress() const;
    // Doing and the count has reached the target.
    bool CanComplete() const;
    // The claim: only when CanComplete; saves Complete, refreshes the world's bonus, sends RefreshAllFloorGain.
    void Complete();
    // Leaving the world: a Doing achievement becomes Skip (saved).
    void Skip();
    // Counts a product report; sends AchievementCanComplete when this addition reaches the target.
    void AddValue(AchievementType type, int productID, int value);
    // Writes the count.
    void SaveData();
    // World reset: count 0 and Doing, both saved.
    void Reset();

    AchievementInfo* achInfo = nullptr;
    const RefAchievement* refAchievement = nullptr;

private:
    int m_curValue = 0;
    AchievementState m_state = AchievementState::Doing;
};

}  // namespace game
