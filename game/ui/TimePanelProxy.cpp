/*
 * Manages a panel of bonus timer rows, showing or hiding each row when its bus message arrives and
 * sizing the panel to the rows shown. The constructor builds the rows hidden; SetData then starts
 * listening and shows the panel, and ClearData undoes both. Update must be called regularly, as it
 * gathers frame time and rewrites the rows' times at intervals.
 */
#include "game/ui/TimePanelProxy.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Util.h"

namespace game {

TimePanelProxy::TimePanelProxy(engine::SceneObject* go) : itemGO_(go) {
    if (!go) {
        engine::logError("TimePanelProxy: no panel object");
        return;
    }
    trans_ = &go->transform();
    rectTr = go->get<engine::ui::RectTransform>();
    gridLayout = go->get<engine::ui::GridLayoutGroup>();
    const std::pair<const char*, FlyRewardType> rows[] = {{"AutoCollect", FlyRewardType::AutoCollect},
                                                          {"Boost", FlyRewardType::Boost}};
    for (auto& [name, type] : rows) {
        auto view = std::make_unique<TimeProgressView>(go->find(name), type);
        // Matches the view's own initial hidden state, so RefreshHeight counts no row until a
        // message shows one.
        Util::SetExpandActive(view->ItemGO(), false);
        viewList.push_back(std::move(view));
    }
    Util::SetExpandActive(go, false);
}

// The registered listeners hold this pointer, so they have to leave the bus before the object
// goes.
TimePanelProxy::~TimePanelProxy() { Listen(false); }

void TimePanelProxy::Listen(bool on) {
    // Makes repeated SetData or ClearData calls harmless: each message is registered and
    // unregistered once per change of state.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        Send::RegisterMsg(SendType::AutoCollectOpen, Listener<&TimePanelProxy::AutoCollectOpen>(this));
        Send::RegisterMsg(SendType::SpeedBoostOpen, Listener<&TimePanelProxy::SpeedBoostOpen>(this));
    } else {
        Send::UnregisterMsg(SendType::AutoCollectOpen, Listener<&TimePanelProxy::AutoCollectOpen>(this));
        Send::UnregisterMsg(SendType::SpeedBoostOpen, Listener<&TimePanelProxy::SpeedBoostOpen>(this));
    }
}

void TimePanelProxy::SetData() {
    // On the first call activeCount is -1, so even a count of 0 differs and the height is set
    // before the panel appears.
    RefreshHeight();
    Listen(true);
    Util::SetExpandActive(itemGO_, true);
}

void TimePanelProxy::ClearData() {
    Listen(false);
    Util::SetExpandActive(itemGO_, false);
}

void TimePanelProxy::Update() {
    if (!itemGO_ || !itemGO_->treeActive()) return;
    curTime += engine::Engine::current().clock().delta();
    if (curTime < refreshTime) return;
    // Reset to zero, so the overshoot is dropped: 0.98 plus a 0.05 frame triggers at 1.03 and
    // counting restarts from 0. Hidden rows are refreshed too.
    curTime = 0.0f;
    for (auto& view : viewList) view->Refresh();
}

TimeProgressView* TimePanelProxy::GetTimerView(FlyRewardType type) const {
    for (auto& view : viewList)
        if (view->FLyType() == type) return view.get();
    return nullptr;
}

void TimePanelProxy::AutoCollectOpen(const Args& args) {
    bool open = false;
    // A message without a bool as its first argument changes neither the row nor the height.
    if (!ArgAt(args, 0, open)) return;
    if (auto* view = GetTimerView(FlyRewardType::AutoCollect)) view->Show(open);
    RefreshHeight();
}

void TimePanelProxy::SpeedBoostOpen(const Args& args) {
    bool open = false;
    if (!ArgAt(args, 0, open)) return;
    if (auto* view = GetTimerView(FlyRewardType::Boost)) view->Show(open);
    RefreshHeight();
}

void TimePanelProxy::RefreshHeight() {
    int count = 0;
    for (auto& view : viewList) count += view->IsShow() ? 1 : 0;
    // Skips the resize while the number of rows is unchanged, even if different rows are showing.
    if (count == activeCount) return;
    activeCount = count;
    // Each row counts its cell plus one spacing, the last row included: 2 rows of 60 with spacing
    // 10 give 140.
    if (rectTr && gridLayout)
        rectTr->setHeight(static_cast<float>(count) * (gridLayout->cellSize.y + gridLayout->spacing.y));
}

}  // namespace game
