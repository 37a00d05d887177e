/*
 * Builds the upgrade rows for a farm site and keeps them for the next one. InitCtrl finds the
 * parts and the table entry of each track; SetData, called after opening, clones a row the first
 * time a track is needed and afterwards only points it at the new site's track. A level bought
 * anywhere arrives as RefreshFarmUpgradeLevel and redraws the rows. On closing, the rows drop
 * their tracks and FarmMgr is told, which makes each site check its held-back effects.
 */
#include "game/farm/FarmFactoryWindow.h"

#include "engine/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/config/RefFarmUpgrade.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/farm/FarmFactoryInfo.h"

namespace game {

STRATA_REGISTER_WINDOW(FarmFactoryWindow);

void FarmFactoryWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    upgradeRoot = go->find("Root/upgradeRoot");
    itemPrefab = go->find("Root/upgradeRoot/item");
    // The template sits under the same root as its copies, so it has to be hidden or it would show
    // as an extra row.
    if (itemPrefab) itemPrefab->setActive(false);
    // One row of the table per track; a later row of the same track stands in for an earlier one.
    for (auto [id, row] : RefFarmUpgrade::cacheMap()) refDataDic[row.FactoryUpgradeType] = &row;
}

void FarmFactoryWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnBtnCloseClick(); });
    Send::RegisterMsg(SendType::RefreshFarmUpgradeLevel, Listener<&FarmFactoryWindow::OnRefreshUpgradeLevel>(this));
}

void FarmFactoryWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    Send::UnregisterMsg(SendType::RefreshFarmUpgradeLevel, Listener<&FarmFactoryWindow::OnRefreshUpgradeLevel>(this));
}

FarmFactoryItemView* FarmFactoryWindow::ItemView(FactoryUpgradeType type) const {
    // A plain search over the pairs is enough for a few tracks, and the vector keeps the order of
    // creation, which a map would lose.
    for (const auto& [t, view] : itemViewDic)
        if (t == type) return view.get();
    return nullptr;
}

void FarmFactoryWindow::SetData(FarmFactoryInfo& site) {
    // This order decides the order in which new rows are made under the root.
    for (FactoryUpgradeType type : {FactoryUpgradeType::Drill, FactoryUpgradeType::Factory, FactoryUpgradeType::Car}) {
        FarmUpgradeInfo* track = site.GetUpgradeInfo(type);
        if (!track) continue;
        FarmFactoryItemView* view = ItemView(type);
        if (!view) {
            auto ref = refDataDic.find(type);
            if (ref == refDataDic.end() || !ref->second) {
                engine::logError("refDataDic Error " + std::string(engine::enumName(type)));
                // A track without a table entry is logged and skipped, and the other rows are
                // still filled.
                continue;
            }
            if (!itemPrefab || !upgradeRoot) continue;
            engine::SceneObject* row = engine::cloneObject(engine::Engine::current().scene(), *itemPrefab, upgradeRoot);
            if (!row) continue;
            itemViewDic.emplace_back(type, std::make_unique<FarmFactoryItemView>(row, ref->second));
            view = itemViewDic.back().second.get();
        }
        // Runs for new and reused rows alike; it sets the track, redraws and switches the row on.
        view->SetData(track);
    }
}

void FarmFactoryWindow::OnRefreshUpgradeLevel(const Args&) {
    for (auto& [type, view] : itemViewDic) view->Refresh();
}

void FarmFactoryWindow::OnBtnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<FarmFactoryWindow>();
}

void FarmFactoryWindow::OnClose() {
    BaseWindow::OnClose();
    // The rows are hidden and emptied but not destroyed, so the next SetData finds them through
    // ItemView.
    for (auto& [type, view] : itemViewDic) view->ClearData();
    // The farm plays the level-up effects of the tracks bought while the window was open.
    Send::SendMsg(SendType::FarmFactoryWinClose, NoArgs());
}

}  // namespace game
