#include "game/scene/VisibleProxy.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

STRATA_REGISTER_COMPONENT(VisibleProxy);

void VisibleProxy::onVisibilityChange(bool visible) {
    // A copy: a callback may replace the callbacks.
    auto fn = visible ? OnVisibleCallBack : OnInvisibleCallBack;
    if (fn) fn();
}

}  // namespace game
