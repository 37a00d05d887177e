#pragma once

#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One segment of the spin wheel. Table "spin", key column `Index`.
class RefSpin : public RefRow<RefSpin> {
public:
    static constexpr std::string_view kClassName = "RefSpin";

    int Index = 0;
    game::RewardType RewardType{};
    int Value = 0;
    int Probability = 0;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
