#pragma once

#include "engine/ui/Button.h"
#include "game/core/Send.h"
#include "game/raid/SoldierListView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class FloorInfo;

// The guardian choice, from a tap on an empty guard post: the guardian list for that floor, so a cell opens the
// guardian's details with the assign button for it. Sorted by status, the list follows every change of post.
class ChooseSoldierWindow : public BaseWindowWrapper<ChooseSoldierWindow> {
    STRATA_COMPONENT(ChooseSoldierWindow)
public:
    static constexpr const char* kName = "ChooseSoldierWindow";

    // Whether the window is open (set at the start of opening, cleared at the start of closing).
    static bool IsOpen();
    // The floor the window is for; called before the window opens.
    void SetData(FloorInfo* info) { floorInfo = info; }

    void OnAddClick();
    void OnCloseClick();

    engine::ui::Button* btnAdd = nullptr;
    engine::ui::Button* btnClose = nullptr;
    FloorInfo* floorInfo = nullptr;
    SoldierListView list;
    // Set and never read.
    float UPY = 340.0f;
    float DownY = 0.0f;
    engine::SceneObject* FloorRT = nullptr;
    engine::SceneObject* SoldierRT = nullptr;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;

private:
    void OnRebuild(const Args&) { list.InitList(floorInfo); }
    void OnFloorInfoSoldierChange(const Args&);
    void OnSoldierInfoExpChange(const Args&) { list.RefreshList(); }
};

}  // namespace game
