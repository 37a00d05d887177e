#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Component;

// A reference field to a component of a given registered type, set by path in templates.
struct ComponentRefBase {
    Ref<Component> ref;
};
template <class T>
struct ComponentRef : ComponentRefBase {
    T* get() const { return dynamic_cast<T*>(ref.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// Visits a component's declared fields: templates set them from JSON, clones copy them (remapping references
// inside the copied tree). One description per component class serves both.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view name, bool& v) = 0;
    virtual void field(std::string_view name, int& v) = 0;
    virtual void field(std::string_view name, float& v) = 0;
    virtual void field(std::string_view name, double& v) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    virtual void field(std::string_view name, glm::vec2& v) = 0;
    virtual void field(std::string_view name, glm::vec3& v) = 0;
    virtual void field(std::string_view name, glm::vec4& v) = 0;         // also colours: "#RRGGBB[AA]" or [r,g,b,a]
    virtual void field(std::string_view name, Ref<SceneObject>& v) = 0;  // path from the template root
    virtual void field(std::string_view name, ComponentRefBase& v) = 0;  // path, component of the field's type
    virtual void field(std::string_view name, std::vector<int>& v) = 0;
    virtual void field(std::string_view name, std::vector<float>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void field(std::string_view name, std::vector<glm::vec3>& v) = 0;
    virtual void field(std::string_view name, std::vector<Ref<SceneObject>>& v) = 0;

    // Enumerations stored as their int value; templates write the member name or the number.
    template <class E>
    void enumField(std::string_view name, E& v, int (*fromName)(std::string_view)) {
        int i = static_cast<int>(v);
        enumValue(name, i, fromName);
        v = static_cast<E>(i);
    }
    // Component reference fields of type T: `refField(v, "txtName", txtName)`.
    template <class T>
    void refField(std::string_view name, ComponentRef<T>& r) {
        accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        field(name, static_cast<ComponentRefBase&>(r));
        accepts = nullptr;
    }
    // Which components a ComponentRef field may point at (set by refField while visiting it).
    bool (*accepts)(const Component*) = nullptr;

protected:
    virtual void enumValue(std::string_view name, int& v, int (*fromName)(std::string_view)) = 0;
};

}  // namespace engine
