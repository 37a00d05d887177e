/*
 * Fills a shop row from raw table data; the getters take only column names, so the base call comes
 * first.
 */
#include "game/config/RefShop.h"

namespace game {

void RefShop::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<game::UnLockType>("UnLockType");
    ItemType = GetEnum<game::ItemType>("ItemType");
    Param = GetInt("Param");
    Value = GetInt("Value");
    Desc = GetString("Desc");
}

}  // namespace game
