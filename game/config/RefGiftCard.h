#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One gift card and its draw weight. Table "giftcard", key column `GiftCardIndex`.
class RefGiftCard : public RefRow<RefGiftCard> {
public:
    static constexpr std::string_view kClassName = "RefGiftCard";

    int GiftCardIndex = 0;
    game::GiftCardType GiftCardType{};
    int Prob = 0;
    std::string IconName;
    std::string IconCount;

    std::string GetFirstKeyName() const override { return "GiftCardIndex"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
