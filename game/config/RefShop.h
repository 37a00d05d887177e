/*
 * Holds one shop row as typed fields, which stay zero or empty until LoadByLine fills them.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/config/RefRow.h"

namespace game {

// One shop item. Table "shop", key column `ItemId`.
class RefShop : public RefRow<RefShop> {
public:
    static constexpr std::string_view kClassName = "RefShop";

    int ItemId = 0;
    // The member hides the enum of the same name inside the class, hence `game::`.
    game::UnLockType UnLockType{};
    game::ItemType ItemType{};
    int Param = 0;
    int Value = 0;
    std::string Desc;

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const RawRow& _value, int _line) override;
};

}  // namespace game
