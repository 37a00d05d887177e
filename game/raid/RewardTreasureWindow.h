#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

class SoldierInfo;

// The victory chest. Until its window lands this keeps the chest's rules without a picture: opened by name
// through the window manager, it grants the guardians' EXP and unlocks at once, pays the gold on the first press
// of its button (hidden for 1.3 s after it), and closes on the second press.
class RewardTreasureWindow : public Singleton<RewardTreasureWindow> {
public:
    static constexpr const char* kName = "RewardTreasureWindow";

    static bool IsOpen();
    void Open();
    void Close();
    void SetData(double goldCount, const std::vector<SoldierInfo*>& soldierInfoList, bool isGift);
    // The chest's button; false when it is not shown (the window is closed, or the lid is still opening).
    bool OnBtnSureClick();
    bool IsButtonShown() const { return btnShown; }

    // The reward rows as they would read: the gold row first, then "+N" per guardian.
    std::vector<std::string> rows;
    bool isOpenChest = false;
    double addGold = 0.0;

private:
    engine::Routine RunReveal();

    bool btnShown = false;
    engine::RoutineHandle coReveal;
};

}  // namespace game
