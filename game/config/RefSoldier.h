/*
 * Holds one soldier row as typed fields, with zero or empty defaults until LoadByLine runs.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One guardian: stars, levels, abilities and draw weight. Table "soldier", key column `SoldierID`.
class RefSoldier : public RefRow<RefSoldier> {
public:
    static constexpr std::string_view kClassName = "RefSoldier";

    int SoldierID = 0;
    int StarLevel = 0;
    int MaxLevel = 0;
    float TotalValue = 0.0f;
    int Control = 0;
    game::SoldierAbillity Abillity1{};
    game::SoldierAbillity Abillity2{};
    // Each ability has its own Base and Add pair, kept as read; nothing is combined here.
    float BaseAbillity1Value = 0.0f;
    float AddAbillity1Value = 0.0f;
    float BaseAbillity2Value = 0.0f;
    float AddAbillity2Value = 0.0f;
    game::SoldierQuality SoldierQuality{};
    int Weight = 0;
    std::string Name;

    // Names the same column that LoadByLine reads into SoldierID, so the two must change together.
    std::string GetFirstKeyName() const override { return "SoldierID"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
