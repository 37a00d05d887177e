#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// A product's model as windows show it: the first child of a pooled product object of that key, taken once per
// key and kept in `cache`, on the "Miner" layer its window camera draws, placed as the table of window
// placements says (keys of the third mineral share the place of "Mineral3_1"). Null, with a logged error, when
// the placement or the model is missing.
engine::SceneObject* ShowWindowProductModel(const std::string& key, engine::Transform* parent,
                                            std::map<std::string, engine::Ref<engine::SceneObject>>& cache);

}  // namespace game
