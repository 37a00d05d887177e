#include "game/core/CurrencyMgr.h"

#include <cmath>

#include "engine/core/Numeric.h"
#include "engine/text/Text.h"
#include "game/config/RefEnums.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveReader.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/ResetWorldMgr.h"

namespace game {

void CurrencyMgr::Init() {
    // Whatever numeric kind a profile holds is read as its number; an unusable balance is logged and starts at 0.
    // Spending more diamonds than the balance leaves it negative, and the game saves it so: that debt is kept.
    m_gold = SaveReader::Money(GOLD);
    m_diamond = SaveReader::Money(DIAMOND_KEY, 0.0, SaveReader::Sign::MayBeNegative);
}

void CurrencyMgr::SetGold(double value) {
    if (value < 0) value = 0;
    const double previous = m_gold;
    m_gold = engine::roundHalfEven(value);
    // The text is made from the clamped value itself: the custom format rounds halves away from zero, so an
    // exact half is saved one unit above the balance held in memory.
    LocalSave::SetString(GOLD, engine::text::formatNumber(value, "0"));
    Send::SendMsg(SendType::GoldChange, MakeArgs(value - previous, m_gold));
}

void CurrencyMgr::SetDiamond(double value) {
    m_diamond = engine::roundHalfEven(value);
    LocalSave::SetString(DIAMOND_KEY, engine::text::formatNumber(m_diamond, "0"));
    Send::SendMsg(SendType::DiamondChange);
}

void CurrencyMgr::AddCoin(double value) {
    if (ResetWorldMgr::Instance().IsReset) return;
    SetGold(m_gold + value);
    if (value != 0) Send::SendMsg(SendType::MissionValueAdd, MakeArgs(MissionType::Earn, value, 0));
}

void CurrencyMgr::MinusCoin(double value) {
    if (value == 0) return;
    SetGold(m_gold - value);
    Send::SendMsg(SendType::MissionValueAdd, MakeArgs(MissionType::Spend, std::fabs(value), 0));
}

void CurrencyMgr::AddDiamond(double value) {
    if (value > 0) SettingsMgr::Instance().PlaySound(SoundType::AddDiamond);
    SetDiamond(m_diamond + value);
}

void CurrencyMgr::MinusDiamond(double value) { SetDiamond(m_diamond - value); }

}  // namespace game
