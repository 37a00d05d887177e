/*
 * Holds one guide tip as typed fields, zero or empty until LoadByLine fills them.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One guide tip. Table "tipguide", key column `Index`.
class RefTipGuide : public RefRow<RefTipGuide> {
public:
    static constexpr std::string_view kClassName = "RefTipGuide";

    int Index = 0;
    // Both enum members hide their types' names inside the class, so the types need `game::`.
    game::TipGuideType TipGuideType{};
    std::string IconStr;
    std::string Desc;
    game::TipGuildShowType TipGuildShowType{};
    float Time = 0.0f;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
