/*
 * Creates and owns the drills, passes Update on to each, and keeps a pointer to the one in use.
 * When UnlockNewDrill arrives, the pointer is chosen anew and CurDrillChange goes out. Obtained
 * and claimed are separate here: CurDrillInfo follows State alone, while GetUnlockIndex also asks
 * for the claim.
 */
#include "game/economy/DrillMgr.h"

#include "game/core/LocalSave.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

void DrillMgr::Init() {
    m_isShowDrill = LocalSave::GetBool(IS_SHOW_NEW_DRILL, false);
    drillInfoDic.clear();
    for (int i = 0; i < DRILL_COUNT; ++i) drillInfoDic[i] = std::make_unique<DrillInfo>(i);
    // The clear above destroyed the drills an earlier pointer could refer to, so it is chosen
    // again once the new ones exist.
    CurDrillInfo = LastUnlockDrill();
    InitMsg();
}

void DrillMgr::InitMsg() { Send::RegisterMsg(SendType::UnlockNewDrill, Listener<&DrillMgr::OnUnlockNewDrill>(this)); }

void DrillMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::UnlockNewDrill, Listener<&DrillMgr::OnUnlockNewDrill>(this));
}

void DrillMgr::Update() {
    for (auto& [index, drill] : drillInfoDic) drill->Update();
}

void DrillMgr::OnUnlockNewDrill(const Args&) {
    CurDrillInfo = LastUnlockDrill();
    Send::SendMsg(SendType::CurDrillChange);
}

DrillInfo* DrillMgr::LastUnlockDrill() const {
    DrillInfo* last = nullptr;
    // The map runs in rising index order, so the last match is the highest-numbered obtained
    // drill.
    for (auto& [index, drill] : drillInfoDic)
        if (drill->State == DrillState::Unlock) last = drill.get();
    return last;
}

void DrillMgr::StartBattle() {
    DrillInfo* second = GetDrillFromID(1);
    if (!second || second->State != DrillState::Lock) return;
    if (m_isShowDrill) return;
    if (FactoryMgr::Instance().CurrentFloor() <= 4) return;
    WindowMgr::Instance().OpenWindow<NewDrillWindow>();
    if (auto* win = NewDrillWindow::Instance()) win->SetData(GetNextDrill());
}

int DrillMgr::GetUnlockIndex() const {
    // While drill 1 is obtained but unclaimed the result is 0, so GetNextDrill still returns drill
    // 1; once claimed it is 1, and the lookup of 2 finds null.
    if (CurDrillInfo && CurDrillInfo->Index != 0 && CurDrillInfo->DrillUnlock()) return CurDrillInfo->Index;
    return 0;
}

DrillInfo* DrillMgr::GetNextDrill() const { return GetDrillFromID(GetUnlockIndex() + 1); }

DrillInfo* DrillMgr::GetDrillFromID(int id) const {
    auto it = drillInfoDic.find(id);
    return it == drillInfoDic.end() ? nullptr : it->second.get();
}

bool DrillMgr::IsAllUnlock() const {
    for (auto& [index, drill] : drillInfoDic)
        if (drill->State != DrillState::Unlock) return false;
    return true;
}

void DrillMgr::SetIsShowDrill(bool value) {
    m_isShowDrill = value;
    LocalSave::SetBool(IS_SHOW_NEW_DRILL, value);
}

}  // namespace game
