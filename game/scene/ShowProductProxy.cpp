/*
 * Registers the product placement table as an engine component.
 */
#include "game/scene/ShowProductProxy.h"

#include "engine/core/ComponentRegistry.h"

namespace game {
STRATA_REGISTER_COMPONENT(ShowProductProxy);
}  // namespace game
