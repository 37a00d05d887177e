/*
 * Carries one pooled product model from shelf to carrier to free fall by changing its parent, its
 * tween and its physics body. SetData binds the model, FlyTo moves it onto a shelf, SetLineParent
 * puts it on a carrier, and Drop gives it a rigidbody, after which Update judges it until it rests
 * in the pile or vanishes. A non-kinematic body is what marks a drop as falling, so RemoveBody
 * also ends the judging. ClearData finishes a use: it returns the objects to the pool and the view
 * to its line.
 */
#include "game/scene/DropProductView.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/scene/AntiqueProxy.h"
#include "game/scene/ProductLineProxy.h"
#include "game/scene/ShalfItemView.h"

namespace game {

namespace {

constexpr float kFlyTime = 0.3f;
constexpr float kStackStep = 0.02f;
// A product whose model name lacks this marker lies upside down on a shelf (its model is authored that way).
constexpr std::string_view kMineralMark = "Mineral_";

int layerOf(std::string_view name) {
    int layer = engine::layers::nameToLayer(name);
    return layer < 0 ? engine::layers::Default : layer;
}

engine::SceneObject* productRootObject() {
    auto* t = ObjectPool::Instance().ProductRoot();
    return t ? t->object() : nullptr;
}

}  // namespace

DropProductView::DropProductView(ProductLineProxy* line) : productLineProxy(line) {}

DropProductView::~DropProductView() {
    // The tweens' completions point at this view.
    moveTW.kill();
    suckTW.kill();
}

engine::Transform* DropProductView::Trans() const {
    auto* go = itemGO_.get();
    return go ? &go->transform() : nullptr;
}

engine::Transform* DropProductView::rootTR() const {
    auto* go = rootGO_.get();
    return go ? &go->transform() : nullptr;
}

void DropProductView::SetData(engine::SceneObject* model, const glm::vec3& worldPos, const std::string& dropName,
                              bool isAntique) {
    isHide = false;
    DropName = dropName;
    // Lets a view that is bound again without ClearData give back its old model, marker, body and
    // tweens before the new ones replace them.
    Recycle();
    // Bound before the check below, so that ClearData can return even a childless model to the
    // pool.
    itemGO_ = model;
    if (!model || model->childCount() == 0) {
        engine::logError("Drop Root is null!");
        ClearData();
        return;
    }
    engine::SceneObject* root = model->child(0);
    rootGO_ = root;
    rootRestPos_ = root->transform().localPosition();
    rootRestEuler_ = root->transform().localEuler();

    model->transform().setPosition(worldPos);
    model->transform().setLocalEuler(glm::vec3(0.0f));

    colliderList.clear();
    std::vector<engine::physics::Collider*> found;
    // Gathered before SetAntique fetches the marker, so the list holds the product model's
    // colliders alone. They stay disabled until Drop, which keeps a product on a shelf or carrier
    // out of collisions.
    model->getAllBelow<engine::physics::Collider>(found, true);
    const int flying = layerOf("DropProduct");
    for (auto* c : found) {
        if (c->enabled()) c->setEnabled(false);
        c->object()->setLayer(flying);
        colliderList.emplace_back(c);
    }

    curTime = 0.0f;
    isDropComplete_ = false;
    SetAntique(isAntique);
    State = ItemState::InUse;
}

void DropProductView::SetAntique(bool isAntique) {
    IsAntique = isAntique;
    auto* root = rootGO_.get();
    if (isAntique) {
        auto* model = itemGO_.get();
        antiqueGO_ = model ? ObjectPool::Instance().Get("Antique", "Antique", &model->transform(), true) : nullptr;
        if (root) root->setActive(false);
    } else if (root) {
        // Recycle restores the root's placement but not its active flag, so a model last used
        // under a marker needs its root switched on again here.
        root->setActive(true);
    }
}

// The flight shared by both shelf methods. When the model or the shelf root is missing it returns
// without starting a tween, and done is not called.
void DropProductView::FlyTo(ShalfItemView* shelf, const glm::vec3& localPos, bool stack, std::function<void()> done) {
    auto* model = itemGO_.get();
    engine::Transform* shelfRoot = shelf ? shelf->RootTR() : nullptr;
    if (!model || !shelfRoot) {
        engine::logError("error DropProductView.SetUpParent: no model or shelf root");
        return;
    }
    model->setParent(shelfRoot->object(), true);
    // Counted after the reparenting, so the model itself is included: with two children already
    // there, n is 3 and the target rises by 0.06.
    const float n = static_cast<float>(shelfRoot->object()->childCount());
    if (model->name().find(kMineralMark) == std::string::npos)
        model->transform().setLocalEuler(glm::vec3(-180.0f, 180.0f, 0.0f));
    glm::vec3 target = localPos;
    if (stack) target.y += n * kStackStep;
    moveTW.kill();
    moveTW = engine::tween::localMoveTo(model, target, kFlyTime).onComplete(std::move(done));
}

void DropProductView::SetUpParent(ShalfItemView* shelf, const glm::vec3& localPos) {
    if (shelf) ++shelf->ProductCount;
    FlyTo(shelf, localPos, true, [this] { moveTW = {}; });
}

void DropProductView::SetUpHideParent(ShalfItemView* shelf, const glm::vec3& localPos,
                                      std::function<void(DropProductView*)> callback) {
    // The callback runs while the model is still bound; ClearData afterwards unbinds it and hands
    // the view back to the line, where it can be taken again.
    FlyTo(shelf, localPos, false, [this, cb = std::move(callback)] {
        moveTW = {};
        if (cb) cb(this);
        ClearData();
    });
}

void DropProductView::SetLineParent(engine::Transform* tr) {
    auto* model = itemGO_.get();
    if (!model || !tr) {
        engine::logError("error DropProductView.SetLineParent: no model or carrier");
        return;
    }
    // On the line the marker's tap hint goes away.
    if (auto* antique = AntiqueGO())
        if (auto* proxy = antique->get<AntiqueProxy>()) proxy->SetLine();
    // A fly-in still running would keep writing shelf-local coordinates under the carrier and throw the
    // product far off the line; on the carrier it sits at the origin.
    moveTW.kill();
    moveTW = {};
    model->setParent(tr->object(), true);
    model->transform().setLocalPosition(glm::vec3(0.0f));
    model->transform().setLocalEuler(glm::vec3(0.0f));
}

void DropProductView::Drop() {
    auto* model = itemGO_.get();
    if (!model) {
        engine::logError("error DropProductView.Drop: no model");
        return;
    }
    model->setParent(productRootObject(), true);
    SetCollidersEnabled(true);
    RemoveBody();

    engine::physics::Rigidbody* body = nullptr;
    // The body goes on whichever object is visible: the marker for an antique, otherwise the root.
    if (IsAntique) {
        auto* antique = antiqueGO_.get();
        if (!antique) {
            ClearData();
            return;
        }
        body = antique->add<engine::physics::Rigidbody>();
        // Antiques never join the pile.
        SetHide();
    } else if (auto* root = rootGO_.get()) {
        body = root->add<engine::physics::Rigidbody>();
    }
    if (!body) {
        ClearData();
        return;
    }
    rb_ = body;
    body->setKinematic(false);
    body->setVelocity(glm::vec3(0.0f));
    // The push along x varies between 36 and 104 (0.45 * 80 to 1.3 * 80), so drops do not all
    // follow the same path.
    const float f = engine::Engine::current().random().range(0.45f, 1.3f);
    body->addForce(glm::vec3(f * 80.0f, 4.0f, 0.0f), engine::physics::ForceMode::Force);
    // Sent only once a body exists; the early exits above release the view without this message,
    // and they send no RemoveDropCount either.
    Send::SendMsg(SendType::AddDropCount, MakeArgs(this));
}

void DropProductView::Update() { Update(engine::Engine::current().clock().delta()); }

void DropProductView::Update(float dt) {
    if (State != ItemState::InUse) return;
    auto* body = rb_.get();
    if (!body || body->isKinematic()) return;
    bool gone = false;
    CheckPos(gone);
    // ClearData has already given the view back to the line, so nothing below may touch it.
    if (gone) return;

    curTime += dt;
    if (curTime >= completeTime) isDropComplete_ = true;
    // At 1.5 s the drop is judged: a root at height 8.0 counts as on the ground and vanishes, one
    // at 8.5 stays in the pile. Drops marked by SetHide, antiques among them, vanish at any
    // height.
    if (curTime >= stopTime) {
        curTime = 0.0f;
        if (isHide || IsDropGround()) {
            Send::SendMsg(SendType::RemoveDropCount, MakeArgs(this));
            ClearData();
        } else {
            // At rest in the cart: a static part of the pile from now on.
            RemoveBody();
            SetColliderLayers(layerOf("DropProductComplete"));
        }
    }
}

// A root at or below 7.3 ends the drop at once, without waiting for the judgement. Outside the
// walls only the sideways speed is cancelled: at x = 0.9 a velocity of (2, -3, 1) becomes (0, -3,
// 0).
void DropProductView::CheckPos(bool& gone) {
    engine::Transform* root = rootTR();
    if (!root) return;
    const glm::vec3 p = root->position();
    if (p.y <= leaveHeigh) {
        Send::SendMsg(SendType::RemoveDropCount, MakeArgs(this));
        ClearData();
        gone = true;
        return;
    }
    if (p.z <= boundMinZ || p.z >= boundMaxZ || p.x <= boundMinX || p.x >= boundMaxX) {
        if (auto* body = rb_.get()) {
            const glm::vec3 v = body->velocity();
            body->setVelocity(glm::vec3(0.0f, v.y, 0.0f));
        }
    }
}

void DropProductView::SetHide() {
    isHide = true;
    SetColliderLayers(layerOf("DropHide"));
}

bool DropProductView::IsDropGround() const {
    engine::Transform* root = rootTR();
    return root && root->position().y <= heighPos;
}

void DropProductView::SetSuckParent(engine::Transform* tr) {
    RemoveBody();
    auto* model = itemGO_.get();
    if (model && tr) model->setParent(tr->object(), true);
}

void DropProductView::Suck() {
    RemoveBody();
    if (auto* model = itemGO_.get()) model->setParent(productRootObject(), true);
    // Must come before ClearData, which empties colliderList.
    SetCollidersEnabled(false);
    ClearData();
}

void DropProductView::HideAntique() {
    if (auto* a = antiqueGO_.get()) a->setActive(false);
}

void DropProductView::ShowAntique() {
    if (auto* a = antiqueGO_.get()) a->setActive(true);
}

// Without a current engine there is no scene to destroy the body in, and only the reference is
// dropped.
void DropProductView::RemoveBody() {
    if (auto* body = rb_.get()) {
        if (auto* e = engine::Engine::currentOrNull()) e->scene().destroy(body);
    }
    rb_ = nullptr;
}

void DropProductView::SetColliderLayers(int layer) {
    for (auto& c : colliderList)
        if (auto* col = c.get()) col->object()->setLayer(layer);
}

void DropProductView::SetCollidersEnabled(bool on) {
    for (auto& c : colliderList)
        if (auto* col = c.get()) col->setEnabled(on);
}

// Unbinds the objects but leaves State and DropName to the callers.
void DropProductView::Recycle() {
    RemoveBody();
    if (auto* antique = antiqueGO_.get()) {
        ObjectPool::Instance().Recycle(antique, true);
        Send::SendMsg(SendType::RecycleAntique);
    }
    antiqueGO_ = nullptr;
    // Also when the marker never came: the line must not keep listing this view as an antique carrier.
    if (productLineProxy) productLineProxy->RemoveAntiqueDrop(this);
    IsAntique = false;
    moveTW.kill();
    moveTW = {};
    suckTW.kill();
    suckTW = {};
    if (auto* model = itemGO_.get()) {
        // The saved placement is local to the model, so a root that no longer hangs under it is
        // left alone.
        if (auto* root = rootGO_.get(); root && root->parent() == model) {
            root->transform().setLocalPosition(rootRestPos_);
            root->transform().setLocalEuler(rootRestEuler_);
        }
        ObjectPool::Instance().Recycle(model, true);
    }
    itemGO_ = nullptr;
    rootGO_ = nullptr;
    colliderList.clear();
}

void DropProductView::ClearData() {
    isDropComplete_ = false;
    DropName.clear();
    Recycle();
    State = ItemState::None;
    // By now State is None and the model is gone, so the line may pass this view to SetData again
    // as soon as it has it back.
    if (productLineProxy) {
        productLineProxy->ForgetDrop(this);
        productLineProxy->AddFreeDrop(this);
    }
}

}  // namespace game
