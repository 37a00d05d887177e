#pragma once

#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One floor of a factory: its place, grind rate, unlock wait and product. Table "floor", key column `FloorID`.
class RefFloor : public RefRow<RefFloor> {
public:
    static constexpr std::string_view kClassName = "RefFloor";

    int FloorID = 0;
    int Factory = 0;
    int GrindRate = 0;
    float UnlockTime = 0.0f;  // read as a whole number
    game::FactoryType FactoryType{};
    int ProductID = 0;
    game::ProductType ProductType{};
    int TipModel = 0;

    std::string GetFirstKeyName() const override { return "FloorID"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
