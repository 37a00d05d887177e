/*
 * Turns economy events into guide progress: the handlers pass the steps now due to CheckGuide,
 * which alone decides whether the mark moves. The three floor handlers read the floors' current
 * levels, not the message's arguments, so a step missed earlier is caught up by the next event of
 * that kind. When Init finds no factory, every handler returns at once.
 */
#include "game/progression/GuideMgr.h"

#include "game/core/LocalSave.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"

namespace game {

void GuideMgr::Init() {
    m_guidID = static_cast<GuideType>(LocalSave::GetInt(GUIDE_OPEN_ID, 0));
    factoryInfo = FactoryMgr::Instance().GetFacotryInfoFromID(GUIDE_FACTORY_ID);
    // Cleared first so that a second Init leaves no stale or doubled floors; the pointers are not
    // owned here.
    floorDic.clear();
    if (factoryInfo)
        for (int id = 1; id <= floorCount; ++id) floorDic.emplace_back(id, factoryInfo->GetFloorInfoFromID(id));
    Send::RegisterMsg(SendType::FactoryCoinChange, Listener<&GuideMgr::OnFactoryCoinChange>(this));
    Send::RegisterMsg(SendType::GoldChange, Listener<&GuideMgr::OnGoldChange>(this));
    Send::RegisterMsg(SendType::FloorUnlock, Listener<&GuideMgr::OnFloorUnlock>(this));
    Send::RegisterMsg(SendType::FloorUpgrade, Listener<&GuideMgr::OnFloorUpgrade>(this));
}

void GuideMgr::Clear() {
    Send::UnregisterMsg(SendType::FactoryCoinChange, Listener<&GuideMgr::OnFactoryCoinChange>(this));
    Send::UnregisterMsg(SendType::GoldChange, Listener<&GuideMgr::OnGoldChange>(this));
    Send::UnregisterMsg(SendType::FloorUnlock, Listener<&GuideMgr::OnFloorUnlock>(this));
    Send::UnregisterMsg(SendType::FloorUpgrade, Listener<&GuideMgr::OnFloorUpgrade>(this));
}

void GuideMgr::SetGuideID(GuideType value) {
    m_guidID = value;
    LocalSave::SetInt(GUIDE_OPEN_ID, static_cast<int>(value));
}

void GuideMgr::CheckGuide(GuideType type) {
    if (IsGuideOpen(type)) return;
    // Saved before the message goes out, so a listener that asks IsGuideOpen sees the new step.
    // From mark 2, type 5 also opens 3 and 4 with this single message.
    SetGuideID(type);
    Send::SendMsg(SendType::GuildRefresh, MakeArgs(type));
}

// Null when the id is not in the list, so callers test the result.
FloorInfo* GuideMgr::GetFloor(int floorID) const {
    for (auto& [id, floor] : floorDic)
        if (id == floorID) return floor;
    return nullptr;
}

void GuideMgr::OnFactoryCoinChange(const Args&) {
    if (!factoryInfo) return;
    CheckGuide(GuideType::Collect);
}

void GuideMgr::OnGoldChange(const Args&) {
    if (!factoryInfo) return;
    FloorInfo* floor1 = GetFloor(1);
    // The step's hand sits on floor 1's upgrade button, which a floor not yet built does not have: coin in hand
    // before then (a locked floor reads as affordable) must not skip the collect step.
    if (floor1 && floor1->Level() > 0 && floor1->CanUpgrade()) CheckGuide(GuideType::FloorUpgrade);
}

void GuideMgr::OnFloorUnlock(const Args&) {
    if (!factoryInfo) return;
    // The floors' levels decide, whichever floor was just unlocked.
    if (FloorInfo* floor = GetFloor(2); floor && floor->Level() > 0) {
        // Mark 2 climbs to 7, 8 and 10 here with one GuildRefresh each; starting with 10 would
        // silence the other two.
        CheckGuide(GuideType::Shop);
        CheckGuide(GuideType::Upgrade);
        CheckGuide(GuideType::Tip);
    }
    if (FloorInfo* floor = GetFloor(3); floor && floor->Level() > 0) CheckGuide(GuideType::Achievenment);
    if (FloorInfo* floor = GetFloor(4); floor && floor->Level() > 0) CheckGuide(GuideType::Map);
}

void GuideMgr::OnFloorUpgrade(const Args&) {
    if (!factoryInfo) return;
    FloorInfo* floor1 = GetFloor(1);
    if (!floor1) return;
    // At level 2 a mark of 2 climbs to 3, 4 and 5; at level 3 it goes on to 6.
    if (floor1->Level() > 1) {
        CheckGuide(GuideType::Farm);
        CheckGuide(GuideType::FlyReward);
        CheckGuide(GuideType::Mission);
    }
    if (floor1->Level() > 2) CheckGuide(GuideType::Spin);
}

}  // namespace game
