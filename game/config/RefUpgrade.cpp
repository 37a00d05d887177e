/*
 * Reads one upgrade line from a raw row, after the base call has received that row.
 */
#include "game/config/RefUpgrade.h"

namespace game {

void RefUpgrade::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    UpgradeType = GetEnum<game::UpgradeType>("UpgradeType");
    Name = GetString("Name");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    // Costs are whole numbers here, while Profit and GrindRate keep their fractions.
    BaseCost = GetInt("BaseCost");
    Profit = GetFloat("Profit");
    ProfitType = GetEnum<game::ProfitType>("ProfitType");
    Max = GetInt("Max");
    GrindRate = GetFloat("GrindRate");
}

}  // namespace game
