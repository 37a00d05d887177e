/*
 * Keeps component factories in a table by type name; an unknown name yields null.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Built on first use, so registrations from static initialisers work in whatever order they run.
ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(std::string name, std::function<std::unique_ptr<Component>()> make,
                            const std::type_info& type) {
    // A separate copy, because name is moved into the entry.
    std::string key = name;
    entries_[key] = Entry{std::move(name), std::move(make), &type};
}

const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view name) const {
    auto* e = find(name);
    return e ? e->make() : nullptr;
}

}  // namespace engine
