/*
 * Reads a news tip's index, title and text from one raw row.
 */
#include "game/config/RefTipNews.h"

namespace game {

void RefTipNews::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Title = GetString("Title");
    Desc = GetString("Desc");
}

}  // namespace game
