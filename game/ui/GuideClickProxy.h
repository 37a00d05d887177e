#pragma once

#include "engine/core/Component.h"
#include "game/progression/GuideMgr.h"

namespace engine {
class SceneObject;
}

namespace game {

// Ties a button to a step of the tutorial guide. For now it only carries its step and its pointing hand.
class GuideClickProxy : public engine::Component {
    STRATA_COMPONENT(GuideClickProxy)
public:
    GuideType guideType = GuideType::None;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;

    // Hides the pointing hand; the button stays.
    void HideGuid();

    engine::SceneObject* clickTR = nullptr;  // child "Click": the hand, or none
};

}  // namespace game
