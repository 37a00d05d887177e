#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One gift tip. Table "tipgift", key column `Index`.
class RefTipGift : public RefRow<RefTipGift> {
public:
    static constexpr std::string_view kClassName = "RefTipGift";

    int Index = 0;
    game::TipGiftType TipGiftType{};
    std::string Desc;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
