/*
 * Builds one ShopItemInfo per shop row, grouped by kind, and turns purchase and task messages into
 * unlocks. Init must run before the lookups, which find nothing in an empty itemInfoDic. The item
 * in use and the last free gift time come from the save.
 */
#include "game/progression/ShopMgr.h"

#include <charconv>
#include <string>

#include "engine/log/Log.h"
#include "game/config/RefShop.h"
#include "game/core/LocalSave.h"

namespace game {

void ShopMgr::Init() {
    const std::string text = LocalSave::GetString(FREE_GIFT_KEY, "0");
    int64_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    // The whole text must be a number: "12x" stops before the end, is logged and counts as 0, just
    // like empty or out-of-range text.
    if (text.empty() || ec != std::errc() || end != last) {
        engine::logError(std::string(FREE_GIFT_KEY) + " parse error: " + text);
        value = 0;
    }
    m_freeGiftLastTime = value;
    // This destroys the old items, so pointers obtained earlier from GetTypeList or GetItemInfo
    // must not be used after another Init.
    itemInfoDic.clear();
    for (auto [id, row] : RefShop::cacheMap())
        itemInfoDic[row.ItemType].push_back(std::make_unique<ShopItemInfo>(&row));
    InitMsg();
}

void ShopMgr::InitMsg() {
    Send::RegisterMsg(SendType::TryUnLockItem, Listener<&ShopMgr::OnUnLockItem>(this));
    Send::RegisterMsg(SendType::TaskComplete, Listener<&ShopMgr::OnTaskComplete>(this));
}

void ShopMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::TryUnLockItem, Listener<&ShopMgr::OnUnLockItem>(this));
    Send::UnregisterMsg(SendType::TaskComplete, Listener<&ShopMgr::OnTaskComplete>(this));
}

std::vector<ShopItemInfo*> ShopMgr::GetTypeList(ItemType itemType) const {
    std::vector<ShopItemInfo*> out;
    auto it = itemInfoDic.find(itemType);
    if (it == itemInfoDic.end()) return out;
    // The pointers are borrowed; itemInfoDic keeps ownership.
    for (const auto& info : it->second) out.push_back(info.get());
    return out;
}

ShopItemInfo* ShopMgr::GetItemInfo(int itemId) const {
    const RefShop* row = RefShop::GetRef(itemId);
    if (!row) return nullptr;
    // The table row gives the item's kind, so only that kind's list has to be searched.
    auto it = itemInfoDic.find(row->ItemType);
    if (it == itemInfoDic.end()) return nullptr;
    for (const auto& info : it->second)
        if (info->refShop && info->refShop->ItemId == itemId) return info.get();
    return nullptr;
}

void ShopMgr::TryUnLockItem(int itemId) {
    ShopItemInfo* info = GetItemInfo(itemId);
    if (!info) {
        engine::logError("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    // UnLock takes diamonds without testing the balance, so the condition has to be tested here,
    // even when the item already did so before sending its message.
    if (!info->CanUnLock()) {
        engine::logError("Condition is Fail:" + std::to_string(itemId));
        return;
    }
    info->UnLock();
}

bool ShopMgr::HasNewItem() const {
    for (const auto& [type, list] : itemInfoDic)
        for (const auto& info : list)
            if (info->HasNewItem()) return true;
    return false;
}

int ShopMgr::UseItemId() const { return LocalSave::GetInt(USE_ITEM_ID, 0); }

void ShopMgr::SetUseItemId(int id) {
    LocalSave::SetInt(USE_ITEM_ID, id);
    // Saved before the message goes out, so a listener that calls UseItemId sees the new id.
    Send::SendMsg(SendType::UseItemChange, MakeArgs(static_cast<int32_t>(id)));
}

void ShopMgr::OnUnLockItem(const Args& args) {
    int32_t id = 0;
    if (!ArgAt(args, 0, id)) return;
    TryUnLockItem(id);
}

void ShopMgr::OnTaskComplete(const Args& args) {
    int32_t taskId = 0;
    if (!ArgAt(args, 0, taskId)) return;
    // Unlocks each task item whose Param is this task, so one task can grant several. It calls
    // UnLock directly because CanUnLock is false for every task item.
    for (const auto& [type, list] : itemInfoDic)
        for (const auto& info : list)
            if (info->refShop && info->refShop->UnLockType == UnLockType::Task && info->refShop->Param == taskId)
                info->UnLock();
}

}  // namespace game
