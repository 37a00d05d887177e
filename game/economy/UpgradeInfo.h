#pragma once

#include <string>

#include "game/config/RefEnums.h"
#include "game/config/RefUpgrade.h"

namespace game {

// One research line: a row of the upgrade table and the level the player bought, 0..Max. The level is saved
// under "{Index}_UpgradeLv" the moment it changes.
class UpgradeInfo {
public:
    explicit UpgradeInfo(RefUpgrade* row);

    RefUpgrade* refUpgrade = nullptr;

    int Lv() const { return m_Lv; }
    void SetLv(int value);

    bool IsMax() const { return m_Lv >= refUpgrade->Max; }
    float GetLvProgress() const;
    // The line belongs to every world (WorldID 0) or to the current one.
    bool IsUnLock() const;

    // Price of the next level: diamonds for epic lines, coins for common ones (0 for any other kind, and for
    // a common line whose world has no row).
    double GetCost() const;
    bool CanUpgrade() const;
    // 1 when the line is open, below its top level and not affordable: the research window then offers the
    // level for a rewarded ad.
    int CanFreeUpgradeCount() const;
    // Pays (unless free), raises the level and announces ResearchRefresh. Checks neither price nor top level.
    void Upgrade(bool isFree);

    // The bonus at level `_lv`; 0 reads the current level.
    float GetProfit(int _lv = 0) const;
    // "+25%", "+2 min", "-10%" by kind of profit; empty for an unknown kind.
    std::string GetProfitStr(int _lv = 0) const;

    void Reset();
    void ResetAll();

    std::string LvKey() const;

private:
    int m_Lv = 0;
};

}  // namespace game
