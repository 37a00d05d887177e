#pragma once

#include <string>
#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// One news tip. Table "tipnews", key column `Index`.
class RefTipNews : public RefRow<RefTipNews> {
public:
    static constexpr std::string_view kClassName = "RefTipNews";

    int Index = 0;
    std::string Title;
    std::string Desc;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
