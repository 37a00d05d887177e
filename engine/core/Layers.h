#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class SceneObject;

// The scene's 32 object layers. One layer per object serves both drawing (camera culling masks) and physics
// (the collision matrix and cast masks). Templates name layers or give their number.
namespace layers {

constexpr int Default = 0;
constexpr int UI = 5;
constexpr int DropProduct = 8;
constexpr int DropProductComplete = 9;
constexpr int DropHide = 10;
constexpr int Stone = 11;
constexpr int StoneHide = 12;
constexpr int Dust = 13;
constexpr int Miner = 14;
constexpr int Soldier = 15;
constexpr int Farm = 16;
constexpr int Count = 32;

// -1 for a name no layer has.
int nameToLayer(std::string_view name);
// "" for an unnamed layer.
std::string_view layerName(int layer);

constexpr uint32_t bit(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
constexpr uint32_t Everything = 0xFFFFFFFFu;
// The mask of the named layers (unknown names add nothing).
uint32_t mask(std::initializer_list<std::string_view> names);

// Sets the layer of `obj` and its descendants; with activeOnly, inactive descendants (and theirs) are skipped.
void setRecursively(SceneObject* obj, int layer, bool activeOnly = false);

}  // namespace layers
}  // namespace engine
