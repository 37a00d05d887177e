#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "game/config/RefShop.h"

namespace game {

#define STRATA_SHOP_ITEM_STATES(X) X(InUse, 0) X(CanUse, 1) X(Lock, 2)
STRATA_DEFINE_ENUM(ShopItemState, STRATA_SHOP_ITEM_STATES)
#define STRATA_UNLOCK_ITEM_RESULTS(X) X(Unlocked, 0) X(Fail, 1) X(Success, 2)
STRATA_DEFINE_ENUM(UnLockItemResult, STRATA_UNLOCK_ITEM_RESULTS)

// One shop item over its table row: whether it can be bought now, and the purchase itself. Time warps and
// boosts are consumables and stay buyable; any other kind is a permanent unlock.
class ShopItemInfo {
public:
    static constexpr const char* UNLOCK_KEY = "UnLockItemId";
    static constexpr const char* NEW_ITEM_KEY = "NewItemId";

    explicit ShopItemInfo(const RefShop* row);

    const RefShop* refShop = nullptr;
    ShopItemState itemState = ShopItemState::Lock;

    // The item's condition holds now (enough diamonds for a diamond item).
    bool CanUnLock() const;
    // Pays and grants; the caller has checked CanUnLock.
    void UnLock();
    void Refresh();
    UnLockItemResult TryUnLockItem();
    std::string GetDesc() const;
    std::string GetProgress() const;
    bool HasNewItem() const;
    bool FindItem() const;
};

}  // namespace game
