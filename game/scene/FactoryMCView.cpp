/*
 * Runs the soil and drill effects of a factory whose ground is a single column of layers. InitSoil
 * fills soilDic and crackDic, RefreshSoild shows the layers from the current depth on, and
 * DrillAnim plays one run: it shows a crack, dissolves it with a tween and starts a routine that
 * hides both layer and crack. Tween and routine last over several frames, so ClearData stops the
 * routine and the destructor kills the tween.
 */
#include "game/scene/FactoryMCView.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoDelegator.h"
#include "game/core/ObjectPool.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorInfo.h"
#include "game/scene/ColorProxy.h"
#include "game/scene/DrillView.h"

namespace game {

namespace {

constexpr const char* kDissolve = "_DissolveCutoff";

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* go = o.get()) go->setActive(active);
}

}  // namespace

FactoryMCView::FactoryMCView(engine::SceneObject* go) : FactoryView(go, Deferred{}) {
    // Called from this constructor's body because virtual calls made while the base is being
    // constructed would not reach the overrides below.
    Construct();
    auto& pool = ObjectPool::Instance();
    drillPs = pool.Get("Particles", "Drill3", false);
    engine::SceneObject* drill = drillGO.get();
    drillIdle = pool.Get("Particles", "DrillIdle3", drill ? &drill->transform() : nullptr, false);
    show(drillIdle, true);
    show(drillPs, false);
    // The drilling effect sits where the drill's own drilling effects sit.
    if (engine::SceneObject* ps = drillPs.get(); ps && effectDrill) {
        engine::SceneObject* beside = effectDrill->object();
        ps->setParent(beside->parent(), false);
        ps->transform().setLocalPosition(beside->transform().localPosition());
    }
}

FactoryMCView::~FactoryMCView() {
    crackTW.kill();
    // The waiting routine checks `alive_` and stops on its own once the view is gone.
}

void FactoryMCView::ClearData() {
    if (CoWaitMove && !CoWaitMove->done) CoDelegator::StopCoroutineEx(CoWaitMove);
    CoWaitMove = nullptr;
    show(drillPs, false);
    FactoryView::ClearData();
}

void FactoryMCView::InitSoil() {
    soilDic.clear();
    crackDic.clear();
    engine::SceneObject* go = itemGO.get();
    if (!go) return;
    InitDic(go->find("EnvRoot/MCsoil"), soilDic);
}

void FactoryMCView::InitDic(engine::SceneObject* parent, std::map<int, engine::Ref<engine::SceneObject>>& dic) {
    FactoryView::InitDic(parent, dic);
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::SceneObject* crack = parent->child(i)->find("Crack");
        if (!crack) continue;
        // Keyed by child position from 0, so the third block's crack is entry 2.
        crackDic[static_cast<int>(i)] = crack->get<engine::render::MeshRenderer>();
        crack->setActive(false);
    }
}

void FactoryMCView::RefreshSoild() {
    const int count = SoilCount();
    FloorInfo* last = factoryInfo ? factoryInfo->GetLastFloor(true) : nullptr;
    // d is the number of layers to hide: with d = 3, layers 0 to 2 go and 3 onward stay. Without a
    // last floor the soil is left as it is and d is 0.
    const int d = last && last->RefFloor ? LayerOf(last->RefFloor->FloorID) : 0;
    if (last) {
        for (int i = 0; i < count; ++i) {
            auto it = soilDic.find(i);
            if (it == soilDic.end()) {
                engine::logError("Soli Dic Error: " + std::to_string(i));
                continue;
            }
            show(it->second, i >= d);
        }
    }
    PlaceDrill(last != nullptr, d);
}

void FactoryMCView::HideSoild() {
    for (auto& [i, layer] : soilDic) show(layer, false);
}

void FactoryMCView::ShowDrillingEffect(bool drilling) {
    show(drillPs, drilling);
    show(drillIdle, !drilling);
}

void FactoryMCView::DrillAnim(FloorInfo* floor) {
    int id = 0;
    float T = 0.0f;
    if (!StartDrillRun(floor, id, T)) return;

    // A run with id 3 cracks layer 2; ids 0 and 1 both give layer 0. Id 10 gives layer 9 even when
    // soilDic has no entry 10, and other ids outside soilDic crack nothing.
    int key = -1;
    if (soilDic.contains(id))
        key = std::max(id - 1, 0);
    else if (id == 10)
        key = 9;
    if (key < 0) return;
    auto it = crackDic.find(key);
    engine::render::MeshRenderer* crack = it == crackDic.end() ? nullptr : it->second.get();
    if (!crack) return;
    crack->object()->setActive(true);
    std::shared_ptr<engine::render::Material> mat = crack->sharedMaterial();
    if (mat) {
        mat->setFloat(kDissolve, kCrackStart);
        crackTW.kill();
        // Both lambdas hold the material by shared pointer, so it stays alive as long as the tween
        // does. The fade takes half the run, 2 s when T is 4.
        crackTW = engine::tween::to([mat] { return mat->getFloat(kDissolve, kCrackStart); },
                                    [mat](float v) { mat->setFloat(kDissolve, v); }, kCrackEnd, T * 0.5f)
                      .ease(engine::Ease::Linear)
                      .boundTo(crack);
    }
    if (CoWaitMove && !CoWaitMove->done) CoDelegator::StopCoroutineEx(CoWaitMove);
    CoWaitMove = CoDelegator::Coroutine(WaitDissolve(T * 0.5f, key, alive_));
}

engine::Routine FactoryMCView::WaitDissolve(float seconds, int key, std::weak_ptr<int> alive) {
    co_await engine::wait::seconds(seconds);
    // The view may be destroyed during the wait, so this comes before any member is read. The weak
    // pointer is a parameter, which keeps it in the coroutine's own frame and not in the view.
    if (alive.expired()) co_return;
    if (auto it = soilDic.find(key); it != soilDic.end()) show(it->second, false);
    if (auto it = crackDic.find(key); it != crackDic.end())
        if (engine::render::MeshRenderer* crack = it->second.get()) crack->object()->setActive(false);
}

}  // namespace game
