/*
 * Registers Txt3DProxy with the engine, apart from the class itself.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/scene/Txt3DProxy.h"

namespace game {
STRATA_REGISTER_COMPONENT(Txt3DProxy);
}  // namespace game
