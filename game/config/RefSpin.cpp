/*
 * Reads one wheel segment's index, reward type, value and probability from a raw row, unchecked.
 */
#include "game/config/RefSpin.h"

namespace game {

void RefSpin::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    RewardType = GetEnum<game::RewardType>("RewardType");
    Value = GetInt("Value");
    Probability = GetInt("Probability");
}

}  // namespace game
