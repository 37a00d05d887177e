#include "game/raid/RewardTreasureWindow.h"

#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

bool RewardTreasureWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void RewardTreasureWindow::Open() {
    WindowMgr::Instance().OpenWindow(kName);
    isOpenChest = false;
}

void RewardTreasureWindow::Close() {
    if (coReveal && !coReveal->done) CoDelegator::StopCoroutineEx(coReveal);
    coReveal = nullptr;
    WindowMgr::Instance().CloseWindow(kName);
    isOpenChest = false;
    btnShown = false;
    rows.clear();
}

void RewardTreasureWindow::SetData(double goldCount, const std::vector<SoldierInfo*>& soldierInfoList, bool isGift) {
    addGold = goldCount;
    isOpenChest = false;
    btnShown = true;
    rows.clear();
    rows.push_back(ToolMgr::Instance().ACNum(goldCount, false, 3));
    for (SoldierInfo* s : soldierInfoList) {
        if (!s) continue;
        if (s->IsUnlock()) {
            const int64_t exp = isGift ? s->ChestBonusExpValue() : s->rewardExp;
            s->AddExp(exp);
            rows.push_back("+" + std::to_string(exp));
        } else {
            Send::SendMsg(SendType::AddNewSoldier, MakeArgs(s));
            rows.push_back("+1");
        }
    }
}

bool RewardTreasureWindow::OnBtnSureClick() {
    if (!IsOpen() || !btnShown) return false;
    if (!isOpenChest) {
        btnShown = false;
        isOpenChest = true;
        Send::SendMsg(SendType::AddFightReward, MakeArgs(addGold));
        if (coReveal && !coReveal->done) CoDelegator::StopCoroutineEx(coReveal);
        coReveal = CoDelegator::Coroutine(RunReveal(), "ChestReveal");
        SettingsMgr::Instance().PlaySound(SoundType::Click);
        return true;
    }
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Close();
    if (auto* ads = ZarnGames::AdManager::Instance()) ads->ShowInterstitialAD();
    return true;
}

engine::Routine RewardTreasureWindow::RunReveal() {
    co_await engine::wait::seconds(0.3);
    co_await engine::wait::seconds(1.0);
    btnShown = true;
    coReveal = nullptr;
}

}  // namespace game
