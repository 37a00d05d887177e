/*
 * Drives one factory's scene view: its floor views, purchase panel, oil views, soil layers and the
 * drill that bores through them. SetData binds a FactoryInfo and redraws from it, Update ticks
 * while the state is InUse, and ClearData unbinds and parks the floor views for reuse. A new floor
 * is bored by DrillAnim, whose run ends in DrillArrive, while RefreshSoild jumps straight to the
 * matching end picture. Both paths share the soil dictionaries and the layer number from LayerOf,
 * so a change to one must be matched in the other.
 */
#include "game/scene/FactoryView.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/path/PathCreator.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/core/ParticleMgr.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilMgr.h"
#include "game/factory_windows/NewFloorWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/FightStartWindow.h"
#include "game/scene/ColorProxy.h"
#include "game/scene/DrillView.h"
#include "game/scene/FactoryUI.h"
#include "game/scene/FloorView.h"
#include "game/scene/OilView.h"
#include "game/scene/ProductLineProxy.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {

// A null reference is skipped, so callers can pass parts that were not found in the scene. For a
// component the switch acts on its whole owning object, not on the component alone.
template <class T>
void show(const engine::Ref<T>& c, bool active) {
    if (T* p = c.get()) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            p->setActive(active);
        else
            p->object()->setActive(active);
    }
}

// Reads the object's own flag, not that of its parents, so the answer holds even while the whole
// factory is hidden. A null reference counts as not shown.
template <class T>
bool shown(const engine::Ref<T>& c) {
    if (T* p = c.get()) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return p->selfActive();
        else
            return p->object()->selfActive();
    }
    return false;
}

bool isUnlocked(const FloorView* view) {
    return view && view->FloorInfo && view->FloorInfo->State == FloorState::Unlock;
}

}  // namespace

// Delegates to the tagged constructor to gather references, then builds the sub-views from them.
// Construct must come second because it reads those references.
FactoryView::FactoryView(engine::SceneObject* go) : FactoryView(go, Deferred{}) { Construct(); }

// Gathers references and hides the drill effects, but creates no sub-views; those exist only after
// Construct has run. With a null object it logs and leaves the references empty.
FactoryView::FactoryView(engine::SceneObject* go, Deferred) : itemGO(go) {
    if (!go) {
        engine::logError("error FactoryView: null object");
        return;
    }
    btnFight = Util::GetChildControl<engine::ui::Button>(go, "EnemySpawnPos/FightUI/btnFight");
    txtLevel = Util::GetChildControl<engine::ui::Text>(go, "EnemySpawnPos/FightUI/btnFight/txtLevel");
    enemeySpawnTR = go->find("EnemySpawnPos");
    enemyPath = Util::GetChildControl<engine::PathCreator>(go, "EnemeyPath");
    FloorParent = go->find("Floors");
    oilTR = go->find("OilRoot");
    envRootRT = go->find("EnvRoot");
    drillGO = go->find("EnvRoot/drill");
    drillTop = go->find("EnvRoot/drill/Part/DrillTop/drill00");
    drill2GO = go->find("EnvRoot/drill/Part/drill2");
    drillModleTR = go->find("EnvRoot/drill/DrillModle");
    drillEffectTR = go->find("EnvRoot/drill/Effect");
    transporGO = go->find("TransporRoot/Transpor");

    auto collect = [](engine::SceneObject* root, std::vector<engine::Ref<ColorProxy>>& out) {
        if (!root) return;
        for (size_t i = 0; i < root->childCount(); ++i) {
            engine::SceneObject* child = root->child(i);
            // An entry is added for each child, whatever the lookup returns, so that list position
            // equals child index. SelectEffects and RefreshDrillView index these lists by drill
            // index and would pick the wrong effect if entries were skipped.
            out.emplace_back(child->get<ColorProxy>());
            child->setActive(false);
        }
    };
    collect(go->find("EnvRoot/drill/DrillIdleRoot"), effectIdleList);
    collect(go->find("EnvRoot/drill/DrillRoot"), effectDrillList);

    if (engine::SceneObject* drill = drillGO.get()) {
        const glm::vec3 p = drill->transform().position();
        // Only the height is fixed; x and z come from the drill's place in the scene.
        // GetDrillTargetPos later reuses the z.
        drillSpawnPos = {p.x, kDrillSpawnY, p.z};
    }
    auto& pool = ObjectPool::Instance();
    matUp = pool.GetObj<engine::render::Material>("Materials", "platform_up1");
    matDown = pool.GetObj<engine::render::Material>("Materials", "platform_down1");
}

// Builds the sub-views, each only if its scene object exists, which is why the rest of the class
// tests these pointers before use. InitSoil has to run here, before any drill run changes the
// layers' scale.
void FactoryView::Construct() {
    engine::SceneObject* go = itemGO.get();
    if (!go) return;
    InitDrillView();
    if (engine::SceneObject* ui = go->find("FactoryUI")) factoryUI = std::make_unique<FactoryUI>(ui);
    if (engine::SceneObject* line = go->find("EnvRoot/productLine"))
        ProductLinePorxy = std::make_unique<ProductLineProxy>(line, transporGO.get());
    InitSoil();
    // Keys start at 1, so child 0 becomes oil view 1; SetOilViewData applies the same shift.
    if (engine::SceneObject* oils = oilTR.get())
        for (size_t i = 0; i < oils->childCount(); ++i)
            oilViewDic[static_cast<int>(i) + 1] = std::make_unique<OilView>(oils->child(i));
    if (auto* button = btnFight.get()) button->addListener(this, 0, [this] { OnBtnFightClick(); });
    show(btnFight, false);
    show(drillTop, false);
    show(drill2GO, false);
    show(drillGO, true);
}

FactoryView::~FactoryView() {
    if (auto* button = btnFight.get()) button->removeListener(this, 0);
    // The run's tweens and routines call back into this view; ending them here keeps them from outliving it.
    for (auto& tw : soilTweens) tw.kill();
    drillTW.kill();
    moveTW.kill();
}

engine::Transform* FactoryView::Trans() const {
    engine::SceneObject* go = itemGO.get();
    return go ? &go->transform() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Showing and putting away

void FactoryView::SetData(FactoryInfo* info, bool showAnim, bool /*isRight*/, std::function<void()> action) {
    // The binding and the state come first because the steps below read factoryInfo. Calling this
    // again with the same factory adds only the floor views that are absent.
    factoryInfo = info;
    state = ItemState::InUse;
    CreateFloorView(false);
    if (factoryUI) factoryUI->SetData(this);
    if (ProductLinePorxy) ProductLinePorxy->SetData();
    // The callback runs inside this call, and only when showAnim is true. At that point the soil,
    // fight button and oil views are not yet refreshed and the root may still be hidden.
    Show(showAnim, false, action);
    RefreshSoild();
    RefreshFightBtn();
    SetOilViewData();
    // Runs ahead of InitDrillView on purpose of order: the old idle effect is switched on first,
    // so if the drill has changed, SelectEffects finds it shown and passes that state to the new
    // one.
    InitIdleEffect();
    for (auto& [index, drill] : drillViewDic) drill->Refresh();
    InitDrillView();
    show(itemGO, true);
}

// Resetting the local position undoes the sideways offset that an animated HideFactoryView leaves
// behind. There is no entry slide; with anim set, the action simply runs at once.
void FactoryView::Show(bool anim, bool /*right*/, const std::function<void()>& action) {
    if (engine::Transform* t = Trans()) t->setLocalPosition(glm::vec3(0.0f));
    if (anim && action) action();
}

// Without animation the view is cleared at once. With it, the root slides to negative x when
// `right` is true, otherwise to positive x, and ClearData waits for the slide to end; until then
// the state stays InUse and Update keeps running.
void FactoryView::HideFactoryView(bool anim, bool right) {
    if (!anim) {
        ClearData();
        return;
    }
    moveTW.kill();
    drillTW.kill();
    moveTW = engine::tween::localMoveXTo(itemGO.get(), (right ? -1.0f : 1.0f) * offsetPosX, time)
                 .onComplete([this] { ClearData(); })
                 .boundTo(itemGO.get());
}

// Stops the running animation, unbinds the sub-views and moves the floor views from floorViewDic
// to floorViewList, where CreateFloorView looks for them again. No floor view is destroyed here,
// since ownedFloorViews keeps ownership. factoryInfo is left set.
void FactoryView::ClearData() {
    moveTW.kill();
    moveTW = {};
    drillTW.kill();
    drillTW = {};
    for (auto& tw : soilTweens) tw.kill();
    soilTweens.clear();
    // A run stopped half way never reaches its end step, which would have calmed the debris.
    effctSpeed = 1.0f;
    state = ItemState::None;
    if (factoryUI) factoryUI->ClearData();
    if (ProductLinePorxy) ProductLinePorxy->ClearData();
    // Views must be parked before floorViewDic is cleared, or they would be owned but no longer
    // findable. The search keeps a view from entering the list twice.
    for (auto& [id, view] : floorViewDic)
        if (std::find(floorViewList.begin(), floorViewList.end(), view) == floorViewList.end())
            floorViewList.push_back(view);
    for (auto& [index, oil] : oilViewDic) oil->ClearData();
    floorViewDic.clear();
    for (FloorView* view : floorViewList) view->ClearData();
    show(itemGO, false);
}

void FactoryView::Update() {
    if (state != ItemState::InUse) return;
    // The loop indexes and reads the size anew on each pass, so it stays valid if a view's Update
    // leads to another floor being appended. Iterators could be invalidated by that.
    for (size_t i = 0; i < floorViewDic.size(); ++i) {
        FloorView* view = floorViewDic[i].second;
        if (view->State == ItemState::InUse) view->Update();
    }
    if (ProductLinePorxy) ProductLinePorxy->Update();
    CreateEfffect();
}

// Gives each unlocked floor that has no view yet a parked view or a new one, so it can be called
// repeatedly as floors are bought.
void FactoryView::CreateFloorView(bool isSpawnAnim) {
    if (!factoryInfo) return;
    for (const auto& [floorID, floor] : factoryInfo->FloorDic()) {
        if (!floor || floor->State != FloorState::Unlock) continue;
        if (GetFloorViewWithID(floorID)) continue;
        FloorView* view = nullptr;
        for (auto it = floorViewList.begin(); it != floorViewList.end(); ++it) {
            // A parked view is reused only for the very same FloorInfo object and the same factory
            // type; otherwise a new one is made.
            if ((*it)->FloorInfo == floor && (*it)->AnimalType == floor->FactoryType) {
                view = *it;
                floorViewList.erase(it);
                break;
            }
        }
        if (!view) {
            engine::SceneObject* parent = FloorParent.get();
            engine::SceneObject* go = ObjectPool::Instance().Get("Floor", floor->GetFloorName(),
                                                                 parent ? &parent->transform() : nullptr, false);
            // The floor stays without a view when the pool has no object for it; the next call
            // tries again.
            if (!go) continue;
            // ownedFloorViews holds the ownership, while floorViewDic and floorViewList hold plain
            // pointers into it. Removing an entry here would leave those pointers dangling.
            ownedFloorViews.push_back(std::make_unique<FloorView>(go, floor->FactoryType));
            view = ownedFloorViews.back().get();
        }
        floorViewDic.emplace_back(floorID, view);
        // Product 5 gets matUp and product 6 gets matDown; a floor without RefFloor falls back to
        // matDown.
        const bool upper = floor->RefFloor && floor->RefFloor->ProductID < 6;
        view->SetData(floor, kFloorHeight, upper ? matUp : matDown, isSpawnAnim);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Forwarders

void FactoryView::RefreshUI() {
    if (factoryUI) factoryUI->RefreshUI();
    for (auto& [id, view] : floorViewDic) view->RefreshUI();
}

void FactoryView::RefreshFloor() {
    if (factoryUI) factoryUI->RefreshUI();
    for (auto& [id, view] : floorViewDic)
        if (isUnlocked(view)) view->Refresh();
}

void FactoryView::RefreshUnlock() {
    if (factoryUI) factoryUI->RefreshUnlock();
}

void FactoryView::RefreshSpeed() {
    for (auto& [id, view] : floorViewDic) view->RefreshAnimSpeed();
}

void FactoryView::SetFloorPlaneAnim() {
    for (auto& [id, view] : floorViewDic) view->SetPlaneAnim();
}

void FactoryView::RefreshFloorClick() {
    for (auto& [id, view] : floorViewDic)
        if (isUnlocked(view)) view->RefreshClick();
}

void FactoryView::RefreshFloorIncome(FloorInfo* floor) {
    if (FloorView* view = GetFloorViewWithInfo(floor)) view->RefreshIncome();
}

void FactoryView::RefreshAllFloorIncome() {
    for (auto& [id, view] : floorViewDic)
        if (isUnlocked(view)) view->RefreshIncome();
}

void FactoryView::SetFloorGuard(int floorID) {
    if (FloorView* view = GetFloorViewWithID(floorID)) view->SetGuard();
}

void FactoryView::SetReplaceProduct(FloorInfo* floor) {
    if (FloorView* view = GetFloorViewWithInfo(floor)) view->SetReplaceProduct();
}

void FactoryView::ShowAntique() {
    for (auto& [id, view] : floorViewDic) view->ShowAntique();
}

void FactoryView::HideAntique() {
    for (auto& [id, view] : floorViewDic) view->HideAntique();
}

void FactoryView::ClearAntique(engine::SceneObject* antique) {
    for (auto& [id, view] : floorViewDic) view->ClearAntique(antique);
}

void FactoryView::CreateAntique() {
    if (floorViewDic.empty()) return;
    // The last entry is the view added most recently, which need not be the floor with the highest
    // id. The empty check above is required because back() on an empty container is undefined.
    floorViewDic.back().second->IsShowAntique = true;
}

void FactoryView::RefreshOilProgress(OilInfo* oil) {
    if (!oil) return;
    for (auto& [index, view] : oilViewDic)
        if (view->GetOilInfo() == oil) view->RefreshProgress();
}

void FactoryView::SetOilViewData() {
    if (!factoryInfo) return;
    const std::vector<OilInfo*>* list = OilMgr::Instance().GetOilInfos(factoryInfo->FactoryID);
    if (!list) {
        engine::logError("List is null! " + std::to_string(factoryInfo->FactoryID));
        return;
    }
    // The list counts from 0 and the views from 1, so list entry 0 fills view 1. Entries beyond
    // the available views are ignored.
    for (size_t i = 0; i < list->size(); ++i)
        if (auto it = oilViewDic.find(static_cast<int>(i) + 1); it != oilViewDic.end()) it->second->SetData((*list)[i]);
}

void FactoryView::RefreshFightBtn() { RefreshFightBtnFor(EnemyMgr::Instance().FightFactotryInfo); }

// The button shows only if this view's factory is the raid target, is unlocked and the raid waits
// for the attack. Every other case hides it, so a view rebound to another factory does not keep a
// stale button.
void FactoryView::RefreshFightBtnFor(const FactoryInfo* raidTarget) {
    const bool target = factoryInfo && raidTarget == factoryInfo && factoryInfo->IsUnlock();
    auto& enemy = EnemyMgr::Instance();
    if (target && enemy.fightState == EnemyFightState::WaitAttack) {
        if (auto* text = txtLevel.get()) text->text = "Level" + std::to_string(enemy.m_enemyAttackLevel);
        show(btnFight, true);
    } else {
        show(btnFight, false);
    }
}

void FactoryView::OnBtnFightClick() {
    WindowMgr::Instance().OpenWindow(FightStartWindow::kName);
    if (auto* panel = FightStartWindow::Instance()) panel->SetData();
}

// ---------------------------------------------------------------------------------------------------------------
// Soil and drill

void FactoryView::InitSoil() {
    engine::SceneObject* go = itemGO.get();
    if (!go) return;
    InitDic(go->find("EnvRoot/soil/soil"), soilDic);
    InitDic(go->find("EnvRoot/soil/soilHalf"), soilHalfDic);
}

// Keys are child indices from 0. Layer 0 is the ground seen before any floor is built, and layer n
// is the one bored for a floor whose LayerOf is n.
void FactoryView::InitDic(engine::SceneObject* parent, std::map<int, engine::Ref<engine::SceneObject>>& dic) {
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::SceneObject* layer = parent->child(i);
        dic[static_cast<int>(i)] = layer;
        // The scale has to be recorded before the first drill run, because the run drives z to 0
        // and RestoreLayer can only return what was stored here.
        layerScale[layer] = layer->transform().localScale();
    }
}

// Maps a floor id to its place within a factory, from 1 to the layer count. With 10 layers, floor
// 3 gives 3, floor 10 gives 10 instead of 0, and floor 13 gives 3 again. It returns 0 only when
// there are no layers.
int FactoryView::LayerOf(int floorID) const {
    const int count = SoilCount();
    if (count <= 0) return 0;
    const int d = floorID % count;
    return d == 0 ? count : d;
}

void FactoryView::RestoreLayer(engine::SceneObject* layer) {
    // A drilled layer was flattened to nothing; a layer shown again (a factory id that comes back after a
    // world reset) takes its authored height back.
    if (!layer) return;
    if (auto it = layerScale.find(layer); it != layerScale.end()) layer->transform().setLocalScale(it->second);
}

// Sets the soil and drill without animation, from the factory's last floor alone.
void FactoryView::RefreshSoild() {
    const int count = SoilCount();
    FloorInfo* last = factoryInfo ? factoryInfo->GetLastFloor(true) : nullptr;
    const int d = last && last->RefFloor ? LayerOf(last->RefFloor->FloorID) : 0;
    for (int i = 0; i < count; ++i) {
        auto full = soilDic.find(i);
        auto half = soilHalfDic.find(i);
        if (full == soilDic.end() || half == soilHalfDic.end()) {
            engine::logError("Soli Dic Error: " + std::to_string(i));
            continue;
        }
        // Layers above the drill are gone, the one it stands in is half, and those below are full.
        // With 10 layers and d = 3, half 3 and full 4 to 9 show; with d = 10 nothing shows. With
        // no floor built, half 0 and full 1 to 9 show.
        const bool showFull = last ? i > d : i != 0;
        const bool showHalf = last ? i == d : i == 0;
        if (engine::SceneObject* f = full->second.get()) {
            // The scale is restored before the layer is shown, since an earlier run may have left
            // it at zero height.
            if (showFull) RestoreLayer(f);
            f->setActive(showFull);
        }
        if (engine::SceneObject* h = half->second.get()) {
            if (showHalf) RestoreLayer(h);
            h->setActive(showHalf);
        }
    }
    PlaceDrill(last != nullptr, d);
}

// Moves the drill straight to its resting place for layer d, or to index 0 when no floor is built.
void FactoryView::PlaceDrill(bool hasLast, int d) {
    int index = 0;
    if (hasLast) {
        show(drillGO, true);
        SetDust(d == SoilCount());
        show(drillTop, false);
        index = d;
    } else {
        if (engine::SceneObject* top = drillTop.get()) {
            // DrillArrive shrinks this part to zero, so showing it again needs its scale back as
            // well as its active flag.
            top->transform().setLocalScale(glm::vec3(1.0f));
            top->setActive(true);
        }
    }
    // DrillArrive applies the same test; keep the two in step, or the part would differ between a
    // finished run and a reloaded view.
    show(drill2GO, index == 4 || index == 5);
    if (engine::SceneObject* drill = drillGO.get()) drill->transform().setPosition(GetDrillTargetPos(index));
}

void FactoryView::SetDust(bool raised) {
    if (engine::SceneObject* dust = drillDustTR.get()) {
        glm::vec3 p = dust->transform().localPosition();
        p.y = raised ? 2.0f : 0.0f;
        dust->transform().setLocalPosition(p);
    }
}

void FactoryView::HideSoild() {
    for (auto& [i, layer] : soilDic) show(layer, false);
    for (auto& [i, layer] : soilHalfDic) show(layer, false);
}

// World position of the drill for a layer. Each layer adds one kFloorHeight of depth, and from
// index 5 on kDrillDeepGap is added once: index 4 lies 4 heights down, index 5 lies 5 heights plus
// the gap.
glm::vec3 FactoryView::GetDrillTargetPos(int index) const {
    const engine::SceneObject* env = envRootRT.get();
    const float x = env ? env->transform().position().x : 0.0f;
    const float depth = static_cast<float>(index) * kFloorHeight + (index > 4 ? kDrillDeepGap : 0.0f);
    return {x + 0.166f, kDrillSpawnY - depth - 0.65f, drillSpawnPos.z};
}

engine::Transform* FactoryView::GetDrillPos() const {
    engine::SceneObject* drill = drillGO.get();
    return drill ? &drill->transform() : nullptr;
}

// The time follows from the drill's current position, so it must be asked before the move starts.
// A distance of 6 at a kDrillSpeed of 3 takes 4 seconds.
float FactoryView::DrillDuration(const glm::vec3& target) const {
    const engine::SceneObject* drill = drillGO.get();
    if (!drill) return 0.0f;
    return glm::distance(drill->transform().position(), target) * 2.0f / kDrillSpeed;
}

// Starts the move and hands back the layer and the duration, so that DrillAnim can time the soil
// to it. On false nothing has started, and the two outputs must not be relied on.
bool FactoryView::StartDrillRun(FloorInfo* floor, int& id, float& T) {
    engine::SceneObject* drill = drillGO.get();
    if (!floor || !floor->RefFloor || !drill) return false;
    id = LayerOf(floor->RefFloor->FloorID);
    const glm::vec3 target = GetDrillTargetPos(id);
    const bool isLast = id == SoilCount();

    if (curDrillView && curDrillView->Anim) curDrillView->Anim->fire("Show");
    ShowDrillingEffect(true);
    effctSpeed = 5.0f;

    T = DrillDuration(target);
    // The completion step captures `floor` as a plain pointer, so the FloorInfo must stay alive
    // until the run ends or is killed.
    drillTW = engine::tween::moveTo(drill, target, T)
                  .ease(engine::Ease::Linear)
                  .onComplete([this, floor, id, isLast] {
                      ShowDrillingEffect(false);
                      DrillArrive(floor, id, isLast);
                  })
                  .boundTo(drill);
    return true;
}

void FactoryView::ShowDrillingEffect(bool drilling) {
    show(effectIdle, !drilling);
    show(effectDrill, drilling);
}

void FactoryView::DrillAnim(FloorInfo* floor) {
    int id = 0;
    float T = 0.0f;
    if (!StartDrillRun(floor, id, T)) return;
    const int count = SoilCount();

    auto flatten = [this](int layer, std::map<int, engine::Ref<engine::SceneObject>>& dic, float seconds,
                          std::function<void()> after) {
        auto it = dic.find(layer);
        // If the layer is absent, its follow-up step does not run either.
        if (it == dic.end() || !it->second) return;
        engine::SceneObject* go = it->second.get();
        soilTweens.push_back(engine::tween::scaleZTo(go, 0.0f, seconds)
                                 .ease(engine::Ease::Linear)
                                 .onComplete([go, after = std::move(after)] {
                                     go->setActive(false);
                                     if (after) after();
                                 })
                                 .boundTo(go));
    };
    if (soilDic.contains(id)) {
        flatten(id - 1, soilHalfDic, 0.2f, {});
        flatten(id, soilDic, T, [this, id] {
            // The debris takes the colour of the layer below the one just reached, matching
            // RefreshDrillEffect, which uses the unlocked floor count plus one.
            SetDrillEffect(id + 1);
            if (auto it = soilHalfDic.find(id); it != soilHalfDic.end()) show(it->second, true);
        });
    } else if (id == count) {
        // The deepest position has no full layer of its own, so only the remaining half layer
        // above it is removed, in the first third of the run.
        flatten(id - 1, soilHalfDic, T / 3.0f, {});
    }
}

// End of a run: opens the new-floor window, asks for the floor's view by message, and leaves drill
// parts and dust as PlaceDrill would set them.
void FactoryView::DrillArrive(FloorInfo* floor, int id, bool isLast) {
    if (curDrillView && curDrillView->Anim) curDrillView->Anim->fire("Idle");
    WindowMgr::Instance().OpenWindow<NewFloorWindow>();
    if (auto* win = NewFloorWindow::Instance()) win->SetData(floor, id);
    Send::SendMsg(SendType::TryCreateFloorView);
    show(drill2GO, id == 4 || id == 5);
    if (engine::SceneObject* top = drillTop.get(); top && top->selfActive()) {
        engine::tween::scaleTo(top, 0.0f, 0.3f)
            .ease(engine::Ease::Linear)
            .onComplete([top] { top->setActive(false); })
            .boundTo(top);
    }
    SetDust(isLast);
    // The finished handle is emptied before the panel is bound again, so whatever the panel reads
    // through this view during its redraw no longer finds the old run.
    drillTW = {};
    if (factoryUI) factoryUI->SetData(this);
    effctSpeed = 1.0f;
}

// Spawns debris on a timer that effctSpeed scales. If CreateeffectTime were 1, a particle would
// appear about every second at rest and every 0.2 seconds during a run, where the factor is 5.
void FactoryView::CreateEfffect() {
    engine::SceneObject* drill = drillGO.get();
    if (!drill || !drill->treeActive()) return;
    effectTime += engine::Engine::current().clock().delta() * effctSpeed;
    if (effectTime >= CreateeffectTime) {
        // Resetting to zero drops any overshoot, so a long frame yields one particle, not a burst.
        effectTime = 0.0f;
        if (engine::SceneObject* at = drillEffectTR.get())
            ParticleMgr::Instance().CreateParticle(ParticleType::block, at->transform().position());
    }
}

// Called from Construct and again by each SetData. The drill views are created once, while the
// current drill is looked up every time because it may have changed while this view was away.
// curDrillView becomes null if no model has that index.
void FactoryView::InitDrillView() {
    engine::SceneObject* models = drillModleTR.get();
    if (!models) return;
    for (size_t i = 0; i < models->childCount(); ++i) {
        const int index = static_cast<int>(i);
        if (!drillViewDic.contains(index)) drillViewDic[index] = std::make_unique<DrillView>(models->child(i), index);
    }
    const int index = DrillMgr::Instance().GetUnlockIndex();
    auto it = drillViewDic.find(index);
    curDrillView = it == drillViewDic.end() ? nullptr : it->second.get();
    SelectEffects(index);
}

void FactoryView::SelectEffects(int index) {
    const size_t i = static_cast<size_t>(index);
    // The sign test must come first: a negative index cast to size_t would become a huge number.
    // Out-of-range indices give null effects.
    ColorProxy* idle = index >= 0 && i < effectIdleList.size() ? effectIdleList[i].get() : nullptr;
    ColorProxy* drilling = index >= 0 && i < effectDrillList.size() ? effectDrillList[i].get() : nullptr;
    const bool changed = effectIdle.get() != idle || effectDrill.get() != drilling;
    // A kept view whose drill changed while it was away shows the new drill's effects, not the old ones.
    if (changed && effectIdle.get()) {
        const bool wasIdle = shown(effectIdle);
        show(effectIdle, false);
        show(effectDrill, false);
        effectIdle = idle;
        effectDrill = drilling;
        if (wasIdle) show(effectIdle, true);
    } else {
        // Covers an unchanged choice and the first one, when no idle effect was set before.
        // Visibility is left alone; InitIdleEffect turns the effect on.
        effectIdle = idle;
        effectDrill = drilling;
    }
    // The dust belongs to the idle effect, so it has to be looked up again with each change;
    // SetDust does nothing while it is null.
    drillDustTR = idle ? idle->object()->find("dust") : nullptr;
}

void FactoryView::RefreshDrillView() {
    for (auto& [index, drill] : drillViewDic) {
        // Only a drill view that reports a new drill replaces the current one. If several do, the
        // last one visited wins.
        if (!drill->ShowNewDrill()) continue;
        curDrillView = drill.get();
        show(effectIdle, false);
        show(effectDrill, false);
        const size_t i = static_cast<size_t>(index);
        effectIdle = i < effectIdleList.size() ? effectIdleList[i].get() : nullptr;
        effectDrill = i < effectDrillList.size() ? effectDrillList[i].get() : nullptr;
        show(effectIdle, true);
        drillDustTR = effectIdle ? effectIdle->object()->find("dust") : nullptr;
    }
}

// Colours change only while this view's factory is the chosen one, so calls on other factories'
// views have no effect.
void FactoryView::SetDrillEffect(int index) {
    if (!factoryInfo || !factoryInfo->IsCurrntChooseFactory()) return;
    if (auto* idle = effectIdle.get()) idle->SetColor(index);
    if (auto* drilling = effectDrill.get()) drilling->SetColor(index);
}

void FactoryView::RefreshDrillEffect() { SetDrillEffect(FactoryMgr::Instance().GetUnlcokFloorCount() + 1); }

void FactoryView::InitIdleEffect() {
    show(effectIdle, true);
    show(effectDrill, false);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

FloorView* FactoryView::GetFloorViewWithID(int floorID, bool /*showLog*/) const {
    // The search is linear, and null is an ordinary answer: CreateFloorView relies on it to see
    // that a floor still needs a view. Parked views are not searched.
    for (const auto& [id, view] : floorViewDic)
        if (id == floorID) return view;
    return nullptr;
}

// Null is returned for a null floor or one without RefFloor, so the forwarders above skip such
// floors quietly.
FloorView* FactoryView::GetFloorViewWithInfo(FloorInfo* floor, bool showLog) const {
    if (!floor || !floor->RefFloor) return nullptr;
    return GetFloorViewWithID(floor->RefFloor->FloorID, showLog);
}

// Compares OilInfo by address among the floor views in use; a null oil is refused first, or it
// would match any floor view that has no oil.
FloorView* FactoryView::GetOilFloorView(OilInfo* oil) const {
    if (!oil) return nullptr;
    for (const auto& [id, view] : floorViewDic)
        if (view->OilInfo == oil) return view;
    return nullptr;
}

}  // namespace game
