#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "game/core/Singleton.h"

namespace game {

// Which balance a reward flies to (the icon of the flying coins).
// clang-format off
#define STRATA_CURRENCY_TYPES(X) X(Cash, 0) X(Diamond, 1)
// clang-format on
STRATA_DEFINE_ENUM(CurrencyType, STRATA_CURRENCY_TYPES)

// The player's two wallets: cash and diamonds, held at whole units. Every change is saved at once and then
// announced on the bus; cash changes are also reported to the missions as money earned or spent.
class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* GOLD = "Gold";
    static constexpr const char* DIAMOND_KEY = "Diamond";

    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    double Gold() const { return m_gold; }
    // Clamps at 0, keeps the value rounded half to even, saves the clamped value as whole-number text and
    // sends GoldChange [clamped - previous, new balance].
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    // Rounds half to even with no lower limit, saves and sends DiamondChange.
    void SetDiamond(double value);

    // Ignored while a world reset is under way; a non-zero amount is reported as Earn (negative too).
    void AddCoin(double value);
    // 0 does nothing; otherwise lowers the balance (not below 0) and reports Spend with the absolute amount.
    void MinusCoin(double value);
    // A positive amount plays the diamond sound first.
    void AddDiamond(double value);
    // No check: the balance may go negative.
    void MinusDiamond(double value);

private:
    double m_gold = 0;
    double m_diamond = 0;
};

}  // namespace game
