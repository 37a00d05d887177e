/*
 * Reads a gift tip's index, type and text from one raw row by column name.
 */
#include "game/config/RefTipGift.h"

namespace game {

void RefTipGift::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    TipGiftType = GetEnum<game::TipGiftType>("TipGiftType");
    Desc = GetString("Desc");
}

}  // namespace game
