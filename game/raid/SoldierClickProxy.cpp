#include "game/raid/SoldierClickProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_COMPONENT(SoldierClickProxy);

void SoldierClickProxy::onCreate() { btnGO = object()->find("Guard"); }

void SoldierClickProxy::onColliderClick() {
    if (ClickEvent) ClickEvent(shown_);
}

void SoldierClickProxy::ShowSoldier(SoldierInfo* soldierInfo) {
    if (!soldierInfo) return;
    shown_ = soldierInfo;
    if (btnGO) Util::SetExpandActive(btnGO, false);
}

void SoldierClickProxy::HideSoldier() {
    shown_ = nullptr;
    if (btnGO) Util::SetExpandActive(btnGO, true);
}

}  // namespace game
