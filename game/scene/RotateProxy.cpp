/*
 * Turns its object by adding to the local Euler angles frame by frame.
 */
#include "game/scene/RotateProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace game {

STRATA_REGISTER_COMPONENT(RotateProxy);

void RotateProxy::fields(engine::FieldVisitor& v) { v.field("speed", speed); }

void RotateProxy::onEnable() { transform().setLocalEuler(glm::vec3(0.0f)); }

// A speed of 90 over 0.5 seconds adds 45 degrees.
void RotateProxy::onFrame(float dt) { transform().setLocalEuler(transform().localEuler() + speed * dt); }

}  // namespace game
