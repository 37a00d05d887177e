/*
 * Translates between layer names and numbers, combines named layers into masks and assigns a layer
 * down an object tree.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/SceneObject.h"

namespace engine::layers {

namespace {
// Indices not set here, such as 1 to 4, keep an empty name.
constexpr std::array<std::string_view, Count> kNames = [] {
    std::array<std::string_view, Count> n{};
    n[Default] = "Default";
    n[UI] = "UI";
    n[DropProduct] = "DropProduct";
    n[DropProductComplete] = "DropProductComplete";
    n[DropHide] = "DropHide";
    n[Stone] = "Stone";
    n[StoneHide] = "StoneHide";
    n[Dust] = "Dust";
    n[Miner] = "Miner";
    n[Soldier] = "Soldier";
    n[Farm] = "Farm";
    return n;
}();
}  // namespace

int nameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer, 1.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view layerName(int layer) { return layer >= 0 && layer < Count ? kNames[layer] : std::string_view(); }

uint32_t mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // An unknown name becomes -1, for which bit gives 0. UI with Dust gives 32 | 8192 = 8224.
    for (auto n : names) m |= bit(nameToLayer(n));
    return m;
}

void setRecursively(SceneObject* obj, int layer, bool activeOnly) {
    // With activeOnly, an inactive obj ends the walk at once, even when it is the root passed in.
    if (!obj || (activeOnly && !obj->selfActive())) return;
    obj->setLayer(layer);
    for (size_t i = 0; i < obj->childCount(); ++i) setRecursively(obj->child(i), layer, activeOnly);
}

}  // namespace engine::layers
