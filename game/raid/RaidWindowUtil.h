#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game::raid_ui {

// The object of a bound control, or null when the template lacks it.
inline engine::SceneObject* objectOf(engine::Component* c) { return c ? c->object() : nullptr; }

}  // namespace game::raid_ui
