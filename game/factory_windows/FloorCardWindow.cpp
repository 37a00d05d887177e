/*
 * Runs a two-stage card pick: a tap in the first stage draws a card, and the second shows it large
 * beside the other candidates until it is claimed. OnPreOpen clears the previous round, then
 * SetData supplies the candidates and the callback. SelectCard moves between the stages and ends
 * in Refresh, which makes the slots ask SetModel for their product models. The slots, cardInfo and
 * the large card share pointers into one candidate list, so they must be reset whenever that list
 * is dealt again. Models are hidden and reused between rounds, and a late-frame pass keeps their
 * anchors on the slots.
 */
#include "game/factory_windows/FloorCardWindow.h"

#include <utility>

#include "engine/core/Enum.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/ObjectPool.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/MineProxy.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(FloorCardWindow);

namespace {

constexpr int kClaimListener = 1;
constexpr int kAdListener = 2;

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (auto* go = o.get()) go->setActive(active);
}

template <class T>
void show(const engine::Ref<T>& part, bool active) {
    if (auto* p = part.get())
        if (auto* o = p->object()) o->setActive(active);
}

// One slot per child of `stage`'s child "cards", in child order.
void buildSlots(engine::SceneObject* stage, CardStepType type, std::vector<std::unique_ptr<FloorCardView>>& out) {
    // A missing stage or "cards" child leaves the list empty after the error is logged, and the
    // loops over the slots then simply do nothing.
    engine::SceneObject* cards = stage ? stage->find("cards") : nullptr;
    if (!cards) {
        engine::logError("error FloorCardWindow.InitCtrl: no cards under " + (stage ? stage->name() : "a stage"));
        return;
    }
    for (size_t i = 0; i < cards->childCount(); ++i)
        out.push_back(std::make_unique<FloorCardView>(cards->child(i), type));
}

}  // namespace

bool FloorCardWindow::IsOpen() { return WindowMgr::Instance().IsOpen(std::string(kTypeName)); }

void FloorCardWindow::InitCtrl() {
    engine::SceneObject* win = object();
    stage1 = win->find("Root/cardStage01");
    stage2 = win->find("Root/cardStage02");
    buildSlots(stage1.get(), CardStepType::Random, view1List);
    buildSlots(stage2.get(), CardStepType::Claim, view2List);
    // The large card is a view of its own outside view2List, so SetStage2 can fill the small slots
    // without touching it.
    selectView = std::make_unique<FloorCardView>(win->find("Root/cardStage02/card"), CardStepType::Claim);
    btnClaim = Util::GetChildControl<engine::ui::Button>(win, "Root/cardStage02/BtnLayout/btnClaim");
    btnAd = Util::GetChildControl<engine::ui::Button>(win, "Root/cardStage02/BtnLayout/btnAds");
    modelCamera = Util::GetChildControl<engine::render::Camera>(win, "ModelCamera");
    // Drawn over this window, not under the whole interface.
    if (auto* camera = modelCamera.get()) camera->overInterface = win;
}

// The step goes back to Random here and not in SetData, so a second SetData on an open window
// keeps the current stage.
void FloorCardWindow::OnPreOpen() {
    hasWatchAD = false;
    chooseCount = 0;
    curStep = CardStepType::Random;
    RecycleGO();
    ResetView();
}

void FloorCardWindow::InitMsg() {
    if (auto* b = btnClaim.get()) b->addListener(this, kClaimListener, [this] { OnClaimClick(); });
    if (auto* b = btnAd.get()) b->addListener(this, kAdListener, [this] { OnAdClick(); });
}

void FloorCardWindow::ClearMsg() {
    if (auto* b = btnClaim.get()) b->removeListener(this, kClaimListener);
    if (auto* b = btnAd.get()) b->removeListener(this, kAdListener);
}

void FloorCardWindow::OnClose() {
    RecycleGO();
    BaseWindow::OnClose();
}

void FloorCardWindow::SetData(FloorCardInfo* info, std::function<void(bool)> callback) {
    // Checked before anything is stored, so a null info leaves the previous cards and callback in
    // place.
    if (!info) {
        engine::logError("error FloorCardWindow.SetData: no card info");
        return;
    }
    callbackAction = std::move(callback);
    cardInfo = info;
    info->CheckCanUseCardID();
    // The candidates were dealt again: cards the slots held point at the old deal.
    ResetView();
    Refresh();
}

void FloorCardWindow::Refresh() {
    // The stages are switched before the slots refresh because a slot requests a model only while
    // it is active. In the other order the newly shown stage would come up without its models.
    show(stage1, curStep == CardStepType::Random);
    show(stage2, curStep == CardStepType::Claim);
    for (auto& v : view1List) v->Refresh();
    for (auto& v : view2List) v->Refresh();
    if (selectView) selectView->Refresh();
    // The button sits inside the second stage, so even when switched on here it is visible only
    // there.
    show(btnAd, cardInfo && cardInfo->CanPickAgain());
}

void FloorCardWindow::SelectCard(FloorCardView* view) {
    // The large card already is the selection, so a tap on it changes nothing and is not counted.
    if (!view || view == selectView.get()) return;
    // Counts taps on the small slots of both stages, including those that return early below. The
    // first draw after opening therefore passes at least 1 to RandomCard.
    ++chooseCount;
    FloorCardData* card = view->floorCardData;
    if (view->type == CardStepType::Claim) {
        if (!card) {
            Refresh();
            return;
        }
        // A face-down card of the second stage cannot be chosen.
        if (!card->open) return;
    } else if (!card) {
        // The draw happens at the tap, so the card does not depend on which face-down slot was
        // touched. The slot remembers it and shows it again if the first stage returns.
        card = cardInfo ? cardInfo->RandomCard(chooseCount) : nullptr;
        if (!card) {
            Refresh();
            return;
        }
        curStep = CardStepType::Claim;
        view->floorCardData = card;
        view->Refresh();
    }
    if (selectView) {
        selectView->floorCardData = card;
        selectView->Refresh();
    }
    // The small slots are filled while the second stage may still be hidden, in which case they
    // request no models yet; the Refresh that follows shows the stage and fetches them.
    SetStage2();
    Refresh();
}

void FloorCardWindow::SetStage2() {
    if (!cardInfo) return;
    const FloorCardData* selected = selectView ? selectView->floorCardData : nullptr;
    size_t j = 0;
    for (auto& candidate : cardInfo->cardList) {
        // Compared by address, so the selected card must point into this same list. With three
        // candidates and the second one selected, slots 0 and 1 receive the first and the third.
        // Candidates beyond the number of slots are not shown.
        if (&candidate == selected) continue;
        if (j >= view2List.size()) break;
        view2List[j]->SetData(&candidate);
        ++j;
    }
}

void FloorCardWindow::OnClaimClick() {
    FloorCardData* card = selectView ? selectView->floorCardData : nullptr;
    if (!card) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // Use comes before the callback, so the callback runs with its effects in place.
    if (cardInfo) cardInfo->Use(*card);
    // The build step may redraw the scene and open other windows; it runs on a copy in case it replaces ours.
    if (auto action = callbackAction) action(hasWatchAD);
    WindowMgr::Instance().CloseWindow<FloorCardWindow>();
}

void FloorCardWindow::OnAdClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // The window may be gone by the time the ad finishes, so the callback holds a Ref and gives up
    // when it is empty, where a captured this would dangle.
    engine::Ref<FloorCardWindow> self(this);
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::FloorCard, [self] {
        FloorCardWindow* win = self.get();
        if (!win) return;
        // Only the step goes back: the slots keep their cards and chooseCount runs on, so the next
        // draw gets a higher number. The flag reaches the build callback on claim.
        win->curStep = CardStepType::Random;
        win->hasWatchAD = true;
        win->Refresh();
    });
}

// Finds a model for the key in three tries: the one already under this slot's anchor, then a known
// one that is not showing, then a new one from the pool. The first try lets repeated refreshes
// keep the same model. One key can own several models, since two slots may need it at once.
// Returns null when the pool has none.
engine::SceneObject* FloorCardWindow::TakeModel(const std::string& key, const FloorCardView* view) {
    if (auto it = modleDic.find(key); it != modleDic.end()) {
        const engine::SceneObject* anchor = view->animalModel.get();
        for (auto& m : it->second)
            if (engine::SceneObject* model = m.get(); model && anchor && model->parent() == anchor) return model;
        // A model shows only while its slot is face up in the visible stage; any other is free to move.
        for (auto& m : it->second)
            if (engine::SceneObject* model = m.get(); model && !model->treeActive()) return model;
    }
    engine::SceneObject* model = ObjectPool::Instance().Get("Product", key, false);
    if (!model) return nullptr;
    // The model stays with the window: it must not restore a falling pose or catch clicks and drops.
    if (auto* proxy = model->get<MineProxy>()) proxy->setEnabled(false);
    if (engine::SceneObject* first = model->child(0))
        for (auto* collider : first->getAll<engine::physics::Collider>()) collider->setEnabled(false);
    engine::layers::setRecursively(model, engine::layers::UI, true);
    modleDic[key].emplace_back(model);
    return model;
}

void FloorCardWindow::SetModel(FloorCardView* view) {
    if (!view || !view->floorCardData || !cardInfo) return;
    const std::string key = engine::enumText(cardInfo->productType) + "_" + std::to_string(view->floorCardData->cardID);
    engine::SceneObject* model = TakeModel(key, view);
    if (!model) return;
    // Every key containing "Mineral3_" shares one placement entry: "Mineral3_4" loads its own
    // model but is placed by "Mineral3_1".
    const std::string posKey = key.find("Mineral3_") != std::string::npos ? "Mineral3_1" : key;
    const auto& table = FactoryViewMgr::Instance().ShowProductDataDic;
    auto entry = table.find(posKey);
    if (entry == table.end()) {
        engine::logError(key + " is Error");
        // Without a placement the model is hidden, yet it stays in modleDic, where a later request
        // for the same key can find it.
        model->setActive(false);
        return;
    }
    engine::Transform* anchor = view->GetPos();
    model->setParent(anchor ? anchor->object() : nullptr, false);
    engine::Transform& t = model->transform();
    // The root is reset to neutral so that the anchor alone decides position and size on screen;
    // the per-product correction from the table goes on the first child instead.
    t.setLocalPosition(glm::vec3(0.0f));
    t.setLocalEuler(glm::vec3(0.0f));
    t.setLocalScale(glm::vec3(1.0f));
    if (engine::SceneObject* first = model->child(0)) {
        engine::Transform& inner = first->transform();
        inner.setLocalPosition(entry->second.Pos);
        inner.setLocalEuler(entry->second.Angle);
        inner.setLocalScale(entry->second.Scale);
    }
    model->setActive(true);
    // Each refresh adds an entry, so a model can be listed more than once; hiding it again in
    // RecycleGO changes nothing.
    productList.emplace_back(model);
}

// Hides the models without giving them back to the pool. They remain in modleDic, and being
// inactive they are what TakeModel's second search picks up in the next round.
void FloorCardWindow::RecycleGO() {
    if (productList.empty()) return;
    for (auto& m : productList)
        if (engine::SceneObject* model = m.get()) model->setActive(false);
    productList.clear();
}

void FloorCardWindow::ResetView() {
    for (auto& v : view1List) v->Reset();
    for (auto& v : view2List) v->Reset();
    if (selectView) selectView->Reset();
}

void FloorCardWindow::onLateFrame(float) { PlaceAnchors(); }

void FloorCardWindow::PlaceAnchors() {
    const engine::render::Camera* camera = modelCamera.get();
    if (!camera) return;
    // Both stages are walked every frame; FollowSlot returns early for an anchor that is not
    // active, so hidden and face-down slots are skipped.
    for (auto& v : view1List) v->FollowSlot(*camera, kModelDepth);
    for (auto& v : view2List) v->FollowSlot(*camera, kModelDepth);
    if (selectView) selectView->FollowSlot(*camera, kModelDepth);
}

}  // namespace game
