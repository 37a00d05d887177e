#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;

// Behaviour attached to a scene object. Hooks run only while the object is active in the tree and the component
// is enabled (creation and destruction aside). Every hook is called inside the engine's exception boundary.
class Component : public Tracked {
public:
    virtual ~Component() = default;

    SceneObject* object() const { return object_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object active in the tree.
    bool activeAndEnabled() const;

    // The registered type name ("has instance destory " + name, window names on the bus).
    virtual std::string_view typeName() const = 0;
    // Lists the fields that templates set and that clones copy.
    virtual void fields(FieldVisitor&) {}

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

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;      // onCreate ran
    bool started_ = false;      // onFirstFrame ran
    bool hookEnabled_ = false;  // last state reported through onEnable/onDisable
    bool destroyed_ = false;
    unsigned long long serial_ = 0;  // creation order
};

// Declares the registered type name of a component class.
#define STRATA_COMPONENT(Type) \
public: \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view typeName() const override { return kTypeName; } \
\
private:

}  // namespace engine
