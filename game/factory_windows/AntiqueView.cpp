/*
 * Tracks how much stone has been knocked off an antique model and drives its clods, dust cover and
 * glow. SetData collects the parts, BrokenStone counts hits until the stone counts as open,
 * BrokenAllStone throws off the rest, and HideDust reveals the find. ClearData ends the cycle and
 * releases the model and the glow effect.
 */
#include "game/factory_windows/AntiqueView.h"

#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/core/ObjectPool.h"
#include "game/core/ParticleMgr.h"

namespace game {

namespace {
constexpr float kClodMass = 50.0f;
constexpr float kBlastForce = 25000.0f;
constexpr float kBlastRadius = 5.0f;
}  // namespace

// Call ClearData before binding another model: this replaces the reference without destroying the
// old object. A null model leaves the view empty.
void AntiqueView::SetData(engine::SceneObject* model) {
    ItemGO = model;
    stoneList.clear();
    curBrokenCount = 0;
    dustTR = model ? model->find("Root/stains") : nullptr;
    brokenTR = model ? model->find("Root/clodbroken") : nullptr;
    if (brokenTR)
        for (size_t i = 0; i < brokenTR->childCount(); ++i) stoneList.emplace_back(brokenTR->child(i));
    if (dustTR) dustTR->setActive(true);
    if (brokenTR) brokenTR->setActive(true);
}

bool AntiqueView::BrokenStone(int count) {
    curBrokenCount += count;
    // With 10 clods and fillMul 1.3, 7 hits give 9.1 and are not enough, while 8 give 10.4 and
    // open the stone. Without clods the test passes at once, in line with GetStoneFill.
    if (fillMul * static_cast<float>(curBrokenCount) >= static_cast<float>(stoneList.size())) {
        if (dustTR) dustTR->setActive(true);
        return true;
    }
    return false;
}

float AntiqueView::GetStoneFill() const {
    // A model without clods counts as already open.
    if (stoneList.empty()) return 1.0f;
    return std::min(fillMul * static_cast<float>(curBrokenCount) / static_cast<float>(stoneList.size()), 1.0f);
}

void AntiqueView::Blast(engine::SceneObject* clod, const glm::vec3& from) {
    if (!clod) return;
    // The layer doubles as the "already off" mark: casts against Stone no longer meet the clod,
    // and BrokenAllStone skips it.
    clod->setLayer(engine::layers::StoneHide);
    auto* body = clod->get<engine::physics::Rigidbody>();
    if (!body) body = clod->add<engine::physics::Rigidbody>();
    body->mass = kClodMass;
    body->addExplosionForce(kBlastForce, from, kBlastRadius);
}

void AntiqueView::BrokenAllStone() {
    for (auto& ref : stoneList) {
        engine::SceneObject* clod = ref.get();
        if (!clod || clod->layer() == engine::layers::StoneHide) continue;
        Blast(clod, clod->transform().position());
    }
}

void AntiqueView::HideDust() {
    if (dustTR) dustTR->setActive(false);
    engine::SceneObject* model = ItemGO.get();
    if (!model) return;
    engine::SceneObject* fx = ObjectPool::Instance().Get("Particles", "glowing", false);
    if (!fx) return;
    // Seen by the window's camera only, like the model.
    engine::layers::setRecursively(fx, engine::layers::Dust, true);
    fx->transform().setPosition(model->transform().position() + glm::vec3(0.0f, 1.0f, -0.5f));
    effectGO = fx;
    if (auto* ps = fx->get<engine::ParticleSystem>()) ps->play();
}

void AntiqueView::ClearData() {
    if (engine::SceneObject* model = ItemGO.get()) engine::Engine::current().scene().destroy(model);
    ItemGO = nullptr;
    if (engine::SceneObject* fx = effectGO.get()) ObjectPool::Instance().Recycle(fx, true);
    effectGO = nullptr;
    stoneList.clear();
    // Raw pointers into the model just destroyed, so they must be dropped together with it.
    brokenTR = dustTR = nullptr;
    curBrokenCount = 0;
}

}  // namespace game
