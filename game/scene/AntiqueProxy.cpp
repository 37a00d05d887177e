/*
 * Handles a tap on an antique marker by opening the dig window with a price, hiding the marker and
 * sending messages about it. Enabling resets the scale and hint and starts listening for
 * HideAntiqueTeach, and disabling stops listening.
 */
#include "game/scene/AntiqueProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/AntiqueWindow.h"
#include "game/services/SDKBundle.h"
#include "game/ui/WindowMgr.h"

namespace game {

void AntiqueProxy::onCreate() { teachGO = object()->find("imgTeach"); }

void AntiqueProxy::onEnable() {
    object()->transform().setLocalScale(glm::vec3(1.0f));
    if (auto* t = teachGO.get()) t->setActive(AntiqueMgr::Instance().AntiqueTeach());
    Send::RegisterMsg(SendType::HideAntiqueTeach, Listener<&AntiqueProxy::OnHideTeach>(this));
}

void AntiqueProxy::onDisable() {
    Send::UnregisterMsg(SendType::HideAntiqueTeach, Listener<&AntiqueProxy::OnHideTeach>(this));
}

void AntiqueProxy::OnHideTeach(const Args&) { SetLine(); }

void AntiqueProxy::SetLine() {
    if (auto* t = teachGO.get()) t->setActive(false);
}

double AntiqueProxy::OpenDig() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ZarnGames::SDKBundle::TrackCustomEvent("archeology", {std::string("click")});
    // With an income of 100 per second and a roll of 20, the price is 100 * 20 * 3 = 6000. It is
    // rolled once, so the window and the caller get the same figure.
    double gold = FactoryMgr::Instance().FactorysPerSecondIncome * ToolMgr::Instance().Range(10, 30) * 3;
    WindowMgr::Instance().OpenWindow<AntiqueWindow>();
    if (auto* win = AntiqueWindow::Instance()) win->SetData(gold);
    return gold;
}

void AntiqueProxy::onColliderClick() {
    OpenDig();
    engine::SceneObject* marker = object();
    // The marker is already inactive when the two messages below go out.
    marker->setActive(false);
    Send::SendMsg(SendType::CheckAntiqueTeach);
    Send::SendMsg(SendType::ClearAntiqueView, MakeArgs(marker));
}

STRATA_REGISTER_COMPONENT(AntiqueProxy);

}  // namespace game
