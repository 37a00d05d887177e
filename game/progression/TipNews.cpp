/*
 * Builds one news item per table row and offers a random one whenever the group's clock reaches
 * 180 s. The clock runs only while the screen is free of gifts, hints and other news and some item
 * is still to be shown.
 */
#include "game/progression/TipNews.h"

#include "engine/Engine.h"
#include "game/config/RefTipNews.h"
#include "game/core/ToolMgr.h"
#include "game/progression/TipMgr.h"
#include "game/progression/TipNewsInfo.h"

namespace game {

void TipNews::Init() {
    TipGroup::Init();
    maxShowCount = 1;
    Send::RegisterMsg(SendType::TryResetTipNew, Listener<&TipNews::OnTryResetTipNew>(this));
}

void TipNews::Clear() {
    TipGroup::Clear();
    Send::UnregisterMsg(SendType::TryResetTipNew, Listener<&TipNews::OnTryResetTipNew>(this));
}

void TipNews::InitDic() {
    infoList.clear();
    for (auto [index, row] : RefTipNews::cacheMap()) {
        auto tip = std::make_unique<TipNewsInfo>(this, &row);
        tip->Init();
        infoList.push_back(std::move(tip));
    }
}

bool TipNews::IsCanShow() const {
    for (auto& tip : infoList)
        if (tip->IsShowTip()) return true;
    return false;
}

void TipNews::m_Update() {
    // A blocked clock keeps its value: stopped at 100 s, it needs 80 s more once the way is free.
    if (!TipMgr::Instance().CanShowNews() || !IsCanShow() || curShowCount >= 1) return;
    curTime += engine::Engine::current().clock().delta();
    if (curTime < kSpawnTime) return;
    curTime = 0.0f;
    RandomTip();
}

void TipNews::RandomTip() {
    std::vector<TipInfo*> candidates;
    // Both flags count: canUse drops when an item is offered and closing does not restore it,
    // while IsShowTip drops when the item is opened.
    for (auto& tip : infoList)
        if (tip->canUse && tip->IsShowTip()) candidates.push_back(tip.get());
    if (candidates.empty()) return;
    TipInfo* tip = candidates[static_cast<size_t>(ToolMgr::Instance().Range(0, static_cast<int>(candidates.size())))];
    // The item's Use only clears canUse, so the count and the message are handled here, unlike
    // with hints.
    tip->Use();
    ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, MakeArgs(tip));
}

void TipNews::OnTryResetTipNew(const Args&) {
    // A single item still to be shown blocks the reset of them all.
    for (auto& tip : infoList)
        if (tip->IsShowTip()) return;
    for (auto& tip : infoList)
        if (tip->IsCanReset()) tip->Reset();
}

}  // namespace game
