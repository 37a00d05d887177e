#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

// A text that rolls a whole number to its new value: headStr + value + endStr. A small change, and the first
// one after the text is shown again, jump at once.
class AnimText : public engine::Component {
    STRATA_COMPONENT(AnimText)
public:
    std::string headStr;
    std::string endStr;
    float animTime = 0.3f;
    float curAnimTime = 0.3f;
    int targetValue = 0;
    int curValue = 0;
    int lastValue = 0;
    bool skipAnim = true;
    int skipNumLimit = 3;

    void fields(engine::FieldVisitor& v) override;
    void SetHeadStr(const std::string& s) { headStr = s; }
    void SetEndStr(const std::string& s) { endStr = s; }
    void SetAnimTime(float t) { animTime = t; }
    void SetTarget(int v);

    void onFrame(float dt) override;
    void onDisable() override { skipAnim = true; }

private:
    void Write();
};

}  // namespace game
