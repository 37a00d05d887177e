/*
 * Ties a well's OilInfo to a jar object that is visible only while bound. The fill is pulled, not
 * pushed: after SetData it changes when RefreshProgress is called. The info is a plain pointer,
 * dropped by ClearData.
 */
#include "game/scene/OilView.h"

#include "engine/core/SceneObject.h"
#include "game/economy/OilInfo.h"
#include "game/scene/OilProxy.h"

namespace game {

OilView::OilView(engine::SceneObject* go) : itemGO(go) {
    if (!go) return;
    oilProxy = go->getBelow<OilProxy>(true);
    go->setActive(false);
}

engine::Transform* OilView::Trans() const {
    engine::SceneObject* go = itemGO.get();
    return go ? &go->transform() : nullptr;
}

void OilView::SetData(OilInfo* info) {
    oilInfo = info;
    // The fill is set before the jar appears, so it does not show the previous well's level.
    RefreshProgress();
    if (engine::SceneObject* go = itemGO.get()) go->setActive(true);
}

void OilView::RefreshProgress() {
    OilProxy* proxy = oilProxy.get();
    if (!oilInfo || !proxy) return;
    proxy->SetProgress(oilInfo->GetProgress());
}

void OilView::ClearData() {
    oilInfo = nullptr;
    if (engine::SceneObject* go = itemGO.get()) go->setActive(false);
}

}  // namespace game
