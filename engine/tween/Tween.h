#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui

namespace detail {
struct TweenState;
}

// A tween in flight, shared between the manager and whoever holds the handle. Options are set by chaining right
// after creation (the start value is captured at the first advance, so anything set in the same frame counts):
//     tween::localMoveXTo(obj, 750.f, 0.5f).ease(Ease::Linear).unscaled().onComplete(f);
// A default handle, or one whose tween has ended, is inert: every call on it is a no-op.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle ease(Ease e) const;
    TweenHandle delay(float seconds) const;
    // Advances on unscaled time (windows keep animating at time scale 0).
    TweenHandle unscaled(bool on = true) const;
    // The end value is an offset from the start value (rotations past 360 degrees keep every turn). Paths
    // ignore it: their waypoints are world points.
    TweenHandle relative(bool on = true) const;
    // Runs once, after the end value is applied, in the tween phase (or inside kill(true)).
    TweenHandle onComplete(std::function<void()> fn) const;
    // Ties a value tween to an owner: once the owner dies the tween is dropped without calling back.
    TweenHandle boundTo(const Tracked* owner) const;
    TweenHandle boundTo(std::weak_ptr<const void> owner) const;

    // Ends the tween. kill() leaves the value where it is and runs no completion: callers clear their own state.
    // kill(true) applies the end value and runs onComplete now. Safe from inside any tween callback.
    void kill(bool complete = false) const;
    void complete() const { kill(true); }
    bool active() const;
    bool isActive() const { return active(); }

    bool operator==(const TweenHandle& o) const { return state_ == o.state_; }

private:
    friend class Tweens;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::TweenState> state_;
};

// All running tweens; owned by the Engine and advanced once per frame after the routines. Tweens run in creation
// order, so of two tweens on one property the later one writes last. A tween created during a pass (say from a
// completion) first advances in the next frame's pass. The first advance of every tween adds no time: it
// captures the start value and applies it, so a zero-length tween completes in the first pass after its
// creation, never inside the creating call.
class Tweens {
public:
    Tweens() = default;
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle add(std::shared_ptr<detail::TweenState> state);
    void advance(float scaledDelta, float unscaledDelta);
    // Every tween on `target`: a scene object (its transform and the components on it) or a component.
    void killAllOf(const Tracked* target, bool complete = false);
    void killAll();
    size_t activeCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenState>> list_;
};

// A scene object whose transform a tween drives; converts from the object, its transform or one of its
// components. The tween holds it weakly and stops silently when the object is destroyed.
struct TweenTarget {
    TweenTarget(SceneObject* object) : object(object) {}
    TweenTarget(Transform& transform);
    TweenTarget(Component* component);
    SceneObject* object = nullptr;
};

// Factories: each registers with Engine::current().tweens() and returns the handle (inert when the target is
// null or there is no engine). Duration in seconds; the default ease is OutQuad.
namespace tween {

TweenHandle moveTo(TweenTarget target, const glm::vec3& world, float duration);
TweenHandle localMoveTo(TweenTarget target, const glm::vec3& local, float duration);
TweenHandle localMoveXTo(TweenTarget target, float x, float duration);
TweenHandle localMoveYTo(TweenTarget target, float y, float duration);
TweenHandle localMoveZTo(TweenTarget target, float z, float duration);
TweenHandle scaleTo(TweenTarget target, float uniform, float duration);
TweenHandle scaleTo(TweenTarget target, const glm::vec3& scale, float duration);
TweenHandle scaleZTo(TweenTarget target, float z, float duration);
// Local Euler angles in degrees, interpolated per axis (never the shortest way round).
TweenHandle rotateTo(TweenTarget target, const glm::vec3& eulerDegrees, float duration);
// World position along a Catmull-Rom curve from the current position through `waypoints` (10 samples per
// span), at constant speed along the sampled length; the ease shapes the fraction of that length.
TweenHandle pathTo(TweenTarget target, std::vector<glm::vec3> waypoints, float duration);

// Colour alpha of a graphic, or the alpha of a whole group.
TweenHandle fadeTo(ui::Image* image, float alpha, float duration);
TweenHandle fadeTo(ui::Text* text, float alpha, float duration);
TweenHandle fadeTo(ui::CanvasGroup* group, float alpha, float duration);
TweenHandle fillTo(ui::Image* image, float fillAmount, float duration);
// One axis of an interface rect's anchored position.
TweenHandle anchorXTo(ui::RectTransform* rect, float x, float duration);
TweenHandle anchorYTo(ui::RectTransform* rect, float y, float duration);

// Any other value (an alpha group, a material float, a rolling number). Bind it to an owner with boundTo() so
// a destroyed owner ends the tween; unbound, the getter and setter must stay valid while it runs.
TweenHandle to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenHandle to(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& end,
               float duration);
TweenHandle fadeTo(std::function<float()> get, std::function<void(float)> set, float alpha, float duration);
// The same curve as the world path above, for a position kept elsewhere (an interface object placed in its
// canvas's own world units).
TweenHandle pathTo(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                   std::vector<glm::vec3> waypoints, float duration);

}  // namespace tween

}  // namespace engine
