#pragma once

#include "engine/core/Component.h"
#include "game/core/Send.h"
#include "game/progression/GuideMgr.h"

namespace engine {
class SceneObject;
}

namespace game {

// Ties a button to a step of the tutorial guide: the button stays hidden until the guide reaches its step, and
// its pointing hand (the child "Click") is shown while that step is the newest one. It follows the guide from
// its creation for as long as its object lives.
class GuideClickProxy : public engine::Component {
    STRATA_COMPONENT(GuideClickProxy)
public:
    GuideType guideType = GuideType::None;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;
    void onDestroy() override;

    // Starts following the guide. Creation does it; a marker added to a hidden object, whose creation waits for
    // its first showing, is started by whoever added it.
    void Listen();
    // The hand shown iff `step` is this marker's step; the object shown iff the guide has reached it.
    void Refresh(GuideType step);
    // Hides the pointing hand; the button stays.
    void HideGuid();

    engine::SceneObject* clickTR = nullptr;  // child "Click": the hand, or none

private:
    void OnGuildRefresh(const Args& args);
};

}  // namespace game
