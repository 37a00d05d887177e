/*
 * Fills one product speed row; Speed needs a decimal point, so "2,5" is logged and reads as 0.
 */
#include "game/config/RefProduct.h"

namespace game {

void RefProduct::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Lv = GetInt("Lv");
    Speed = GetFloat("Speed");
}

}  // namespace game
