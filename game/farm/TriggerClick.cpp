#include "game/farm/TriggerClick.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

STRATA_REGISTER_COMPONENT(TriggerClick);

void TriggerClick::onColliderClick() {
    // A snapshot: a callback may add or drop callbacks.
    const auto callbacks = MouseClick;
    for (const auto& cb : callbacks)
        if (cb) cb();
}

}  // namespace game
