/*
 * Picks one usable tip of a group at random, marks it used, counts it as out and announces it with
 * ShowTip; without a usable tip nothing changes.
 */
#include "game/progression/TipGroup.h"

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"

namespace game {

void TipGroup::RandomTip() {
    std::vector<TipInfo*> candidates;
    for (auto& tip : infoList)
        if (tip->canUse) candidates.push_back(tip.get());
    if (candidates.empty()) return;
    TipInfo* tip = candidates[static_cast<size_t>(ToolMgr::Instance().Range(0, static_cast<int>(candidates.size())))];
    tip->Use();
    ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, MakeArgs(tip));
}

}  // namespace game
