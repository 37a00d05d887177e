/*
 * Copies the day, reward type and amount of one raw row into typed fields.
 */
#include "game/config/RefSign.h"

namespace game {

void RefSign::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    RewardType = GetEnum<game::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

}  // namespace game
