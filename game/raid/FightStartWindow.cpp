#include "game/raid/FightStartWindow.h"

#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

bool FightStartWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void FightStartWindow::SetData() {
    ++setDataCount;
    closeShown = true;
    auto& enemy = EnemyMgr::Instance();
    enemy.SetRewardGold();
    auto& roster = SoldierMgr::Instance();
    roster.SetRewardSoldier();
    soldierInfoList = roster.RewardSoldierList;
    rows.clear();
    rows.push_back(ToolMgr::Instance().ACNum(enemy.rewardGold, false, 3));
    for (SoldierInfo* s : soldierInfoList) {
        const int64_t exp = s->DayEventBonusExpValue(1);
        rows.push_back("+" + std::to_string(s->IsUnlock() ? exp : 1));
    }
}

bool FightStartWindow::IsFightEnabled() const {
    return EnemyMgr::Instance().FightState() == EnemyFightState::WaitAttack;
}

bool FightStartWindow::IsShowSupport() const {
    const auto& enemy = EnemyMgr::Instance();
    return enemy.FightState() != EnemyFightState::None && enemy.IsCompleteTeach();
}

bool FightStartWindow::IsShowSupportAd() const { return IsShowSupport() && !AirSupportMgr::Instance().IsAirSupport(); }

bool FightStartWindow::OnFightClick() {
    if (!IsOpen() || !IsFightEnabled()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Send::SendMsg(SendType::HideFlyReward);
    Send::SendMsg(SendType::TryStartFight);
    WindowMgr::Instance().CloseWindow(kName);
    Send::SendMsg(SendType::CheckAirSupport);
    return true;
}

bool FightStartWindow::OnCloseClick() {
    if (!IsOpen() || !closeShown) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow(kName);
    Send::SendMsg(SendType::CheckAirSupport);
    return true;
}

bool FightStartWindow::OnAdClick() {
    if (!IsOpen() || !IsShowSupportAd()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::AirSupport, [] {
        Send::SendMsg(SendType::ShowAirSupport);
        // Bought: the panel can now only be left by Fight.
        FightStartWindow::Instance().closeShown = false;
    });
    return true;
}

}  // namespace game
