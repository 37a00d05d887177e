/*
 * Shows nine chests and the keys left to open them, while the counts themselves live in
 * SoldierMgr. A tapped chest sends its request over the message bus, and the OpenChest message
 * that comes back carries the chest's index and reward, which OnOpenChest passes to the matching
 * view. RefreshKey redraws the keys and buttons from SoldierMgr on opening, after each valid
 * OpenChest and on RefreshRewardChest, so this window keeps no key count of its own.
 */
#include "game/raid/RewardSoldierWindow.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/RaidWindowUtil.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/raid/SoldiersWindow.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(RewardSoldierWindow);

using raid_ui::objectOf;

namespace {
constexpr int kCloseListener = 1;
constexpr int kAdListener = 2;
constexpr int kCollectListener = 3;
}  // namespace

bool RewardSoldierWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void RewardSoldierWindow::InitCtrl() {
    engine::SceneObject* go = object();
    chestTemplate = go->find("BG/chest/Item");
    Util::SetExpandActive(chestTemplate, false);
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "BG/btnClose");
    btnAdKey = Util::GetChildControl<engine::ui::Button>(go, "BG/btnAD");
    btnCollect = Util::GetChildControl<engine::ui::Button>(go, "BG/btnCollect");
    imgBest = Util::GetChildControl<engine::ui::Image>(go, "BG/imgBest");
    keyRoot = go->find("BG/last");
    // The children are kept in their scene order, which is the order in which RefreshKey lights
    // them.
    if (keyRoot)
        for (size_t i = 0; i < keyRoot->childCount(); ++i) keyList.push_back(keyRoot->child(i));
}

void RewardSoldierWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCollectClick(); });
    if (btnAdKey) btnAdKey->addListener(this, kAdListener, [this] { OnAdClick(); });
    if (btnCollect) btnCollect->addListener(this, kCollectListener, [this] { OnCollectClick(); });
    Send::RegisterMsg(SendType::OpenChest, Listener<&RewardSoldierWindow::OnOpenChest>(this));
    Send::RegisterMsg(SendType::RefreshRewardChest, Listener<&RewardSoldierWindow::OnRefreshRewardChest>(this));
}

void RewardSoldierWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnAdKey) btnAdKey->removeListener(this, kAdListener);
    if (btnCollect) btnCollect->removeListener(this, kCollectListener);
    Send::UnregisterMsg(SendType::OpenChest, Listener<&RewardSoldierWindow::OnOpenChest>(this));
    Send::UnregisterMsg(SendType::RefreshRewardChest, Listener<&RewardSoldierWindow::OnRefreshRewardChest>(this));
}

void RewardSoldierWindow::OnPreOpen() {
    const ChestReward& best = SoldierMgr::Instance().BestReward;
    if (best.soldierInfo) Util::SetSprite(imgBest, best.soldierInfo->GetIconName(), "UI");
    // Clearing comes before SetData because it also stops a coin effect still pending from the
    // last opening, which SetData does not do. It hides the chests too, and SetData shows them
    // again.
    for (auto& chest : itemProxyList) chest->ClearData();
    for (int i = 0; i < kChestCount; ++i) {
        if (static_cast<size_t>(i) >= itemProxyList.size()) {
            if (!chestTemplate) break;
            engine::SceneObject* go =
                engine::cloneObject(engine::Engine::current().scene(), *chestTemplate, chestTemplate->parent());
            if (!go) break;
            itemProxyList.push_back(std::make_unique<RewardSoliderView>(go));
        }
        itemProxyList[static_cast<size_t>(i)]->SetData(i);
    }
    RefreshKey();
}

void RewardSoldierWindow::RefreshKey() {
    const auto& roster = SoldierMgr::Instance();
    const int keys = roster.m_keyCount;
    // More than 8 opened means all nine are done. This is tested before the key count, since nine
    // opened with 0 keys would otherwise fall into the next branch and offer an ad for keys with
    // no chest left.
    if (roster.m_openCount > 8) {
        Util::SetExpandActive(keyRoot, false);
        Util::SetExpandActive(objectOf(btnCollect), true);
        Util::SetExpandActive(objectOf(btnClose), true);
        Util::SetExpandActive(objectOf(btnAdKey), false);
    } else if (keys <= 0) {
        Util::SetExpandActive(keyRoot, false);
        Util::SetExpandActive(objectOf(btnCollect), true);
        Util::SetExpandActive(objectOf(btnAdKey), true);
        Util::SetExpandActive(objectOf(btnClose), true);
    } else {
        Util::SetExpandActive(keyRoot, true);
        // With 2 keys, the icons at 0 and 1 are shown and the later ones hidden; more keys than
        // icons simply shows them all.
        for (size_t i = 0; i < keyList.size(); ++i) Util::SetExpandActive(keyList[i], static_cast<int>(i) < keys);
        Util::SetExpandActive(objectOf(btnCollect), false);
        Util::SetExpandActive(objectOf(btnAdKey), false);
        Util::SetExpandActive(objectOf(btnClose), false);
    }
}

void RewardSoldierWindow::OnOpenChest(const Args& args) {
    int index = 0;
    ChestReward* reward = nullptr;
    // A message without an index or with a null reward is dropped before anything is redrawn.
    if (!ArgAt(args, 0, index) || !ArgAt(args, 1, reward) || !reward) return;
    RefreshKey();
    for (auto& chest : itemProxyList)
        if (chest->Index == index) chest->OpenChest(*reward);
}

void RewardSoldierWindow::OnAdClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The callback captures nothing of the window, so it may run after the window is gone. It only
    // asks for the keys; the display follows when RefreshRewardChest arrives.
    ads->ShowRewardAD(ZarnGames::AdType::add_chest_key, [] { Send::SendMsg(SendType::TryRewardKey); });
}

void RewardSoldierWindow::OnCollectClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto& windows = WindowMgr::Instance();
    windows.CloseWindow<RewardSoldierWindow>();
    windows.OpenWindow<SoldiersWindow>();
    if (auto* list = SoldiersWindow::Instance()) list->SetData();
}

}  // namespace game
