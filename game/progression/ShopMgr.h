#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/progression/ShopItemInfo.h"

namespace game {

// The shop's items (time warps and boosts for diamonds), one per shop table row, by kind in table order.
class ShopMgr : public Singleton<ShopMgr> {
public:
    static constexpr const char* USE_ITEM_ID = "UseItemID";
    static constexpr const char* FREE_GIFT_KEY = "SHOP_FREE_GIFT_LAST_TIME";
    static constexpr int LimitMinute = 10;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    // The items of that kind; empty when the kind has no rows.
    std::vector<ShopItemInfo*> GetTypeList(ItemType itemType) const;
    ShopItemInfo* GetItemInfo(int itemId) const;
    void TryUnLockItem(int itemId);
    bool HasNewItem() const;

    int UseItemId() const;
    void SetUseItemId(int id);

    int64_t m_freeGiftLastTime = 0;

private:
    void OnUnLockItem(const Args& args);
    void OnTaskComplete(const Args& args);

    std::map<ItemType, std::vector<std::unique_ptr<ShopItemInfo>>> itemInfoDic;
};

}  // namespace game
