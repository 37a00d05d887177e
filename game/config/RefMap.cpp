/*
 * Fills one map row; an empty ShowZoo cell reads as false without a log, an unreadable one as
 * false with a log.
 */
#include "game/config/RefMap.h"

namespace game {

void RefMap::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    MapName = GetString("MapName");
    ShowZoo = GetBool("ShowZoo");
    FactoryType = GetEnum<game::FactoryType>("FactoryType");
    FloorName = GetString("FloorName");
}

}  // namespace game
