/*
 * Builds one hint per table row and, frame by frame, runs each hint's own wait beside a clock
 * shared by the group. When the shared clock is full, one random eligible hint is offered through
 * its Use, which does the counting and the sending.
 */
#include "game/progression/TipGuide.h"

#include "engine/Engine.h"
#include "game/config/RefTipGuide.h"
#include "game/core/ToolMgr.h"
#include "game/progression/TipGuideInfo.h"

namespace game {

void TipGuide::Init() {
    TipGroup::Init();
    Send::RegisterMsg(SendType::TryResetTipGuide, Listener<&TipGuide::OnTryResetTipGuide>(this));
}

void TipGuide::Clear() {
    TipGroup::Clear();
    Send::UnregisterMsg(SendType::TryResetTipGuide, Listener<&TipGuide::OnTryResetTipGuide>(this));
}

void TipGuide::InitDic() {
    infoList.clear();
    // The clear above destroys the old hints, so a kept pointer would dangle.
    lastGuideInfo = nullptr;
    for (auto [index, row] : RefTipGuide::cacheMap()) {
        auto tip = std::make_unique<TipGuideInfo>(this, &row);
        tip->Init();
        infoList.push_back(std::move(tip));
    }
}

bool TipGuide::IsCanShow() const {
    for (auto& tip : infoList)
        if (tip->IsShowTip()) return true;
    return false;
}

void TipGuide::m_Update() {
    if (curShowCount >= 2 || !IsCanShow()) return;
    for (auto& tip : infoList) tip->m_Update();
    // Starts at 90, so 30 s are missing to the first offer. The clock stands still while two hints
    // are out or none is left to show.
    curRandomTime += engine::Engine::current().clock().delta();
    if (curRandomTime < kRandomTime) return;
    // Restarted before the search, so a round without a candidate costs another full 120 s.
    curRandomTime = 0.0f;
    std::vector<TipGuideInfo*> candidates;
    for (auto& tip : infoList) {
        auto* hint = static_cast<TipGuideInfo*>(tip.get());
        if (hint != lastGuideInfo && hint->canUse && hint->CheckCanUse() && hint->IsShowTip())
            candidates.push_back(hint);
    }
    if (candidates.empty()) return;
    TipGuideInfo* hint =
        candidates[static_cast<size_t>(ToolMgr::Instance().Range(0, static_cast<int>(candidates.size())))];
    lastGuideInfo = hint;
    // Use raises curShowCount itself; raising it here as well would count the hint twice.
    hint->Use();
}

void TipGuide::OnTryResetTipGuide(const Args&) {
    for (auto& tip : infoList)
        if (tip->IsShowTip()) return;
    for (auto& tip : infoList)
        if (tip->IsCanReset()) tip->Reset();
}

}  // namespace game
