/*
 * Draws the current world's factories as a row of ticked or unticked points and lets the player
 * move on when all are done. RefreshPoint runs before each opening and on the RefreshNewWorld
 * message; it rebuilds the row, the text, the two counts and the button's cover. EnterLocked reads
 * that cover, or the counts without one, so the enter button is judged by the last refresh.
 */
#include "game/factory_windows/NewWorldWindow.h"

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(NewWorldWindow);

namespace {
constexpr int kEnterListener = 1;
constexpr int kCloseListener = 2;
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// NewWorldPoint

NewWorldPoint::NewWorldPoint(engine::SceneObject* go) : itemGO_(go) {
    imgYes = Util::GetChildControl<engine::ui::Image>(go, "yes");
}

void NewWorldPoint::Show(bool achieve) {
    // The tick is set before the point is switched on, so a reused point does not appear with its
    // old tick.
    if (imgYes) Util::SetExpandActive(imgYes->object(), achieve);
    Util::SetExpandActive(itemGO_, true);
}

void NewWorldPoint::Clear() { Util::SetExpandActive(itemGO_, false); }

// ---------------------------------------------------------------------------------------------------------------
// NewWorldWindow

void NewWorldWindow::InitCtrl() {
    engine::SceneObject* go = object();
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/TopBG/Text");
    btnEnter = Util::GetChildControl<engine::ui::Button>(go, "Root/TopBG/btnEnter");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/TopBG/btnClose");
    imgUnActive = Util::GetChildControl<engine::ui::Image>(go, "Root/TopBG/btnEnter/unactive");
    pointPrefab = go->find("Root/TopBG/point/pointBg");
    // The template itself is not part of pointList; it stays hidden and serves as the source of
    // the clones.
    if (pointPrefab) pointPrefab->setActive(false);
}

void NewWorldWindow::OnPreOpen() { RefreshPoint(); }

void NewWorldWindow::InitMsg() {
    Send::RegisterMsg(SendType::RefreshNewWorld, Listener<&NewWorldWindow::OnRefreshNewWorld>(this));
    if (btnEnter) btnEnter->addListener(this, kEnterListener, [this] { OnEnterClick(); });
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
}

void NewWorldWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::RefreshNewWorld, Listener<&NewWorldWindow::OnRefreshNewWorld>(this));
    if (btnEnter) btnEnter->removeListener(this, kEnterListener);
    if (btnClose) btnClose->removeListener(this, kCloseListener);
}

// Makes at most one point per call, so indices have to be asked for in rising order, as
// RefreshPoint does. The pointer is good until the next call that adds a point, since the vector
// may then move its elements.
NewWorldPoint* NewWorldWindow::PointAt(size_t index) {
    if (index < pointList.size()) return &pointList[index];
    if (!pointPrefab) return nullptr;
    engine::SceneObject* copy = engine::cloneObject(*pointPrefab->scene(), *pointPrefab, pointPrefab->parent());
    if (!copy) return nullptr;
    pointList.emplace_back(copy);
    return &pointList.back();
}

void NewWorldWindow::RefreshPoint() {
    auto& fm = FactoryMgr::Instance();
    const int n = fm.GetPointCount();
    int done = 0;
    // Offsets are counted from the middle of the row: four points stand at x = -144, -48, 48 and
    // 144, and a single one at 0.
    for (int i = 0; i < n; ++i) {
        NewWorldPoint* point = PointAt(static_cast<size_t>(i));
        // Stopping early leaves done below n, so the cover stays on and the world cannot be left.
        if (!point) break;
        const bool complete = fm.IsFactoryInfoComplete(i);
        point->Show(complete);
        if (complete) ++done;
        // The row of points stays centred on the template's place whatever the world's factory count.
        if (auto* rt = point->ItemGO()->get<engine::ui::RectTransform>())
            rt->anchoredPosition.x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * kPointStep;
    }
    // Points left from a world with more factories are hidden but kept for reuse. A negative count
    // is taken as 0 before the cast, which would otherwise give a huge index.
    for (size_t i = static_cast<size_t>(n > 0 ? n : 0); i < pointList.size(); ++i) pointList[i].Clear();

    if (txtDesc)
        txtDesc->text = RefLanguage::GetValueParam("COMPLETE {0} MINES", {static_cast<int64_t>(n)}) + "\n" +
                        RefLanguage::GetValue("TO ENTER") + "\n" + RefLanguage::GetValue("NEW MINE!");
    pointCount_ = n;
    doneCount_ = done;
    if (imgUnActive) Util::SetExpandActive(imgUnActive->object(), done < n);
}

bool NewWorldWindow::EnterLocked() const {
    // The cover is what the player sees; a template without it still never lets an unfinished world be left.
    return imgUnActive ? imgUnActive->object()->selfActive() : doneCount_ < pointCount_;
}

// A click on the locked button does nothing at all, not even a sound.
void NewWorldWindow::OnEnterClick() {
    if (EnterLocked()) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<NewWorldWindow>();
    Send::SendMsg(SendType::HidePortal);
    // The world changes before NewWorld is sent, so the message announces a switch already made;
    // the portal is told to hide before either.
    FactoryMgr::Instance().EnterNextWorld();
    Send::SendMsg(SendType::NewWorld);
}

// Leaves the portal the same way as entering does, but with the world unchanged.
void NewWorldWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<NewWorldWindow>();
    Send::SendMsg(SendType::HidePortal);
}

}  // namespace game
