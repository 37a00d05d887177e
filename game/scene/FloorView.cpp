/*
 * Shows one floor in the scene and keeps its model, panel, products, oil well and gain pop-ups in
 * step with the floor's data. The constructor finds the model's parts and hooks the guard button
 * and the visibility callbacks; SetData binds a floor and runs the refresh methods, and ClearData
 * puts the view away for another binding. Products and pop-ups move between a list in use and a
 * waiting list, so they are reused before the object pool is asked for more. The panel reads the
 * floor and well from this view, so both must be set before it is bound.
 */
#include "game/scene/FloorView.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/config/RefFloor.h"
#include "game/core/ObjectPool.h"
#include "game/core/ParticleMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilInfo.h"
#include "game/economy/OilMgr.h"
#include "game/economy/ProductInfo.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldierClickProxy.h"
#include "game/raid/SoldierDataWindow.h"
#include "game/scene/FloorUI.h"
#include "game/scene/FlyResetProxy.h"
#include "game/scene/FxEarnProxy.h"
#include "game/scene/ProductView.h"
#include "game/scene/VisibleProxy.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {
// Height of the floor with index 0; lower floors are measured down from it.
constexpr float kTopFloorY = 7.39f;
// The extra gap below the fifth floor from the top.
constexpr float kLowerGap = 0.605f;
// Replaces the floor's own conveyor multiplier during a boost; the two are not multiplied.
constexpr float kBoostBeltSpeed = 3.0f;
constexpr float kJarTweenTime = 0.35f;
constexpr float kFlyResetSize = 0.225f;
// Gain pop-ups appear right of their anchor, a little scattered so that quick gains do not stack exactly.
constexpr float kEarnOffsetX = 0.22f;
constexpr float kEarnScatter = 0.04f;

engine::SceneObject* childOf(engine::SceneObject* go, std::string_view path) { return go ? go->find(path) : nullptr; }

template <class T>
T* componentAt(engine::SceneObject* go, std::string_view path) {
    auto* child = childOf(go, path);
    return child ? child->get<T>() : nullptr;
}

void show(engine::SceneObject* go, bool on) {
    if (go) Util::SetExpandActive(go, on);
}

// Keeps the waiting and showing lists free of duplicates. A view listed twice as waiting would be
// handed to two products at once.
template <class T>
void addOnce(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void removeAll(std::vector<T>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// Integer division makes the steps. Up to LAST_STEP a new step starts at each multiple of
// STEP_MUL, so levels below STEP_MUL give 1. Above it a step lasts ten levels: LAST_STEP + 9 gives
// 9 / 10 + 4 = 4, and LAST_STEP + 10 gives 5.
int FloorView::GetStepNumber(int level) {
    return level <= game::FloorInfo::LAST_STEP ? level / game::FloorInfo::STEP_MUL + 1
                                               : (level - game::FloorInfo::LAST_STEP) / 10 + 4;
}

// With a distance of 1.5, index 4 lies at 7.39 - 6.0 = 1.39. Index 5 lies at 7.39 - 7.5 - 0.605 =
// -0.715, because the extra gap is added once and moves every floor from index 5 down by the same
// amount.
glm::vec3 FloorView::GetFloorPos(int index, float heigh) {
    const float gap = index > 4 ? -kLowerGap : 0.0f;
    return {0.156f, kTopFloorY - static_cast<float>(index) * heigh + gap, -10.014f};
}

// A part that is not in the model stays null and is skipped later. The panel object is created
// even when its scene object is missing, which is why floorUI is used without a null test
// throughout.
FloorView::FloorView(engine::SceneObject* itemGO, FactoryType type)
    : ItemGO(itemGO), AnimalType(type), factoryType(type) {
    Trans = ItemGO ? &ItemGO->transform() : nullptr;
    Root = childOf(ItemGO, "Root");
    floorUI = std::make_unique<FloorUI>(childOf(ItemGO, "Root/road/productLineUI"));
    startPoint = childOf(ItemGO, "Root/StartPoint");
    targetPoint = childOf(ItemGO, "Root/TargetPoint");
    productsTR = childOf(ItemGO, "Root/Products");
    animEarn = childOf(ItemGO, "Root/coinCount");
    oilPosTR = childOf(ItemGO, "Root/road/OilPos");
    animPlane = componentAt<engine::Animator>(ItemGO, "Root/road/Plane");
    floorAnim = ItemGO ? ItemGO->get<engine::Animator>() : nullptr;
    btnClickProxy = componentAt<SoldierClickProxy>(ItemGO, "btnGuard");
    platformGO = childOf(ItemGO, "platform06");
    JumpTR = childOf(ItemGO, "Root/road/JumpPos");
    AirSupportTR = childOf(ItemGO, "AirSupport");
    OilLock = childOf(ItemGO, "Root/road/oilLock");
    OilUnlock = childOf(ItemGO, "Root/road/oilUnlock");
    oilPipleGO = childOf(ItemGO, "Root/road/oilUnlock/Piple");
    animGO = childOf(ItemGO, "Root/road/oilUnlock/Sphere");
    oilJar = childOf(ItemGO, "Root/road/oilUnlock/OilTank003");
    psOilCoin = componentAt<engine::ParticleSystem>(ItemGO, "Root/road/oilUnlock/FX_getCoin2/getcash");
    if (auto* level = childOf(ItemGO, "Root/road/Level"))
        for (size_t i = 0; i < level->childCount(); ++i) stepModelList.push_back(level->child(i));

    // The callback captures this view while the proxy belongs to the scene object, so a reference
    // is kept for the destructor to clear the callback.
    if (btnClickProxy) {
        btnClickProxy->ClickEvent = [this](SoldierInfo* soldier) { OnBtnClickEvent(soldier); };
        clickProxyRef_ = btnClickProxy;
    }
    visibleProxy = ItemGO ? ItemGO->get<VisibleProxy>() : nullptr;
    if (visibleProxy) {
        // Off screen everything under Root (belt, products, panel) is switched off.
        visibleProxy->OnVisibleCallBack = [this] { show(Root, true); };
        visibleProxy->OnInvisibleCallBack = [this] { show(Root, false); };
        visibleProxyRef_ = visibleProxy;
    }
}

// Cuts each link that leads back here from objects that may live longer: the jar tween, the
// callbacks and the pop-ups. The panel unhooks its own buttons when floorUI is destroyed after
// this body.
FloorView::~FloorView() {
    tw.kill();
    if (auto* p = clickProxyRef_.get()) p->ClickEvent = nullptr;
    if (auto* p = visibleProxyRef_.get()) {
        p->OnVisibleCallBack = nullptr;
        p->OnInvisibleCallBack = nullptr;
    }
    // Pop-ups come from a shared pool, so one is detached only if it still points at this view and
    // not at another.
    for (auto* list : {&earnProxyList, &waitEarnProxyList})
        for (auto& ref : *list)
            if (auto* p = ref.get(); p && p->FloorView == this) p->FloorView = nullptr;
}

// A floor without its RefFloor is refused before anything changes, so an earlier binding stays as
// it was. RefFloor supplies the factory and grind rate by which the well is found.
void FloorView::SetData(game::FloorInfo* floorInfo, float heigh, std::shared_ptr<engine::render::Material> /*material*/,
                        bool isShowAnim) {
    if (!floorInfo || !floorInfo->RefFloor) {
        engine::logError("FloorInfo is null!");
        return;
    }
    FloorInfo = floorInfo;
    const int grindRate = floorInfo->RefFloor->GrindRate;
    show(oilPipleGO, grindRate == 9);
    OilInfo = OilMgr::Instance().GetOilInfoFromFloor(floorInfo->RefFloor->Factory, grindRate);
    RefreshOil();

    // Sets the jar at once, without the tween RefreshOilJar uses: a progress of 0.5 gives a
    // z-scale of 2.0. An empty jar is hidden rather than drawn flat.
    if (OilInfo && oilJar) {
        const float p = OilInfo->GetEarnProgress();
        glm::vec3 s = oilJar->transform().localScale();
        s.z = p * OilHeigh;
        oilJar->transform().setLocalScale(s);
        show(oilJar, p > 0.0f);
    }

    // Must follow the assignments of FloorInfo and OilInfo, which the panel copies from this view.
    floorUI->SetData(this);
    // This object only marks where gain pop-ups start; ShowEarn reads its position while it stays
    // hidden.
    show(animEarn, false);

    if (Trans) Trans->setLocalPosition(GetFloorPos(floorInfo->GetFloorIndex(), heigh));

    // The panel has already painted itself in its own SetData; this call adds the level-step model
    // and gives an override its turn.
    Refresh();
    State = ItemState::InUse;
    if (ItemGO) ItemGO->setActive(true);

    if (floorAnim) {
        if (isShowAnim) {
            // Already running from an earlier binding: play the appearing animation from its start again.
            if (floorAnim->enabled())
                floorAnim->restart();
            else
                floorAnim->setEnabled(true);
        } else {
            floorAnim->setEnabled(false);
        }
    }
    // A disabled animator will not bring the floor to full size, so the scale is set by hand.
    if (!isShowAnim && Trans) Trans->setLocalScale(glm::vec3(1.0f));

    // The belt of a floor that is in any fight state starts out stopped.
    if (animPlane) animPlane->setEnabled(floorInfo->GetFloorFightState() == FloorFightState::None);

    RefreshClick();
    RefreshAnimSpeed();
    RefreshProductView();
    if (btnClickProxy) btnClickProxy->ShowSoldier(floorInfo->UseSoldierInfo);
}

// FloorInfo and OilInfo are left set on purpose of reuse, so a non-null floor does not mean the
// view is in use; State tells that.
void FloorView::ClearData() {
    floorUI->ClearData();
    // Emptied before the loop below: a ProductComplete call arriving meanwhile finds no entry and
    // returns without editing productUseList while it is being walked.
    productDic.clear();
    for (auto* view : productUseList) {
        view->ClearData(true);
        addOnce(productWaitList, view);
    }
    productUseList.clear();
    // Clearing a pop-up hands it back through HideEarn, which edits the list: walk a copy.
    const auto showing = earnProxyList;
    for (auto& ref : showing)
        if (auto* p = ref.get()) p->ClearData(true);
    // Drops the entries whose pop-up no longer exists and which therefore never came back through
    // HideEarn.
    earnProxyList.clear();
    State = ItemState::None;
    if (Trans) Trans->setLocalPosition(glm::vec3(0.0f));
    if (btnClickProxy) btnClickProxy->HideSoldier();
    antiqueProductView.clear();
    if (ItemGO) ItemGO->setActive(false);
}

void FloorView::Update() {
    for (auto* view : productUseList) view->Update();
}

void FloorView::Refresh() {
    floorUI->Refresh();
    ShowStepModel();
}

void FloorView::RefreshUI() { floorUI->Refresh(); }

void FloorView::RefreshIncome() { floorUI->RefreshIncome(); }

// Unlike the panel's stars, the models do not add up: step 3 shows only the third child. A step
// beyond the last model shows none.
void FloorView::ShowStepModel() {
    if (!FloorInfo) return;
    const size_t n = static_cast<size_t>(GetStepNumber(FloorInfo->Level()));
    for (size_t i = 0; i < stepModelList.size(); ++i) show(stepModelList[i], i + 1 == n);
}

void FloorView::RefreshClick() {
    if (!FloorInfo) return;
    const bool on = FloorInfo->IsShowSoldierClick();
    if (btnClickProxy) show(btnClickProxy->object(), on);
    show(platformGO, on);
}

// Sets only the speed. Whether the belt runs at all is the animator's enabled flag, which SetData
// and SetPlaneAnim control.
void FloorView::RefreshAnimSpeed() {
    if (!animPlane || !FloorInfo) return;
    animPlane->speed = FactoryMgr::Instance().BoostOpen ? kBoostBeltSpeed : FloorInfo->ConveyorSpeedMul;
}

// Goes by the state of the whole raid, whereas SetData looks at the fight state of this one floor.
void FloorView::SetPlaneAnim() {
    if (animPlane) animPlane->setEnabled(EnemyMgr::Instance().fightState != EnemyFightState::Attack);
}

void FloorView::SetGuard() {
    if (!btnClickProxy || !FloorInfo) return;
    if (FloorInfo->UseSoldierInfo)
        btnClickProxy->ShowSoldier(FloorInfo->UseSoldierInfo);
    else
        btnClickProxy->HideSoldier();
}

// A null soldier means the post is empty, so the tap leads to choosing one; otherwise it shows the
// details of the soldier on guard. Both ways close the top data window first and end by hiding the
// fly reward.
void FloorView::OnBtnClickEvent(SoldierInfo* soldier) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto& windows = WindowMgr::Instance();
    windows.CloseWindow<TopDataWindow>();
    if (soldier) {
        windows.OpenWindow("SoldierDataWindow");
        if (auto* details = SoldierDataWindow::Instance()) details->SetData(soldier, FloorInfo);
    } else {
        if (auto* choice = ChooseSoldierWindow::Instance()) choice->SetData(FloorInfo);
        windows.OpenWindow("ChooseSoldierWindow");
    }
    Send::SendMsg(SendType::HideFlyReward);
}

// Takes the view that has waited longest, together with the model it already has; the product's
// type matters only when a new one is built. The caller must have checked FloorInfo. Null means
// the pool had no model.
ProductView* FloorView::TakeProductView(game::ProductInfo* info) {
    if (!productWaitList.empty()) {
        ProductView* view = productWaitList.front();
        productWaitList.erase(productWaitList.begin());
        return view;
    }
    const ProductType type = info->GetProductType();
    const std::string name = engine::enumText(type) + "_" + std::to_string(FloorInfo->GetProductID());
    engine::SceneObject* model =
        ObjectPool::Instance().Get("Product", name, productsTR ? &productsTR->transform() : nullptr, false);
    if (!model) return nullptr;
    // productViews owns the view and the other lists borrow its address. That address stays valid
    // as the vector grows, because only the unique_ptr moves.
    productViews.push_back(std::make_unique<ProductView>(model, type));
    return productViews.back().get();
}

// Can be called repeatedly: products already in productDic are passed over. A product that got no
// view is not entered there, so the next call tries it again.
void FloorView::RefreshProductView() {
    if (!FloorInfo) return;
    // A copy: binding a view never changes the floor's list, but the list belongs to the floor.
    const std::vector<game::ProductInfo*> infos = FloorInfo->ProductInfoList();
    for (auto* info : infos) {
        if (!info || info->State != ItemState::InUse || productDic.count(info)) continue;
        ProductView* view = TakeProductView(info);
        if (!view) continue;
        // Entered in both containers before it is bound, so the product can already be found while
        // SetData runs.
        productUseList.push_back(view);
        productDic[info] = view;
        view->SetData(this, info, startPoint, targetPoint, IsShowAntique);
        if (IsShowAntique) {
            // Only the next new product carries the antique.
            antiqueProductView.push_back(view);
            IsShowAntique = false;
        }
    }
}

// A product without a view is ignored, which makes a second call for the same product do nothing.
// The view leaves the belt list and the map together; otherwise it could be stepped or looked up
// while waiting for its next product.
void FloorView::ProductComplete(game::ProductInfo* productInfo) {
    auto it = productDic.find(productInfo);
    if (it == productDic.end()) return;
    ProductView* view = it->second;
    view->Complete();
    addOnce(productWaitList, view);
    removeAll(productUseList, view);
    productDic.erase(it);
}

void FloorView::SetReplaceProduct() {
    if (!FloorInfo) return;
    const std::string name =
        engine::enumText(ProductType::MineralReplace) + "_" + std::to_string(FloorInfo->GetProductID());
    auto& pool = ObjectPool::Instance();
    engine::Transform* parent = productsTR ? &productsTR->transform() : nullptr;
    // Each view needs a model of its own, so the pool is asked once per view. If it has none, the
    // view keeps its present model. Smoke appears only for products on the belt, as a waiting view
    // has nothing to be seen.
    auto swap = [&](ProductView* view, bool inUse) {
        engine::SceneObject* model = pool.Get("Product", name, parent, false);
        if (!model) return;
        view->SetReplaceProduct(model, ProductType::MineralReplace);
        if (inUse && view->State == ItemState::InUse)
            if (auto* first = model->child(0))
                ParticleMgr::Instance().CreateParticle(ParticleType::fx_smoke, first->transform().position());
    };
    for (auto* view : productUseList) swap(view, true);
    // Waiting views change too, because TakeProductView hands them out with the model they hold
    // and the former look would return with the next product.
    for (auto* view : productWaitList) swap(view, false);
}

void FloorView::ShowEarn(double gain, bool isOil) {
    if (isOil && psOilCoin) psOilCoin->play();
    FxEarnProxy* proxy = nullptr;
    // References whose pop-up is gone yield null and are dropped on the way, until a living one
    // turns up or the list is empty.
    while (!proxy && !waitEarnProxyList.empty()) {
        proxy = waitEarnProxyList.front().get();
        waitEarnProxyList.erase(waitEarnProxyList.begin());
    }
    if (!proxy) {
        auto& pool = ObjectPool::Instance();
        engine::SceneObject* go = pool.Get("Particles", "coinCount", pool.EffectRoot(), false);
        if (!go) return;
        // A pooled object may already carry the proxy from earlier use, so it is added only when
        // missing.
        proxy = go->addMissing<FxEarnProxy>();
    }
    if (isOil) {
        if (oilPosTR) proxy->transform().setPosition(oilPosTR->transform().position());
    } else if (animEarn) {
        // The pop-up lands between 0.18 and 0.26 to the right of the anchor.
        const float r = engine::Engine::current().random().range(-kEarnScatter, kEarnScatter);
        proxy->transform().setPosition(animEarn->transform().position() + glm::vec3(kEarnOffsetX + r, 0.0f, 0.0f));
    }
    proxy->SetData(gain, this);
    addOnce(earnProxyList, engine::Ref<FxEarnProxy>(proxy));
}

// Moves a finished pop-up from the showing list to the waiting one, where ShowEarn picks it up
// again. Handing the same pop-up back twice leaves a single entry.
void FloorView::HideEarn(FxEarnProxy* proxy) {
    if (!proxy) return;
    const engine::Ref<FxEarnProxy> ref(proxy);
    removeAll(earnProxyList, ref);
    addOnce(waitEarnProxyList, ref);
}

// The effect flies to the prestige medal on the panel and wears its current sprite. Without a
// medal both the target and the sprite are passed as null. It is not kept in a list here, so
// ClearData does not touch it.
void FloorView::ShowFlyEffect(const glm::vec3& start) {
    auto& pool = ObjectPool::Instance();
    engine::SceneObject* go = pool.Get("Particles", "flyReset", pool.EffectRoot(), false);
    if (!go) return;
    auto* proxy = go->addMissing<FlyResetProxy>();
    proxy->SetData();
    engine::ui::Image* medal = floorUI->imgMedal;
    proxy->Spawn(start, medal ? &medal->transform() : nullptr, medal ? medal->sprite : nullptr, kFlyResetSize);
}

void FloorView::RefreshOil() {
    if (!OilInfo) {
        show(OilUnlock, false);
        show(OilLock, false);
        return;
    }
    // The Sphere sits beneath the unlocked model and is on only in state Unlock. WaitDrilling and
    // Empty therefore show the same well without it, while Lock and WaitUnlock show the locked
    // model instead.
    const OilState st = OilInfo->State();
    show(animGO, st == OilState::Unlock);
    show(OilUnlock, st == OilState::WaitDrilling || st == OilState::Unlock || st == OilState::Empty);
    show(OilLock, st == OilState::Lock || st == OilState::WaitUnlock);
}

// Model and buttons depend on the same well state, so they are refreshed together.
void FloorView::RefreshOilUI() {
    RefreshOil();
    floorUI->RefreshOilBtn();
}

void FloorView::RefreshOiUnlocklTime() { floorUI->RefreshOilUnlockTime(); }

void FloorView::RefreshOilJar() {
    if (!oilJar || !OilInfo) return;
    const float z = OilInfo->GetEarnProgress() * OilHeigh;
    // Stops a rise still under way, so that two tweens do not pull at the same scale. The jar is
    // shown next because SetData or an earlier payout may have hidden it.
    tw.kill();
    show(oilJar, true);
    engine::SceneObject* jar = oilJar;
    // A full jar pays out: it empties out of sight once it has risen to the top.
    tw = engine::tween::scaleZTo(jar, z, kJarTweenTime).onComplete([jar, z] {
        if (z < OilHeigh) return;
        Util::SetExpandActive(jar, false);
        glm::vec3 s = jar->transform().localScale();
        s.z = 0.0f;
        jar->transform().setLocalScale(s);
    });
}

// A view stays in the antique list after its product has completed, so the state is tested to
// leave waiting views alone.
void FloorView::ShowAntique() {
    for (auto* view : antiqueProductView)
        if (view->State == ItemState::InUse) view->ShowAntique();
}

void FloorView::HideAntique() {
    for (auto* view : antiqueProductView)
        if (view->State == ItemState::InUse) view->HideAntique();
}

// Matches by the antique object itself, so other antiques on the same belt stay.
void FloorView::ClearAntique(engine::SceneObject* antique) {
    if (!antique) return;
    // Clearing a view takes it out of the antique list: walk a copy.
    const auto carriers = antiqueProductView;
    for (auto* view : carriers)
        if (view->State == ItemState::InUse && view->AntiqueGO == antique) view->ClearAntique();
}

}  // namespace game
