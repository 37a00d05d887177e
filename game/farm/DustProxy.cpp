/*
 * Switches a load object on and off and drives its animator by position or by trigger, doing
 * nothing when the needed reference is empty.
 */
#include "game/farm/DustProxy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace game {

STRATA_REGISTER_COMPONENT(DustProxy);

void DustProxy::fields(engine::FieldVisitor& v) {
    v.refField("anim", anim);
    v.field("dustGO", dustGO);
}

void DustProxy::SetLoaded(bool loaded) {
    // Comparing first makes repeated calls with the same value cause no activation change.
    if (auto* dust = dustGO.get(); dust && dust->selfActive() != loaded) dust->setActive(loaded);
}

void DustProxy::Scrub(std::string_view state, float normalizedTime) {
    auto* a = anim.get();
    if (!a || !a->activeAndEnabled()) return;
    const auto* asset = a->controllerAsset();
    const int id = asset ? asset->stateIndex(state) : -1;
    // An unknown state is the animator's to report.
    const float length = id >= 0 ? asset->states[static_cast<size_t>(id)].length : 0.0f;
    // For a state of length 2, a share of 0.5 scrubs to 1.0 and a share of 1.4 is clamped to the
    // end at 2.0.
    a->scrub(state, std::clamp(normalizedTime, 0.0f, 1.0f) * length);
}

void DustProxy::Fire(std::string_view trigger) {
    if (auto* a = anim.get()) a->fire(trigger);
}

}  // namespace game
