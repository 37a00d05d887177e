#pragma once

#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// One enemy wave of a raid level. Table "attack", key column `AttackID`.
class RefAttack : public RefRow<RefAttack> {
public:
    static constexpr std::string_view kClassName = "RefAttack";

    int AttackID = 0;
    int Index = 0;
    int Level = 0;
    int TurnStart = 0;
    float ExpBonus = 0.0f;

    std::string GetFirstKeyName() const override { return "AttackID"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
