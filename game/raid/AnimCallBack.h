#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Hands the animation events of the object's clips ("AnimCallBackEvent" with a text) to code.
class AnimCallBack : public engine::Component {
    STRATA_COMPONENT(AnimCallBack)
public:
    std::vector<std::function<void(std::string_view)>> CallBack;

    void onAnimEvent(std::string_view function, std::string_view argument) override;
    void AnimCallBackEvent(std::string_view name);
};

}  // namespace game
