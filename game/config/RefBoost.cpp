/*
 * Fills one boost row from its table cells; an empty or unknown type reads as Boost_x2, the member
 * numbered 0.
 */
#include "game/config/RefBoost.h"

namespace game {

void RefBoost::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    BoostType = GetEnum<game::BoostType>("BoostType");
    Multiple = GetFloat("Multiple");
    Time = GetInt("Time");
    IconStr = GetString("IconStr");
}

}  // namespace game
