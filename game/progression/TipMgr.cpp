/*
 * Starts, stops and steps the gift, hint and news groups together and passes a rebirth on to them.
 */
#include "game/progression/TipMgr.h"

#include "game/progression/GuideMgr.h"

namespace game {

void TipMgr::Init() {
    // A repeated Init first undoes the earlier one, so no listener is registered on top of itself.
    if (registered_) Clear();
    tipGift.Init();
    tipGuide.Init();
    tipNews.Init();
    Send::RegisterMsg(SendType::FloorUpgrade, Listener<&TipMgr::OnFloorUpgrade>(this));
    Send::RegisterMsg(SendType::ResearchRefresh, Listener<&TipMgr::OnResearchRefresh>(this));
    Send::RegisterMsg(SendType::RebornMsg, Listener<&TipMgr::OnReborn>(this));
    registered_ = true;
}

void TipMgr::Clear() {
    tipGift.Clear();
    tipGuide.Clear();
    tipNews.Clear();
    Send::UnregisterMsg(SendType::FloorUpgrade, Listener<&TipMgr::OnFloorUpgrade>(this));
    Send::UnregisterMsg(SendType::ResearchRefresh, Listener<&TipMgr::OnResearchRefresh>(this));
    Send::UnregisterMsg(SendType::RebornMsg, Listener<&TipMgr::OnReborn>(this));
    registered_ = false;
}

void TipMgr::Update() {
    // Returning here freezes the groups' clocks, so their first waits run only while tips are
    // open.
    if (!GuideMgr::Instance().IsGuideOpen(GuideType::Tip)) return;
    // News comes last: a hint offered in this frame already holds it back through CanShowNews.
    tipGift.m_Update();
    tipGuide.m_Update();
    tipNews.m_Update();
}

void TipMgr::OnReborn(const Args&) {
    tipGift.Reborn();
    tipGuide.Reborn();
    tipNews.Reborn();
}

}  // namespace game
