/*
 * Fills one gift card row; Prob must be a whole number, as "0.5" is logged and reads as 0.
 */
#include "game/config/RefGiftCard.h"

namespace game {

void RefGiftCard::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    GiftCardIndex = GetInt("GiftCardIndex");
    GiftCardType = GetEnum<game::GiftCardType>("GiftCardType");
    Prob = GetInt("Prob");
    IconName = GetString("IconName");
    IconCount = GetString("IconCount");
}

}  // namespace game
