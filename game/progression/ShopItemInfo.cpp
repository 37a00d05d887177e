/*
 * Works out one shop item's state from the save and from ShopMgr's item in use, tests its unlock
 * condition and grants it. A purchase starts in TryUnLockItem, which only sends a message; ShopMgr
 * handles that by testing the condition again and calling UnLock, which then announces the outcome
 * with UnLockItemSuccess.
 */
#include "game/progression/ShopItemInfo.h"

#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/ShopMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {

std::string unlockKey(int id) { return std::string(ShopItemInfo::UNLOCK_KEY) + std::to_string(id); }
std::string newItemKey(int id) { return std::string(ShopItemInfo::NEW_ITEM_KEY) + std::to_string(id); }

void logUndefined(UnLockType type) { engine::logError("not define type:" + std::string(engine::enumName(type))); }

}  // namespace

ShopItemInfo::ShopItemInfo(const RefShop* row) : refShop(row) { Refresh(); }

void ShopItemInfo::Refresh() {
    if (!refShop) return;
    itemState = LocalSave::GetBool(unlockKey(refShop->ItemId), false) ? ShopItemState::CanUse : ShopItemState::Lock;
    // Being in use wins over the saved flag, so this check has to come after the one above.
    if (ShopMgr::Instance().UseItemId() == refShop->ItemId) itemState = ShopItemState::InUse;
}

bool ShopItemInfo::CanUnLock() const {
    if (!refShop) return false;
    switch (refShop->UnLockType) {
    case UnLockType::None: return true;
    case UnLockType::Gold: return CurrencyMgr::Instance().Gold() >= refShop->Param;
    case UnLockType::Diamond: return CurrencyMgr::Instance().Diamond() >= refShop->Param;
    case UnLockType::Task:
        // The task list is never started, so no task is ever complete.
        return false;
    default: break;
    }
    logUndefined(refShop->UnLockType);
    return false;
}

void ShopItemInfo::UnLock() {
    if (!refShop) return;
    if (refShop->UnLockType == UnLockType::Diamond) CurrencyMgr::Instance().MinusDiamond(refShop->Param);
    switch (refShop->ItemType) {
    case ItemType::Boost:
        // Boosts and time warps write no unlock flag and skip Refresh, so a locked one stays Lock
        // and TryUnLockItem accepts it again.
        BoostMgr::Instance().AddBoost(refShop->Value, true, true);
        MsgTipWindow::ShowTip("Get {0} Boost!", {engine::text::Arg(refShop->Desc)});
        break;
    case ItemType::TimeWarp: {
        // Value is a number of seconds of total income: 3600 at 50 per second pays 180000.
        const double cash = FactoryMgr::Instance().FactorysPerSecondIncome * static_cast<double>(refShop->Value);
        CurrencyMgr::Instance().AddCoin(cash);
        MsgTipWindow::ShowTip("Get {0} Cash!", {engine::text::Arg(ToolMgr::Instance().ACNum(cash, false, 3))});
        break;
    }
    default:
        // The flag must be saved before Refresh, which reads it back to move the item out of Lock.
        LocalSave::SetBool(unlockKey(refShop->ItemId), true);
        Refresh();
        break;
    }
    Send::SendMsg(SendType::UnLockItemSuccess, MakeArgs(static_cast<int32_t>(itemState)));
}

// Success means the request was sent, not that the item was granted. A null row fails CanUnLock,
// so refShop is set by the time its id is read.
UnLockItemResult ShopItemInfo::TryUnLockItem() {
    if (itemState != ShopItemState::Lock) return UnLockItemResult::Unlocked;
    if (!CanUnLock()) return UnLockItemResult::Fail;
    Send::SendMsg(SendType::TryUnLockItem, MakeArgs(static_cast<int32_t>(refShop->ItemId)));
    return UnLockItemResult::Success;
}

std::string ShopItemInfo::GetDesc() const {
    if (!refShop) return {};
    switch (refShop->UnLockType) {
    case UnLockType::None: return refShop->Desc;
    case UnLockType::Gold: {
        // A gold item's Desc is a format text, and Param is its one argument.
        const engine::text::Arg args[] = {static_cast<int64_t>(refShop->Param)};
        return engine::text::format(refShop->Desc, args);
    }
    case UnLockType::Task:
    case UnLockType::Diamond: return {};
    default: break;
    }
    logUndefined(refShop->UnLockType);
    return {};
}

std::string ShopItemInfo::GetProgress() const {
    if (!refShop) return {};
    switch (refShop->UnLockType) {
    case UnLockType::Gold: {
        const double cash = CurrencyMgr::Instance().Gold();
        // Green once the balance reaches Param, red below it; a balance equal to Param is green,
        // in line with the >= test in CanUnLock.
        const char* color = cash >= refShop->Param ? "#00FF00" : "#FF0000";
        return "<color=" + std::string(color) + ">" + ToolMgr::Instance().ACNum(cash, false, 3) + "</color>/" +
               std::to_string(refShop->Param);
    }
    case UnLockType::Task: engine::logError("taskinfo is null:" + std::to_string(refShop->Param)); return {};
    case UnLockType::None: return {};
    default: break;
    }
    logUndefined(refShop->UnLockType);
    return {};
}

bool ShopItemInfo::HasNewItem() const {
    // A missing key reads as 1, so an unlocked item counts as new until another value is saved
    // under its key.
    return refShop && itemState == ShopItemState::CanUse && LocalSave::GetInt(newItemKey(refShop->ItemId), 1) == 1;
}

// Here a missing key reads as 0, so only a saved 1 counts, whatever the item's state.
bool ShopItemInfo::FindItem() const { return refShop && LocalSave::GetInt(newItemKey(refShop->ItemId), 0) == 1; }

}  // namespace game
