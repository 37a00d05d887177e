/*
 * Works out which decoration is on offer or on show from FarmMgr's conveyor level and bought
 * count, and hands the purchase itself to FarmMgr.
 */
#include "game/farm/FarmDecorationMgr.h"

#include <algorithm>

#include "game/core/SettingsMgr.h"
#include "game/farm/FarmMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

int FarmDecorationMgr::OfferedIndex() const {
    auto& farm = FarmMgr::Instance();
    // With 2 bought and conveyor level 5 this gives 3; at level 2 it gives 2, which is already
    // bought.
    const int index = std::min(farm.DecorationCount() + 1, farm.ConveyorLevel());
    return index >= 1 && index <= decorationCount ? index : 0;
}

bool FarmDecorationMgr::IsShown(int index) const {
    auto& farm = FarmMgr::Instance();
    return index >= 1 && index <= decorationCount && farm.ConveyorLevel() >= index && farm.DecorationCount() >= index;
}

bool FarmDecorationMgr::IsCanUnlock() const {
    const int index = OfferedIndex();
    // An offer held back by the level names a decoration already shown, so a positive index alone
    // is not enough.
    return index > 0 && !IsShown(index);
}

bool FarmDecorationMgr::OnBtnUnlockClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (OfferedIndex() == 0) return false;
    if (!FarmMgr::Instance().TryUnlockDecoration()) {
        MsgTipWindow::ShowTip("Not much diamonds");
        return false;
    }
    return true;
}

}  // namespace game
