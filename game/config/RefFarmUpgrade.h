/*
 * Describes one farm upgrade as typed fields, with the table and the lookup by id inherited from
 * RefRow.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One farm upgrade. Table "farmupgrade", key column `FarmUpgradeID`.
class RefFarmUpgrade : public RefRow<RefFarmUpgrade> {
public:
    static constexpr std::string_view kClassName = "RefFarmUpgrade";

    int FarmUpgradeID = 0;
    std::string Name;
    std::string Des;
    std::string IconName;
    // Drill is number 0, so a row whose cell is empty or misspelt reads as Drill.
    game::FactoryUpgradeType FactoryUpgradeType{};

    std::string GetFirstKeyName() const override { return "FarmUpgradeID"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
