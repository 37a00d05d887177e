/*
 * Runs the click callbacks from a copy, so a callback may change ClickEvent meanwhile.
 */
#include "game/raid/EnemyClickProxy.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

STRATA_REGISTER_COMPONENT(EnemyClickProxy);

void EnemyClickProxy::onColliderClick() {
    auto callbacks = ClickEvent;
    for (auto& cb : callbacks)
        if (cb) cb();
}

}  // namespace game
