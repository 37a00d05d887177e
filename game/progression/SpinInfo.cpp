/*
 * Turns a wheel slot's row into an amount and pays amounts out. Sizing and paying are separate so
 * that SpinMgr can fix a prize at the draw and pay that same sum later, even if income has changed
 * since.
 */
#include "game/progression/SpinInfo.h"

#include "game/core/CurrencyMgr.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FactoryMgr.h"

namespace game {

double SpinInfo::GetRewardValue() const {
    if (!refSpin) return 0.0;
    switch (refSpin->RewardType) {
    // Value 600 at 20 per second gives 12000.
    case RewardType::Coin: return static_cast<double>(refSpin->Value) * FactoryMgr::Instance().FactorysPerSecondIncome;
    case RewardType::Item: return 1.0;
    case RewardType::Diamond: return static_cast<double>(refSpin->Value);
    }
    return 0.0;
}

void SpinInfo::GetReward() const { PayValue(GetRewardValue()); }

void SpinInfo::PayValue(double value) const {
    if (!refSpin) return;
    switch (refSpin->RewardType) {
    case RewardType::Diamond: CurrencyMgr::Instance().AddDiamond(value); break;
    case RewardType::Coin:
        SettingsMgr::Instance().PlaySound(SoundType::Collect);
        CurrencyMgr::Instance().AddCoin(value);
        break;
    case RewardType::Item: break;
    }
}

}  // namespace game
