/*
 * Rolls a displayed whole number towards a target over animTime. SetTarget either starts a roll or
 * jumps, and onFrame rewrites the text until the roll lands exactly on the target.
 */
#include "game/factory_windows/AnimText.h"

#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/core/ToolMgr.h"

namespace game {

STRATA_REGISTER_COMPONENT(AnimText);

void AnimText::fields(engine::FieldVisitor& v) {
    v.field("headStr", headStr);
    v.field("endStr", endStr);
    v.field("animTime", animTime);
    v.field("skipNumLimit", skipNumLimit);
}

void AnimText::SetTarget(int v) {
    // With the limit at 3, going from 10 to 13 jumps and from 10 to 14 rolls.
    if (std::abs(curValue - v) > skipNumLimit && !skipAnim) {
        curAnimTime = 0.0f;
        targetValue = v;
        // Starting from the shown value keeps a retarget in mid-roll from jumping back.
        lastValue = curValue;
        return;
    }
    skipAnim = false;
    // Marks the roll as finished, so onFrame stays idle.
    curAnimTime = animTime;
    targetValue = curValue = lastValue = v;
    Write();
}

void AnimText::onFrame(float dt) {
    if (curAnimTime >= animTime) return;
    curAnimTime += dt;
    curValue = curAnimTime >= animTime ? targetValue : ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
    Write();
}

void AnimText::Write() {
    if (auto* text = object()->get<engine::ui::Text>()) text->text = headStr + std::to_string(curValue) + endStr;
}

}  // namespace game
