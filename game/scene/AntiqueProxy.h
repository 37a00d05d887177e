#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Send.h"

namespace engine {
class SceneObject;
}

namespace game {

// The antique marker riding on a product or a dropped product of the factory. A tap on it opens the dig with
// a sale price from the current income; its hint shows while the first-antique tutorial runs.
class AntiqueProxy : public engine::Component {
    STRATA_COMPONENT(AntiqueProxy)
public:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onColliderClick() override;

    // What a tap on a marker opens, shared with the scenario actions: the dig window with a sale price from
    // the current income (10 to 30 times three seconds of it). Returns that price.
    static double OpenDig();

    // The marker's drop is handed to a carrier of the product line.
    void SetLine();
    void OnHideTeach(const Args&);

    engine::Ref<engine::SceneObject> teachGO;  // child "imgTeach"
};

}  // namespace game
