#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyEnums.h"

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics

namespace game {

class ProductLineProxy;
class ShalfItemView;

// One product model on its way through the product line: it flies onto a shelf, rides the shelf and a carrier,
// is thrown off the carrier's end by the physics engine and then either rests in the collector's cart (the
// pile) or falls through and vanishes. The line owns every drop view and reuses the free ones; the models come
// from and go back to the object pool (group "Product"). A drop may carry an antique marker instead of showing
// its product.
class DropProductView : public engine::Tracked {
public:
    static constexpr float stopTime = 1.5f;      // seconds of falling before the drop is judged
    static constexpr float completeTime = 0.5f;  // seconds of falling before the drop counts as finished
    static constexpr float heighPos = 8.1f;      // world height at or below which a drop lies on the ground
    static constexpr float leaveHeigh = 7.3f;    // world height at or below which a drop has left the scene
    static constexpr float boundMinX = -0.6f;    // the cart's walls (world): outside them a drop falls straight
    static constexpr float boundMaxX = 0.8f;
    static constexpr float boundMinZ = -9.0f;
    static constexpr float boundMaxZ = -7.4f;

    explicit DropProductView(ProductLineProxy* line);
    ~DropProductView() override;
    DropProductView(const DropProductView&) = delete;
    DropProductView& operator=(const DropProductView&) = delete;

    // Binds a pooled model at a world position. A null model or one without a child logs "Drop Root is null!"
    // and releases the view at once (State stays None).
    void SetData(engine::SceneObject* model, const glm::vec3& worldPos, const std::string& dropName, bool isAntique);
    // Flies onto the shelf's root (0.3 s) at `localPos`, stacked slightly upward by the products already there.
    void SetUpParent(ShalfItemView* shelf, const glm::vec3& localPos);
    // Flies onto the shelf's root and vanishes on arrival; `callback` lets the shelf forget it first.
    void SetUpHideParent(ShalfItemView* shelf, const glm::vec3& localPos,
                         std::function<void(DropProductView*)> callback);
    // Rides a carrier at its origin.
    void SetLineParent(engine::Transform* tr);
    // Leaves the carrier's end under the physics engine and joins the pile (AddDropCount).
    void Drop();
    // The per-frame checks while falling (the line calls it unless a raid attacks).
    void Update();
    void Update(float dt);
    // Falls through and vanishes at its next judgement instead of resting in the pile.
    void SetHide();
    bool IsDropGround() const;
    // Carried away on the collector's body.
    void SetSuckParent(engine::Transform* tr);
    // Gone into the collector: back to the pool.
    void Suck();
    void HideAntique();
    void ShowAntique();
    void ClearData();

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Transform* Trans() const;
    engine::Transform* rootTR() const;
    engine::SceneObject* AntiqueGO() const { return antiqueGO_.get(); }
    engine::physics::Rigidbody* rb() const { return rb_.get(); }
    bool IsDropComplete() const { return isDropComplete_; }
    bool IsHide() const { return isHide; }
    ProductLineProxy* Line() const { return productLineProxy; }

    ItemState State = ItemState::None;
    std::string DropName;
    bool IsAntique = false;
    bool isHide = false;
    float curTime = 0.0f;
    std::vector<engine::Ref<engine::physics::Collider>> colliderList;

private:
    void Recycle();
    void SetAntique(bool isAntique);
    void CheckPos(bool& gone);
    void RemoveBody();
    void SetColliderLayers(int layer);
    void SetCollidersEnabled(bool on);
    void FlyTo(ShalfItemView* shelf, const glm::vec3& localPos, bool stack, std::function<void()> done);

    ProductLineProxy* productLineProxy = nullptr;
    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> rootGO_;
    engine::Ref<engine::SceneObject> antiqueGO_;
    engine::Ref<engine::physics::Rigidbody> rb_;
    engine::TweenHandle moveTW;
    engine::TweenHandle suckTW;
    bool isDropComplete_ = false;
    // The visible child's placement as the pool handed it over; the physics moves the child, so it is put back
    // before the model returns to the pool and the next taker finds it where the template has it.
    glm::vec3 rootRestPos_{0.0f};
    glm::vec3 rootRestEuler_{0.0f};
};

}  // namespace game
