#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/raid/SoldierListView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The guardian list, from the top panel's guardian button: every unlocked guardian in the saved sort order, the
// sort button, and the guardian ad that leads to the card draw. A cell opens the guardian's details.
class SoldiersWindow : public BaseWindowWrapper<SoldiersWindow> {
    STRATA_COMPONENT(SoldiersWindow)
public:
    static constexpr const char* kName = "SoldiersWindow";

    // Whether the window is open (set at the start of opening, cleared at the start of closing).
    static bool IsOpen();
    // Called before the window opens: the controls are bound already, nothing else to do.
    void SetData() {}

    void RefreshSortDes();
    void OnAddClick();
    void OnCloseClick();
    void OnSortClick();

    engine::ui::Button* btnAdd = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnSort = nullptr;
    engine::ui::Text* txtSortDes = nullptr;
    SoldierListView list;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;

private:
    void OnSortTypeChange(const Args&);
    void OnAddSoldierInfoSuccess(const Args&) { list.InitList(nullptr); }
    void OnSoldierInfoExpChange(const Args&) { list.RefreshList(); }
};

}  // namespace game
