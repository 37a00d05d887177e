#include "game/raid/SoldierDataWindow.h"

#include "engine/log/Log.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

bool SoldierDataWindow::IsRemove() const { return SoldierInfo && SoldierInfo->CurFloorInfo == EnterFloorInfo; }

bool SoldierDataWindow::OnSureClick() {
    if (!IsShowSure()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    game::SoldierInfo* guardian = SoldierInfo;
    if (FloorInfo* old = guardian->CurFloorInfo) {
        old->RemoveSoldier();
        if (old != EnterFloorInfo) EnterFloorInfo->AddSoldier(guardian);
    } else {
        EnterFloorInfo->AddSoldier(guardian);
    }
    return true;
}

bool SoldierDataWindow::IsShowUpgrade() const { return SoldierInfo && SoldierInfo->IsCanUpgrade(); }

bool SoldierDataWindow::OnUpgradeClick() {
    if (!IsShowUpgrade()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Upgrade);
    return SoldierInfo->TryUpgrade();
}

bool SoldierDataWindow::OnUpgradeADClick() {
    if (!SoldierInfo || IsShowUpgrade()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::GuardianUpgrade, [] {
        auto& win = SoldierDataWindow::Instance();
        if (!win.SoldierInfo) {
            engine::logError(std::string("SoldierInfo RewardUpgrade is Error ") +
                             (WindowMgr::Instance().IsOpen(kName) ? "True" : "False"));
            return;
        }
        win.SoldierInfo->TryAdUpgrade();
        SettingsMgr::Instance().PlaySound(SoundType::Upgrade);
    });
    return true;
}

void SoldierDataWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow(kName);
    if (!ChooseSoldierWindow::IsOpen()) WindowMgr::Instance().OpenWindow("TopDataWindow");
    SoldierInfo = nullptr;
    EnterFloorInfo = nullptr;
}

}  // namespace game
