#pragma once

#include "engine/core/Component.h"

namespace game {

// A measuring aid: logs the size of its renderer's bounds.
class GetLength : public engine::Component {
    STRATA_COMPONENT(GetLength)
public:
    void ClacLength();
};

}  // namespace game
