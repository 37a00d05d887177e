/*
 * Registers the component, whose class adds nothing of its own.
 */
#include "game/raid/HitProxy.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

STRATA_REGISTER_COMPONENT(HitProxy);

}  // namespace game
