/*
 * Reads a unit's id and suffix text from one raw row.
 */
#include "game/config/RefUnits.h"

namespace game {

void RefUnits::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

}  // namespace game
