#pragma once

#include "game/core/Singleton.h"

namespace game {

class FloorInfo;
class SoldierInfo;

// The guardian details window. Until the window exists it keeps the guardian and floor it is given after being
// opened by name through the window manager, and the rules of its assign/remove and upgrade buttons.
class SoldierDataWindow : public Singleton<SoldierDataWindow> {
public:
    static constexpr const char* kName = "SoldierDataWindow";

    void SetData(SoldierInfo* soldier, FloorInfo* floor) {
        SoldierInfo = soldier;
        EnterFloorInfo = floor;
    }

    // The assign/remove button shows only when the window was opened for a floor; it reads "Remove" when the
    // guardian stands on that very floor.
    bool IsShowSure() const { return SoldierInfo && EnterFloorInfo; }
    bool IsRemove() const;
    bool OnSureClick();
    // The upgrade button shows while the EXP reaches the next level, the ad upgrade otherwise.
    bool IsShowUpgrade() const;
    bool OnUpgradeClick();
    bool OnUpgradeADClick();
    void OnCloseClick();

    game::SoldierInfo* SoldierInfo = nullptr;
    game::FloorInfo* EnterFloorInfo = nullptr;
};

}  // namespace game
