#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class SoldierInfo;

// A floor's guard post. It shows either its post button or the floor's guardian, and reports taps on its
// collider to the floor view with the guardian shown (none for an empty post).
class SoldierClickProxy : public engine::Component {
    STRATA_COMPONENT(SoldierClickProxy)
public:
    std::function<void(SoldierInfo*)> ClickEvent;

    void onCreate() override;
    void onColliderClick() override;

    void ShowSoldier(SoldierInfo* soldierInfo);
    void HideSoldier();
    void ClearData() { HideSoldier(); }

    // The guardian shown on the post, or none.
    SoldierInfo* ShownSoldier() const { return shown_; }

    engine::SceneObject* btnGO = nullptr;  // child "Guard": the post button

private:
    SoldierInfo* shown_ = nullptr;
};

}  // namespace game
