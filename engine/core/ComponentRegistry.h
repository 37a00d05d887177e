#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

// Maps registered type names to component classes (the game's own included), for templates.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        const std::type_info* type;
    };

    static ComponentRegistry& instance();

    template <class T>
    void add() {
        add(
            std::string(T::kTypeName), [] { return std::unique_ptr<Component>(new T()); }, typeid(T));
    }
    void add(std::string name, std::function<std::unique_ptr<Component>()> make, const std::type_info& type);
    const Entry* find(std::string_view name) const;
    std::unique_ptr<Component> make(std::string_view name) const;

private:
    std::unordered_map<std::string, Entry> entries_;
};

// Registers a component type at static-initialisation time: STRATA_REGISTER_COMPONENT(RotateProxy)
#define STRATA_REGISTER_COMPONENT(Type) \
    static const bool strata_registered_##Type = (::engine::ComponentRegistry::instance().add<Type>(), true)

}  // namespace engine
