#include "game/raid/GuardCardWindow.h"

#include "engine/log/Log.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

bool GuardCardWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void GuardCardWindow::Open() {
    WindowMgr::Instance().OpenWindow(kName);
    ChooseCount = 0;
    IsChoose = false;
    cards.clear();
    for (int i = 0; i < length; ++i) cards.push_back({GuardCarMgr::Instance().GetCardReward(), false});
}

bool GuardCardWindow::OnCardClick(int index) {
    if (!IsOpen() || IsChoose || index < 0 || index >= static_cast<int>(cards.size())) return false;
    Card& card = cards[static_cast<size_t>(index)];
    if (card.isChoose || !card.reward.soldierInfo) return false;
    card.isChoose = true;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    SoldierInfo* guardian = card.reward.soldierInfo;
    if (card.reward.IsNew) {
        guardian->Unlock();
        engine::logInfo("[raid] card " + std::to_string(index) + ": guardian " + std::to_string(guardian->ID()) +
                        " joins");
    } else {
        guardian->AddExp(card.reward.Exp);
        engine::logInfo("[raid] card " + std::to_string(index) + ": guardian " + std::to_string(guardian->ID()) + " +" +
                        std::to_string(card.reward.Exp) + " EXP");
    }
    Send::SendMsg(SendType::ChooseSoldierCar);
    IsChoose = true;
    ++ChooseCount;
    return true;
}

bool GuardCardWindow::OnAdClick() {
    if (!IsOpen() || !IsShowAd()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::GuardianCard,
                                                   [] { GuardCardWindow::Instance().IsChoose = false; });
    return true;
}

bool GuardCardWindow::OnClaimClick() {
    if (!IsOpen() || !IsShowClaim()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().OpenWindow("ChooseSoldierWindow");
    WindowMgr::Instance().CloseWindow("TopDataWindow");
    Close();
    return true;
}

void GuardCardWindow::Close() {
    WindowMgr::Instance().CloseWindow(kName);
    GuardCarMgr::Instance().ClearCarReward();
    cards.clear();
}

}  // namespace game
