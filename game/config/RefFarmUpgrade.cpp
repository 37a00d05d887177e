/*
 * Fills one farm upgrade row; the base call comes first because it sets the row that the getters
 * search.
 */
#include "game/config/RefFarmUpgrade.h"

namespace game {

void RefFarmUpgrade::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    FarmUpgradeID = GetInt("FarmUpgradeID");
    Name = GetString("Name");
    Des = GetString("Des");
    IconName = GetString("IconName");
    FactoryUpgradeType = GetEnum<game::FactoryUpgradeType>("FactoryUpgradeType");
}

}  // namespace game
