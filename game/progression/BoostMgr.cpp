/*
 * Merges the running boost timers into one income multiplier and paces the flying reward. An item
 * travels from AddBoost through BoostInfo::Use to AddTime, and the timer it lengthens then calls
 * SetTotalMul back here; a timer that runs out during Update does the same. Init has to come
 * first, since it builds the lists the other methods search.
 */
#include "game/progression/BoostMgr.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Enum.h"
#include "engine/text/Text.h"
#include "game/config/RefBoost.h"
#include "game/progression/GuideMgr.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldiersWindow.h"

namespace game {

void BoostMgr::Init() {
    infoList.clear();
    timerList.clear();
    for (auto [key, row] : RefBoost::cacheMap()) {
        (void)key;
        // The item keeps the row's address, not a copy, so the table must stay in place while
        // infoList lives.
        infoList.push_back(std::make_unique<BoostInfo>(&row));
    }
    for (auto& m : engine::enumMembers<BoostType>())
        timerList.push_back(std::make_unique<BoostTimer>(static_cast<BoostType>(m.value)));
    // A timer whose saved end lies ahead sets inUse in its constructor without reporting it, so
    // the sum is taken here, once all timers exist.
    SetTotalMul();
    Send::RegisterMsg(SendType::SaveGame, Listener<&BoostMgr::OnSaveGame>(this));
    Send::RegisterMsg(SendType::HideFlyReward, Listener<&BoostMgr::OnHideFlyReward>(this));
}

void BoostMgr::Clear() {
    Send::UnregisterMsg(SendType::SaveGame, Listener<&BoostMgr::OnSaveGame>(this));
    Send::UnregisterMsg(SendType::HideFlyReward, Listener<&BoostMgr::OnHideFlyReward>(this));
}

void BoostMgr::SetTotalMul() {
    float sum = 0.0f;
    for (auto& t : timerList)
        if (t->inUse) sum += t->multiple;
    // With no boost running the factor is 1, which leaves income unchanged. As m_totalMul begins
    // at 0, the first call sends the message even then.
    if (sum == 0.0f) sum = 1.0f;
    if (sum != m_totalMul) {
        m_totalMul = sum;
        Send::SendMsg(SendType::TotalBoostMulChange, NoArgs());
    }
}

void BoostMgr::Update() {
    // By index: a timer's tick may send messages, and the list is only built in Init.
    for (size_t i = 0; i < timerList.size(); ++i) timerList[i]->Update();
    if (!FlyClockRuns()) return;
    curShowFlyTime += engine::Engine::current().clock().delta();
    if (curShowFlyTime >= MAX_SHOW_FLY_TIME) {
        m_isShowFly = true;
        // The count restarts from 0 and the part above 60 seconds is dropped. It stands still
        // until m_isShowFly is cleared.
        curShowFlyTime = 0.0f;
        Send::SendMsg(SendType::ShowFlyReward, NoArgs());
    }
}

// A false answer pauses the clock without resetting it: 40 seconds counted before a fight leave 20
// to wait after it.
bool BoostMgr::FlyClockRuns() const {
    return GuideMgr::Instance().IsGuideOpen(GuideType::FlyReward) && !m_isShowFly && !SoldiersWindow::IsOpen() &&
           !ChooseSoldierWindow::IsOpen() && EnemyMgr::Instance().FightState() != EnemyFightState::Attack;
}

void BoostMgr::AddTime(BoostType type, int64_t time) {
    if (auto* t = GetTimer(type)) t->AddTime(time);
}

void BoostMgr::AddBoost(int index, bool use, bool) {
    BoostInfo* info = GetInfo(index);
    if (!info) return;
    // The item enters the backpack even when it is used at once, because Use refuses to spend what
    // is not owned.
    info->SetBoostBackpack(info->BoostBackpack() + 1);
    if (use) info->Use(1);
}

BoostInfo* BoostMgr::GetInfo(int index) const {
    for (auto& i : infoList)
        if (i->refBoost && i->refBoost->Index == index) return i.get();
    return nullptr;
}

BoostTimer* BoostMgr::GetTimer(BoostType type) const {
    for (auto& t : timerList)
        if (t->type == type) return t.get();
    return nullptr;
}

// Measures from the saved last-seen time, not from now: an end of 1000 last seen at 940 gives 60
// seconds.
std::vector<std::pair<float, int64_t>> BoostMgr::GetUseTimeDic() const {
    std::vector<std::pair<float, int64_t>> list;
    for (auto& t : timerList)
        if (t->Used() && t->LastTime() != 0 && t->TotalTime() > t->LastTime())
            list.emplace_back(t->multiple, t->TotalTime() - t->LastTime());
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return list;
}

std::string BoostMgr::GetBoostMulDes() const {
    if (m_totalMul > 1.0f) return "x" + engine::text::toText(m_totalMul);
    return {};
}

void BoostMgr::OnSaveGame(const Args&) {
    // QuitGame only stamps the last-seen time, so the timers run on after a save.
    for (auto& t : timerList) t->QuitGame();
}

void BoostMgr::OnHideFlyReward(const Args&) { m_isShowFly = false; }

}  // namespace game
