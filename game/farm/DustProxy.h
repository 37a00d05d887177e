#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

// On each of the farm car's level models: the load it carries and the animator that shows it going on and
// tipping it off. Both are set in the scene.
class DustProxy : public engine::Component {
    STRATA_COMPONENT(DustProxy)
public:
    engine::ComponentRef<engine::Animator> anim;
    engine::Ref<engine::SceneObject> dustGO;

    void fields(engine::FieldVisitor& v) override;

    // Shows or hides the load.
    void SetLoaded(bool loaded);
    // Poses the load's `state` at a share of its length (0 to 1); nothing while the animator is not running.
    void Scrub(std::string_view state, float normalizedTime);
    void Fire(std::string_view trigger);
};

}  // namespace game
