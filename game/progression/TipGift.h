#pragma once

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/progression/TipGroup.h"

namespace game {

class TipGiftInfo;

// The gift tips: a cash gift on one clock and an antique dropped on a floor on another, at most two out at once.
class TipGift : public TipGroup {
public:
    static constexpr float kBaseGiftTime = 120.0f;
    static constexpr float kBaseGoldTime = 180.0f;
    // While the antique lesson waits for the player's tap, the next antique comes this soon.
    static constexpr float kAntiqueTeachTime = 10.0f;

    void Init() override;
    void Clear() override;
    void InitDic() override;
    void m_Update() override;
    void RandomTip() override;
    void ChangeShowCount(int count) override;
    void Reborn() override;
    // Drops an antique on a floor of the factory on screen, when it shows one.
    void RandomGold();
    // The first gift whose row has that kind, or null.
    TipGiftInfo* GetGiftTip(TipGiftType type) const;
    void OnRecycleAntique(const Args&);

    double curTime = 90.0;
    double giftTime = 0.0;
    double curGoldTime = 0.0;
    double goldTime = 0.0;
    double targetGoldTime = 0.0;
    bool firstGift = true;
};

}  // namespace game
