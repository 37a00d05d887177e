#include "game/factory_windows/UpgradePanelProxy.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/CoDelegator.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/UpgradeMgr.h"
#include "game/factory_windows/UpgradeView.h"
#include "game/factory_windows/UpgradeWindow.h"
#include "game/ui/RecyclingList.h"

namespace game {

namespace {

// Rows are positioned by the layout phase, so the scroll to the top waits for the next frame. The content
// hangs from the top of its view, so position 0 is the top; unlike a scroll fraction, it is also reached
// while the opening animation still has the window scaled down to nothing.
engine::Routine ScrollToTopNextFrame(engine::Ref<engine::ui::ScrollRect> sr) {
    co_await engine::wait::frame();
    if (auto* s = sr.get()) s->setContentPosition({s->contentPosition().x, 0.0f});
}

}  // namespace

UpgradePanelProxy::UpgradePanelProxy(engine::SceneObject* go, UpgradeType type, engine::ui::Button* titleBtn)
    : ItemGO(go), upgradeType(type), btnTitle(titleBtn) {
    if (!go) {
        engine::logError("error UpgradePanelProxy: no panel object");
        return;
    }
    Trans = &go->transform();
    viewPrefab = go->find("panel/upgrades/upgrade");
    Util::SetExpandActive(viewPrefab, false);
    if (auto* panel = go->find("panel")) {
        SR = panel->get<engine::ui::ScrollRect>();
        circularScroll = Util::AddMissingComponent<RecyclingList>(panel);
    }
    listRef_ = circularScroll;
    titleRef_ = btnTitle;
    if (circularScroll) {
        if (!circularScroll->rowTemplate.get()) circularScroll->rowTemplate = viewPrefab;
        circularScroll->onCell([this](engine::SceneObject* cell, int id) { ScrollCallBack(cell, id); });
    }
}

UpgradePanelProxy::~UpgradePanelProxy() {
    // The list must not call back into a proxy that is gone.
    if (auto* l = listRef_.get()) l->onCell(nullptr);
    if (auto* b = titleRef_.get()) b->removeListener(this, kTitleListener);
}

void UpgradePanelProxy::SetData() {
    infoList = UpgradeMgr::Instance().GetTypeList(upgradeType);
    if (circularScroll) {
        circularScroll->setCount(static_cast<int>(infoList.size()));
        circularScroll->refresh();
    }
    if (btnTitle) {
        // An opening whose last closing was cut short never removed it.
        btnTitle->removeListener(this, kTitleListener);
        btnTitle->addListener(this, kTitleListener, [this] { OnTitleClick(); });
    }
    CoDelegator::Coroutine(ScrollToTopNextFrame(engine::Ref<engine::ui::ScrollRect>(SR)));
}

void UpgradePanelProxy::ClearData() {
    if (btnTitle) btnTitle->removeListener(this, kTitleListener);
}

void UpgradePanelProxy::Show(UpgradeType current) { Util::SetExpandActive(ItemGO, upgradeType == current); }

void UpgradePanelProxy::OnTitleClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (auto* win = UpgradeWindow::Instance()) win->ChangeUpgradeType(upgradeType);
}

void UpgradePanelProxy::RefreshList() {
    if (circularScroll) circularScroll->refresh();
}

void UpgradePanelProxy::ScrollCallBack(engine::SceneObject* cell, int ID) {
    auto* view = Util::AddMissingComponent<UpgradeView>(cell);
    if (!view) return;
    UpgradeInfo* info = nullptr;
    if (ID >= 1 && ID <= static_cast<int>(infoList.size()))
        info = infoList[static_cast<size_t>(ID - 1)];
    else
        engine::logError("error UpgradePanelProxy.ScrollCallBack: row " + std::to_string(ID) + " of " +
                         std::to_string(infoList.size()));
    view->SetData(cell, info);
}

}  // namespace game
