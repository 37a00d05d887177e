#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One CEO skill and its bonus. Table "ceoskill", key column `Index`.
class RefCEOSkill : public RefRow<RefCEOSkill> {
public:
    static constexpr std::string_view kClassName = "RefCEOSkill";

    int Index = 0;
    game::CEOSkillType CEOSkillType{};
    std::string Desc;
    float Add = 0.0f;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
