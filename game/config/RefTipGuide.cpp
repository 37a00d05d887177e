/*
 * Reads one guide tip from a raw row.
 */
#include "game/config/RefTipGuide.h"

namespace game {

void RefTipGuide::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    TipGuideType = GetEnum<game::TipGuideType>("TipGuideType");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
    // This column says Guild where TipGuideType above says Guide; the two are separate columns.
    TipGuildShowType = GetEnum<game::TipGuildShowType>("TipGuildShowType");
    Time = GetFloat("Time");
}

}  // namespace game
