/*
 * Builds the farm scene from a pooled prefab and passes game messages on to its views. Init comes
 * first; when the prefab is not there, farmGO stays empty and Update and ShowFarm do nothing.
 * ShowFarm switches the views together and keeps the state in shown_. Messages about a site find
 * their FarmMineView through the FarmFactoryInfo pointer, and trucks are kept in trunkList for
 * reuse, with curTrunk the one that takes the falling minerals.
 */
#include "game/farm/FarmViewMgr.h"

#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ObjectPool.h"
#include "game/farm/FarmBubbleView.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmCollectView.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmMineView.h"
#include "game/farm/FarmMinerItemView.h"
#include "game/farm/FarmRandomRewardMgr.h"
#include "game/farm/FarmTrunkView.h"
#include "game/farm/FarmUpgradeInfo.h"
#include "game/farm/FarmView.h"
#include "game/ui/FxCoinProxy.h"
#include "game/ui/TopDataWindow.h"

namespace game {

// Defaulted here, where the view classes are complete, because unique_ptr needs the full type to
// delete its object.
FarmViewMgr::FarmViewMgr() = default;
FarmViewMgr::~FarmViewMgr() = default;

namespace {
constexpr std::string_view kSceneFolder = "Farm";
constexpr std::string_view kScenePrefab = "Mine_1";
}  // namespace

// Must name the same prefab that Init takes from the pool, or the early load is of no use to it.
void FarmViewMgr::PrefetchScene() {
    LocalAssetMgr::Instance().Prefetch_Prefab(std::string(kSceneFolder) + "/" + std::string(kScenePrefab));
}

void FarmViewMgr::Init() {
    auto* go = ObjectPool::Instance().Get(kSceneFolder, kScenePrefab, false);
    if (!go) {
        // The pool has logged why; the farm's rules run without a scene.
        return;
    }
    farmGO = go;
    m_farm = std::make_unique<FarmView>(go);
    m_farm->ClearData();
    // Filled before the sites below, which take their mineral model from this list by index.
    if (auto* miners = go->find("MinerRoot"))
        for (size_t i = 0; i < miners->childCount(); ++i) minerList.emplace_back(miners->child(i));
    // Kept hidden as the pattern that CreateCollectView clones.
    trunkModel = go->find("FarmBuild/Engineering vehicle/car");
    if (auto* t = trunkModel.get()) t->setActive(false);
    if (auto* mines = go->find("FarmBuild/Mines")) {
        auto& farm = FarmMgr::Instance();
        for (size_t i = 0; i < mines->childCount(); ++i) {
            // Site ids start at 1 while scene children start at 0: child 0 is site 1 and uses
            // minerList[0].
            const int id = static_cast<int>(i) + 1;
            FarmFactoryInfo* site = farm.GetFarmFactoryInfoFromID(id);
            // A site object past the farm's rows or its mineral models stays empty.
            if (!site || i >= minerList.size()) {
                engine::logError("farm site " + std::to_string(id) + " has no " +
                                 (site ? "mineral model" : "farm row"));
                // A skipped site leaves no gap in mineViews, so a position there is not a site id.
                // GetMineView searches by site for that reason.
                continue;
            }
            mineViews.push_back(std::make_unique<FarmMineView>(mines->child(i), site, minerList[i].get()));
        }
    }
    farmCollectView = std::make_unique<FarmCollectView>(go->find("CollectRoot"));
    moneyEffect = go->find("FX_getCoin2");

    auto* points = ObjectPool::Instance().Get("Farm", "RandomRewardPoints", false);
    auto* bubble = ObjectPool::Instance().Get("Farm", "Farm_Diamond", false);
    // The bubble needs both its reward view and its prefab; otherwise bubble_ stays null, which
    // its users check.
    if (auto* view = FarmRandomRewardMgr::Instance().GetView(RandomRewardType::Diamond); view && bubble)
        bubble_ = std::make_unique<FarmBubbleView>(view, bubble, points);

    // One full round of show and hide before the listeners go on. Each view passes through SetData
    // and ClearData, the farm ends hidden, and a first truck is already cloned if the scene has
    // its model.
    ShowFarm(true);
    ShowFarm(false);
    InitMsg();
}

// These listeners stay on while the farm is hidden, so the sites keep up with state and level
// changes. ClearMsg has to mirror this list.
void FarmViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::ShowFarm, Listener<&FarmViewMgr::OnShowFarm>(this));
    Send::RegisterMsg(SendType::CollectFarmDropView, Listener<&FarmViewMgr::OnCollectFarmDropView>(this));
    Send::RegisterMsg(SendType::AddNewTrunk, Listener<&FarmViewMgr::OnAddNewTrunk>(this));
    Send::RegisterMsg(SendType::FarmFactoryStateChange, Listener<&FarmViewMgr::OnFarmFactoryStateChange>(this));
    Send::RegisterMsg(SendType::RefreshFarmUpgradeLevel, Listener<&FarmViewMgr::OnRefreshFarmUpgradeLevel>(this));
    Send::RegisterMsg(SendType::ShowUpgradeEffect, Listener<&FarmViewMgr::OnShowUpgradeEffect>(this));
}

void FarmViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowFarm, Listener<&FarmViewMgr::OnShowFarm>(this));
    Send::UnregisterMsg(SendType::CollectFarmDropView, Listener<&FarmViewMgr::OnCollectFarmDropView>(this));
    Send::UnregisterMsg(SendType::AddNewTrunk, Listener<&FarmViewMgr::OnAddNewTrunk>(this));
    Send::UnregisterMsg(SendType::FarmFactoryStateChange, Listener<&FarmViewMgr::OnFarmFactoryStateChange>(this));
    Send::UnregisterMsg(SendType::RefreshFarmUpgradeLevel, Listener<&FarmViewMgr::OnRefreshFarmUpgradeLevel>(this));
    Send::UnregisterMsg(SendType::ShowUpgradeEffect, Listener<&FarmViewMgr::OnShowUpgradeEffect>(this));
}

// The sites and the bubble are updated even when the farm is hidden and are told so through
// shown_; FarmView returns early by itself.
void FarmViewMgr::Update() {
    if (!farmGO) return;
    const float dt = engine::Engine::current().clock().delta();
    m_farm->Update(dt);
    auto& chains = FarmChainMgr::Instance();
    for (auto& v : mineViews) v->Update(chains.GetChain(v->Site()), shown_);
    if (bubble_) bubble_->Update(shown_);
}

void FarmViewMgr::ShowFarm(bool show) {
    if (!farmGO) return;
    shown_ = show;
    if (show) {
        m_farm->SetData();
        for (auto& v : mineViews) v->SetData();
        // The truck is made ready but not sent through Show, which CreateCollectTrunk adds for
        // later ones.
        curTrunk = CreateCollectView(true);
        farmCollectView->SetData();
    } else {
        m_farm->ClearData();
        for (auto& v : mineViews) v->ClearData();
        RecycleCollect();
        farmCollectView->ClearData();
    }
    if (bubble_) bubble_->Update(shown_);
}

void FarmViewMgr::OnShowFarm(const Args& args) {
    bool show = false;
    if (!ArgAt(args, 0, show)) return;
    ShowFarm(show);
}

// Takes the first truck not in use and clones the model only when all are busy. Returns null when
// there is no model or scene to clone from, so callers must check.
FarmTrunkView* FarmViewMgr::CreateCollectView(bool isInit) {
    FarmTrunkView* truck = nullptr;
    for (auto& t : trunkList)
        if (!t->IsUse) {
            truck = t.get();
            break;
        }
    if (!truck) {
        auto* model = trunkModel.get();
        if (!model || !model->scene()) return nullptr;
        auto* copy = engine::cloneObject(*model->scene(), *model, model->parent());
        if (!copy) return nullptr;
        // Each truck is held by its own pointer, so curTrunk stays valid when the list grows.
        trunkList.push_back(std::make_unique<FarmTrunkView>(copy));
        truck = trunkList.back().get();
    }
    truck->SetData(isInit);
    return truck;
}

void FarmViewMgr::CreateCollectTrunk(bool isInit) {
    curTrunk = CreateCollectView(isInit);
    if (curTrunk) curTrunk->Show();
}

// The current truck is in trunkList too, so its ClearData runs twice and has to allow that.
// curTrunk becomes null so that no mineral is added to a truck already put away.
void FarmViewMgr::RecycleCollect() {
    if (curTrunk) curTrunk->ClearData();
    curTrunk = nullptr;
    for (auto& t : trunkList) t->ClearData();
}

void FarmViewMgr::OnCollectFarmDropView(const Args& args) {
    FarmMinerItemView* mineral = nullptr;
    if (!ArgAt(args, 0, mineral)) return;
    // The coin effect does not depend on a truck: it plays for a collected mineral even when the
    // checks below turn the mineral away.
    if (auto* fx = moneyEffect.get(); fx && shown_)
        if (auto* ps = fx->get<engine::ParticleSystem>()) ps->play();
    // Only a dropped mineral lands in a truck, and only in one that has arrived.
    if (!mineral || !mineral->IsDropping() || !curTrunk || curTrunk->CollectViewState == FarmTrunkState::Show) return;
    curTrunk->AddMine(mineral);
}

FarmMineView* FarmViewMgr::GetMineView(const FarmFactoryInfo* site) const {
    for (auto& v : mineViews)
        if (v->Site() == site) return v.get();
    return nullptr;
}

void FarmViewMgr::OnFarmFactoryStateChange(const Args& args) {
    FarmFactoryInfo* site = nullptr;
    if (!ArgAt(args, 0, site)) return;
    if (auto* v = GetMineView(site)) v->RefreshState(false);
}

// TryUpgrade sends the site and the track, but only the site is read, as the view redraws its
// levels as a whole.
void FarmViewMgr::OnRefreshFarmUpgradeLevel(const Args& args) {
    FarmFactoryInfo* site = nullptr;
    if (!ArgAt(args, 0, site)) return;
    if (auto* v = GetMineView(site)) {
        v->RefreshLevel(false);
        v->RefreshUI();
    }
}

// The second argument is the FarmUpgradeInfo that CheckUpgradeEffect sends as itself; its Type
// selects the part that shows the effect.
void FarmViewMgr::OnShowUpgradeEffect(const Args& args) {
    FarmFactoryInfo* site = nullptr;
    FarmUpgradeInfo* track = nullptr;
    if (!ArgAt(args, 0, site) || !ArgAt(args, 1, track) || !track) return;
    if (auto* v = GetMineView(site)) v->ShowUpgradeEffect(track->Type);
}

// False until Init has built the scene, since without segments there is nothing to sell.
bool FarmViewMgr::IsCanUnlockConveyor() const { return m_farm && m_farm->IsCanUnlockConveyor(); }

// Turns a place in the farm into a place in the interface: world position to screen through the
// farm camera, then into the top bar's root. It moves the bar's anchor there and returns the
// anchor's position, so each call shifts that shared anchor. Without an object, camera or root the
// anchor's present place is returned, and without an anchor zero.
glm::vec3 FarmViewMgr::FarmToTopTR(engine::SceneObject* tr) const {
    auto* bar = TopDataWindow::Instance();
    auto* anchor = bar ? bar->Pos.get() : nullptr;
    auto* rootRect = bar ? bar->Root.get() : nullptr;
    auto* cam = m_farm ? m_farm->camera() : nullptr;
    if (!anchor) return glm::vec3(0.0f);
    if (tr && cam && rootRect) {
        const glm::vec3 screen = cam->worldToScreen(tr->transform().position());
        anchor->anchoredPosition = rootRect->screenToLocal(glm::vec2(screen));
    }
    return FxCoinProxy::UiWorldOf(anchor->object());
}

}  // namespace game
