#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

// Marks a raid model's weapon; its child "FirePos" is the muzzle the shot's fire effect is attached to.
class WeaponProxy : public engine::Component {
    STRATA_COMPONENT(WeaponProxy)
public:
    engine::Ref<engine::SceneObject> weaponGO;  // set in the template
    engine::Ref<engine::SceneObject> fireGO;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;
    // The muzzle, looked up again if the weapon was bound after creation.
    engine::SceneObject* FireGO();
};

}  // namespace game
