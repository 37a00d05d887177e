/*
 * Shows offered tips as buttons in a grid panel and fits the panel's height to them. While
 * listening, each ShowTip message takes a hidden view from viewList, or clones the template when
 * none is hidden, fills it and then resizes the panel. Views are reused and not removed, so the
 * list grows only when more buttons are needed at once than before.
 */
#include "game/ui/TipPanelProxy.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Util.h"
#include "game/progression/TipInfo.h"

namespace game {

TipPanelProxy::TipPanelProxy(engine::SceneObject* go) : itemGO_(go) {
    if (!go) {
        engine::logError("TipPanelProxy: no panel object");
        return;
    }
    rectTr = go->get<engine::ui::RectTransform>();
    gridLayout = go->get<engine::ui::GridLayoutGroup>();
    prefabView = go->find("tip");
    Util::SetExpandActive(prefabView, false);
}

TipPanelProxy::~TipPanelProxy() { Listen(false); }

void TipPanelProxy::Listen(bool on) {
    // Makes repeated calls harmless: a second SetData does not register twice, and the destructor
    // after ClearData does nothing.
    if (on == listening_) return;
    listening_ = on;
    if (on)
        Send::RegisterMsg(SendType::ShowTip, Listener<&TipPanelProxy::ShowTip>(this));
    else
        Send::UnregisterMsg(SendType::ShowTip, Listener<&TipPanelProxy::ShowTip>(this));
}

void TipPanelProxy::SetData() {
    RefreshHeight();
    Listen(true);
}

void TipPanelProxy::ClearData() { Listen(false); }

void TipPanelProxy::ShowTip(const Args& args) {
    TipInfo* tip = nullptr;
    if (!ArgAt(args, 0, tip)) return;
    if (TipBtnView* view = GetTipView()) view->Show(tip);
    RefreshHeight();
}

TipBtnView* TipPanelProxy::GetTipView() {
    TipBtnView* free = nullptr;
    // There is no break, so the last hidden view wins: with views 0 and 2 hidden, view 2 is
    // returned.
    for (auto& view : viewList)
        if (!view->isShow) free = view.get();
    if (free) return free;
    if (!prefabView) return nullptr;
    engine::SceneObject* copy =
        engine::cloneObject(engine::Engine::current().scene(), *prefabView, prefabView->parent());
    if (!copy) return nullptr;
    viewList.push_back(std::make_unique<TipBtnView>(this, copy));
    return viewList.back().get();
}

void TipPanelProxy::RefreshHeight() {
    int count = 0;
    for (auto& view : viewList) count += view->isShow ? 1 : 0;
    if (count == activeCount) return;
    activeCount = count;
    // Three buttons with a cell height of 100 and a spacing of 10 give 330, as spacing is counted
    // after the last one too.
    if (rectTr && gridLayout)
        rectTr->setHeight(static_cast<float>(count) * (gridLayout->cellSize.y + gridLayout->spacing.y));
}

}  // namespace game
