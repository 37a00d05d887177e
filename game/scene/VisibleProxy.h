#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

// Relays the visibility of its object's renderer: the first callback runs when it becomes visible to a camera,
// the second when no camera sees it any more.
class VisibleProxy : public engine::Component {
    STRATA_COMPONENT(VisibleProxy)
public:
    std::function<void()> OnVisibleCallBack;
    std::function<void()> OnInvisibleCallBack;

    void onVisibilityChange(bool visible) override;
};

}  // namespace game
