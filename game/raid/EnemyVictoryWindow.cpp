#include "game/raid/EnemyVictoryWindow.h"

#include "game/core/SettingsMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

bool EnemyVictoryWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void EnemyVictoryWindow::Open() {
    WindowMgr::Instance().OpenWindow(kName);
    rows.clear();
    for (SoldierInfo* s : SoldierMgr::Instance().GetFightSoldier()) {
        const int64_t exp = s->GainFailedExpValue();
        s->AddExp(exp);
        rows.push_back("+" + std::to_string(exp));
    }
}

void EnemyVictoryWindow::SetData(const std::string& des) { txtDes = "-" + des; }

bool EnemyVictoryWindow::OnCloseClick() {
    if (!IsOpen()) return false;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow(kName);
    return true;
}

}  // namespace game
