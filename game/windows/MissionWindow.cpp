/*
 * Keeps a growing set of MissionViews matched by index to the slots of MissionMgr. Opening the
 * window and progress messages lead to RefreshList. A completed mission sets inAnim, which holds
 * back rebuilding and the close button until the sliding row calls CheckAnim, and that clears the
 * flag and rebuilds.
 */
#include "game/windows/MissionWindow.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/MissionMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(MissionWindow);

void MissionWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnClose");
    missionPrefab = object()->find("Root/BG/missions/mission");
    // Serves only as the source for clones; SetData switches the copies on.
    Util::SetExpandActive(missionPrefab, false);
}

void MissionWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    Send::RegisterMsg(SendType::MissionValueChange, Listener<&MissionWindow::OnMissionValueChange>(this));
    Send::RegisterMsg(SendType::MissionComplete, Listener<&MissionWindow::OnMissionComplete>(this));
}

void MissionWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    Send::UnregisterMsg(SendType::MissionValueChange, Listener<&MissionWindow::OnMissionValueChange>(this));
    Send::UnregisterMsg(SendType::MissionComplete, Listener<&MissionWindow::OnMissionComplete>(this));
}

void MissionWindow::RefreshList() {
    if (inAnim || !missionPrefab) return;
    const auto& slots = MissionMgr::Instance().CurMissionList();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Rows are cloned only when there are too few: with 3 slots and 2 views, one is added at i
        // = 2.
        if (i >= viewList.size()) {
            engine::SceneObject* parent = missionPrefab->parent();
            engine::SceneObject* row = engine::cloneObject(engine::Engine::current().scene(), *missionPrefab, parent);
            // Ending here skips the hiding loop below, but no row is left over in this case, as i
            // has reached the end of viewList.
            if (!row) return;
            viewList.push_back(std::make_unique<MissionView>(row));
        }
        // The view keeps a plain pointer to the mission, so a slot that gets a new one needs
        // another SetData.
        viewList[i]->SetData(slots[i].get());
    }
    // With 3 slots and 5 views, rows 3 and 4 are hidden and kept for later use.
    for (size_t i = slots.size(); i < viewList.size(); ++i) viewList[i]->ClearData();
}

void MissionWindow::CheckAnim() {
    inAnim = false;
    RefreshList();
}

void MissionWindow::OnMissionComplete(const Args& args) {
    int index = 0;
    if (!ArgAt(args, 0, index)) return;
    // Set before the rows are asked, so a progress message cannot rebuild the list under a slide.
    inAnim = true;
    bool sliding = false;
    // CheckComplete stands first in the expression so that it is called on each row; the other way
    // round, the first hit would skip the rest.
    for (auto& view : viewList) sliding = view->CheckComplete(index) || sliding;
    // No row shows that slot: nothing slides, and nothing would end the animation.
    if (!sliding) CheckAnim();
}

void MissionWindow::OnPreOpen() {
    // A slide cut short by a close from outside the window has ended while it was hidden.
    inAnim = false;
    for (auto& view : viewList) inAnim = inAnim || view->tweener.active();
    RefreshList();
}

void MissionWindow::OnCloseClick() {
    if (inAnim) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<MissionWindow>();
}

}  // namespace game
