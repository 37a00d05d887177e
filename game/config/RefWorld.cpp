/*
 * Reads one world row from raw data.
 */
#include "game/config/RefWorld.h"

namespace game {

void RefWorld::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    // The column is named differently from the field, so keep this string when renaming WorldName.
    WorldName = GetString("MapName");
    StartFactory = GetInt("StartFactory");
    EndFactory = GetInt("EndFactory");
}

}  // namespace game
