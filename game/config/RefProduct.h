#pragma once

#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// Product speed by level. Table "product", key column `Lv`.
class RefProduct : public RefRow<RefProduct> {
public:
    static constexpr std::string_view kClassName = "RefProduct";

    int Lv = 0;
    float Speed = 0.0f;

    std::string GetFirstKeyName() const override { return "Lv"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
