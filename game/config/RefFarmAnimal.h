/*
 * Holds one farm animal line as plain typed fields, filled by LoadByLine and looked up by int key
 * through the inherited GetRef.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One farm animal line. Table "farmanimal", key column `Index`.
class RefFarmAnimal : public RefRow<RefFarmAnimal> {
public:
    static constexpr std::string_view kClassName = "RefFarmAnimal";

    int Index = 0;
    int FarmID = 0;
    float GrindRate = 0.0f;
    // Starts at 0, a number no member has, so code that switches on it must expect a value outside
    // the named ones.
    game::FactoryType FactoryType{};
    int MaxFactoryLevel = 0;
    int MaxCarLevel = 0;
    int MaxDrillLv = 0;
    std::string IconStr;
    std::string Desc;
    std::string IconName;
    float TotalTime = 0.0f;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
