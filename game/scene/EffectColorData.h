#pragma once

#include <glm/glm.hpp>

namespace game {

// The two spark colours of one colour group of the drill effects.
struct EffectColorData {
    glm::vec4 Color1{1.0f};
    glm::vec4 Color2{1.0f};
};

}  // namespace game
