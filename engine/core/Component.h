#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;

// Behaviour attached to a scene object. Hooks run only while the object is active in the tree and the component
// is enabled (creation and destruction aside). Every hook is called inside the engine's exception boundary.
class Component : public Tracked {
public:
    // The hooks a component type overrides: the scene visits a component in a phase only when its type has that
    // phase's hook, so a frame costs what the components that act in it cost, not the size of the scene.
    enum Hook : unsigned {
        kFirstFrameHook = 1u << 0,
        kFrameHook = 1u << 1,
        kLateFrameHook = 1u << 2,
        kVisibilityHook = 1u << 3,
        kPlacementHook = 1u << 4,
        kAllHooks = (1u << 5) - 1,
    };

    virtual ~Component() = default;

    SceneObject* object() const { return object_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    // Creation order among every component of the scene.
    unsigned long long serial() const { return serial_; }
    void setEnabled(bool on);
    // Enabled and on an object active in the tree.
    bool activeAndEnabled() const;

    // The registered type name ("has instance destory " + name, window names on the bus).
    virtual std::string_view typeName() const = 0;
    // Lists the fields that templates set and that clones copy.
    virtual void fields(FieldVisitor&) {}
    // The Hook bits of this type (STRATA_COMPONENT works them out); a type without the macro is visited in every
    // phase.
    virtual unsigned hooks() const { return kAllHooks; }

    // Life cycle.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame(float /*dt*/) {}
    virtual void onLateFrame(float /*dt*/) {}
    virtual void onDestroy() {}
    virtual void onFocus(bool /*focused*/) {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}

    // A renderer on this object became visible to some camera, or invisible to all (checked after the late steps).
    virtual void onVisibilityChange(bool /*visible*/) {}
    // The primary pointer went down and up over this object's collider, through a camera that sees its layer.
    virtual void onColliderClick() {}
    // An animation event of an animator on this object.
    virtual void onAnimEvent(std::string_view /*function*/, std::string_view /*argument*/) {}
    // The world placement of this object (its transform or an ancestor's) or its layer changed since the placement
    // was last read. Called once until the placement is read again: a renderer takes it as "bounds to redo".
    virtual void onPlacementChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;      // onCreate ran
    bool started_ = false;      // onFirstFrame ran
    bool hookEnabled_ = false;  // last state reported through onEnable/onDisable
    bool destroyed_ = false;
    unsigned hooks_ = kAllHooks;     // hooks(), read once when attached
    unsigned long long serial_ = 0;  // creation order
};

namespace detail {
// The bit when the type's member differs from Component's own: `&T::onFrame` has Component's type exactly when
// no class between overrides it.
template <class Member, class Base>
constexpr unsigned hookBit(unsigned bit) {
    return std::is_same_v<Member, Base> ? 0u : bit;
}
}  // namespace detail

// Declares the registered type name of a component class.
#define STRATA_COMPONENT(Type) \
public: \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view typeName() const override { return kTypeName; } \
    unsigned hooks() const override { \
        using C = ::engine::Component; \
        namespace d = ::engine::detail; \
        return d::hookBit<decltype(&Type::onFirstFrame), void (C::*)()>(C::kFirstFrameHook) | \
               d::hookBit<decltype(&Type::onFrame), void (C::*)(float)>(C::kFrameHook) | \
               d::hookBit<decltype(&Type::onLateFrame), void (C::*)(float)>(C::kLateFrameHook) | \
               d::hookBit<decltype(&Type::onVisibilityChange), void (C::*)(bool)>(C::kVisibilityHook) | \
               d::hookBit<decltype(&Type::onPlacementChanged), void (C::*)()>(C::kPlacementHook); \
    } \
\
private:

}  // namespace engine
