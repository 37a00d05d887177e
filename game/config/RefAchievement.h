/*
 * Declares the typed row that D2TableMgr builds for each line of the achievement table.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One achievement of a world. Table "achievement", key column `Index`.
class RefAchievement : public RefRow<RefAchievement> {
public:
    // TableName turns this into "achievement", so renaming it changes which table is loaded.
    static constexpr std::string_view kClassName = "RefAchievement";

    int Index = 0;
    int WorldID = 0;
    // Qualified because the member hides the enumeration's name inside the class.
    game::AchievementType AchievementType{};
    std::string Desc;
    int ProductID = 0;
    int Condition = 0;
    float Profit = 0.0f;
    float Difficulty = 0.0f;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
