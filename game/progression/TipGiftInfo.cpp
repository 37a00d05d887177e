/*
 * Supplies a gift's icon and cash reward, and gives its place back to the TipGift group when it is
 * recycled.
 */
#include "game/progression/TipGiftInfo.h"

#include "game/config/RefTipGift.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/TipGift.h"

namespace game {

void TipGiftInfo::Recycle() {
    canUse = true;
    if (tipGift) tipGift->ChangeShowCount(-1);
}

std::string TipGiftInfo::GetIconStr(bool, int) const {
    return refTipGift && refTipGift->TipGiftType == TipGiftType::Antique ? "Antique" : "chest_16";
}

// Rolls anew on each call: at 100 per second an antique gives 3000 to 8700, another gift 100 to
// 290.
double TipGiftInfo::GetRewardCount() const {
    const bool antique = refTipGift && refTipGift->TipGiftType == TipGiftType::Antique;
    return FactoryMgr::Instance().FactorysPerSecondIncome * ToolMgr::Instance().RangeWithMax(10, 29) *
           (antique ? 3.0 : 0.1);
}

}  // namespace game
