/*
 * Turns one raw row into a soldier's typed fields, reading each column by its name after the base
 * call.
 */
#include "game/config/RefSoldier.h"

namespace game {

void RefSoldier::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    SoldierID = GetInt("SoldierID");
    StarLevel = GetInt("StarLevel");
    MaxLevel = GetInt("MaxLevel");
    TotalValue = GetFloat("TotalValue");
    Control = GetInt("Control");
    // The string is the column's name as spelt, so respelling it here would ask the row for a
    // different column.
    Abillity1 = GetEnum<game::SoldierAbillity>("Abillity1");
    Abillity2 = GetEnum<game::SoldierAbillity>("Abillity2");
    BaseAbillity1Value = GetFloat("BaseAbillity1Value");
    AddAbillity1Value = GetFloat("AddAbillity1Value");
    BaseAbillity2Value = GetFloat("BaseAbillity2Value");
    AddAbillity2Value = GetFloat("AddAbillity2Value");
    SoldierQuality = GetEnum<game::SoldierQuality>("SoldierQuality");
    Weight = GetInt("Weight");
    Name = GetString("Name");
}

}  // namespace game
