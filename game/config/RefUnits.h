#pragma once

#include <string>
#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// One big-number unit suffix; row k is shown after k + 1 divisions by 1000. Table "units", key column `UnitsID`.
class RefUnits : public RefRow<RefUnits> {
public:
    static constexpr std::string_view kClassName = "RefUnits";

    int UnitsID = 0;
    std::string Part;

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
