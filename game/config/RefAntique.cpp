/*
 * Fills an antique's index and multiplier from the columns of the same names.
 */
#include "game/config/RefAntique.h"

namespace game {

void RefAntique::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    AntiqueIndex = GetInt("AntiqueIndex");
    ProductMul = GetFloat("ProductMul");
}

}  // namespace game
