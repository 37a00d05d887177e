#pragma once

#include "engine/core/Component.h"

namespace game {

// A marker on the guardian models; it carries no behaviour.
class HitProxy : public engine::Component {
    STRATA_COMPONENT(HitProxy)
};

}  // namespace game
