/*
 * Copies one CEO row's cells into typed fields, after the base call has pointed the getters at
 * that row.
 */
#include "game/config/RefCEO.h"

namespace game {

void RefCEO::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Name = GetString("Name");
    // Kept as the raw cell text; nothing here splits or checks it.
    Skills = GetString("Skills");
    Probability = GetInt("Probability");
    Cost = GetInt("Cost");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    BuildingID = GetInt("BuildingID");
    BuildingName = GetString("BuildingName");
}

}  // namespace game
