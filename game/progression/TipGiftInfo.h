#pragma once

#include "game/progression/TipInfo.h"

namespace game {

class RefTipGift;
class TipGift;

// A gift: a cash gift offered by a tip button, or an antique dropped on a floor (no button).
class TipGiftInfo : public TipInfo {
public:
    TipGiftInfo(TipGift* group, const RefTipGift* row) : TipInfo(TipType::Gift), tipGift(group), refTipGift(row) {}

    // A gift stays offerable while it is out: its group's limit is what holds the next one back.
    void Use() override {}
    void Recycle() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;
    // The factories' income per second times 10 to 29, times 3 for an antique and 0.1 for anything else.
    double GetRewardCount() const;

    TipGift* tipGift = nullptr;
    const RefTipGift* refTipGift = nullptr;
};

}  // namespace game
