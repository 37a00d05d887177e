#pragma once

#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One daily sign-in reward (its table is never loaded). Table "sign", key column `Day`.
class RefSign : public RefRow<RefSign> {
public:
    static constexpr std::string_view kClassName = "RefSign";

    int Day = 0;
    game::RewardType RewardType{};
    int RewardNum = 0;

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
