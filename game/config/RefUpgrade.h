/*
 * Holds one upgrade row as typed fields, which keep zero or empty defaults until LoadByLine fills
 * them.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One research line of a world. Table "upgrade", key column `Index`.
class RefUpgrade : public RefRow<RefUpgrade> {
public:
    static constexpr std::string_view kClassName = "RefUpgrade";

    int Index = 0;
    // Index is the key, so several rows can carry the same WorldID, one for each line of that
    // world.
    int WorldID = 0;
    game::UpgradeType UpgradeType{};
    std::string Name;
    std::string Icon;
    std::string Desc;
    int BaseCost = 0;
    float Profit = 0.0f;
    game::ProfitType ProfitType{};
    int Max = 0;
    float GrindRate = 0.0f;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
