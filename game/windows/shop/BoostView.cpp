/*
 * Joins two sources in one cell: the shop item gives the name and price, and the boost it refers
 * to gives the multiple. SetData looks the boost up and calls Refresh only when it is found.
 */
#include "game/windows/shop/BoostView.h"

#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/progression/BoostInfo.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/ShopItemInfo.h"

namespace game {

void BoostView::SetData(ShopItemInfo* item) {
    // Goes first because it stores info, which the lookup below reads.
    GroupItemView::SetData(item);
    if (!info || !info->refShop) return;
    boostInfo = BoostMgr::Instance().GetInfo(info->refShop->Value);
    if (boostInfo)
        Refresh();
    else
        engine::logError("BoostInfo is null " + std::to_string(info->refShop->Value));
}

void BoostView::Refresh() {
    if (!info || !info->refShop || !boostInfo || !boostInfo->refBoost) return;
    if (txtMul) txtMul->text = "x" + engine::text::toText(boostInfo->refBoost->Multiple);
    if (txtTitle) txtTitle->text = info->refShop->Desc;
    if (txtCost) txtCost->text = std::to_string(info->refShop->Param);
}

}  // namespace game
