/*
 * Turns one farm animal row into typed fields, with a bad cell falling back to its default so the
 * remaining columns still load.
 */
#include "game/config/RefFarmAnimal.h"

namespace game {

void RefFarmAnimal::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    FarmID = GetInt("FarmID");
    GrindRate = GetFloat("GrindRate");
    // An empty or unknown cell gives 0, which is none of Mining, Cow or MC.
    FactoryType = GetEnum<game::FactoryType>("FactoryType");
    MaxFactoryLevel = GetInt("MaxFactoryLevel");
    MaxCarLevel = GetInt("MaxCarLevel");
    MaxDrillLv = GetInt("MaxDrillLv");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
    IconName = GetString("IconName");
    TotalTime = GetFloat("TotalTime");
}

}  // namespace game
