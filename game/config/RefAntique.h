#pragma once

#include <string_view>

#include "game/config/RefRow.h"

namespace game {

// One antique and its product multiplier. Table "antique", key column `AntiqueIndex`.
class RefAntique : public RefRow<RefAntique> {
public:
    static constexpr std::string_view kClassName = "RefAntique";

    int AntiqueIndex = 0;
    float ProductMul = 0.0f;

    std::string GetFirstKeyName() const override { return "AntiqueIndex"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
