/*
 * Fills an achievement from a raw row by column name; the base call receives the row before the
 * getters, which take only a name.
 */
#include "game/config/RefAchievement.h"

namespace game {

void RefAchievement::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    AchievementType = GetEnum<game::AchievementType>("AchievementType");
    Desc = GetString("Desc");
    ProductID = GetInt("ProductID");
    Condition = GetInt("Condition");
    Profit = GetFloat("Profit");
    Difficulty = GetFloat("Difficulty");
}

}  // namespace game
