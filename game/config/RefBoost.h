#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One income boost: multiple and duration. Table "boost", key column `Index`.
class RefBoost : public RefRow<RefBoost> {
public:
    static constexpr std::string_view kClassName = "RefBoost";

    int Index = 0;
    game::BoostType BoostType{};
    float Multiple = 0.0f;
    int Time = 0;
    std::string IconStr;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
