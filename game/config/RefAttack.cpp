/*
 * Fills a wave from its raw row, passing the row to the base before reading any column.
 */
#include "game/config/RefAttack.h"

namespace game {

void RefAttack::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    AttackID = GetInt("AttackID");
    Index = GetInt("Index");
    Level = GetInt("Level");
    TurnStart = GetInt("TurnStart");
    ExpBonus = GetFloat("ExpBonus");
}

}  // namespace game
