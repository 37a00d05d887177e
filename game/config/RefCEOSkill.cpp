/*
 * Fills one CEO skill row; an empty or unknown skill type reads as AwayTime, which is a real
 * member.
 */
#include "game/config/RefCEOSkill.h"

namespace game {

void RefCEOSkill::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    CEOSkillType = GetEnum<game::CEOSkillType>("CEOSkillType");
    Desc = GetString("Desc");
    Add = GetFloat("Add");
}

}  // namespace game
