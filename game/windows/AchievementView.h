#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AchievementData;

// One row of the achievement window, living on a cell of its list: the profit bonus it gives, its text, the
// count towards its target and the claim button (grey until the target is reached), or the claimed stamp. A
// cell binds its children once and is then handed any achievement; the texts are rebuilt only for another
// achievement or another language.
class AchievementView : public engine::Component {
    STRATA_COMPONENT(AchievementView)
public:
    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::ui::Text* txtReward = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtFill = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::SceneObject* imgComplete = nullptr;
    engine::ui::Button* btnComplete = nullptr;
    engine::SceneObject* unActive = nullptr;
    AchievementData* data = nullptr;
    int achievementID = 0;  // the row whose texts are shown
    int textLang = -1;      // the language they are in

    // Shows `achievement` on `cell`, binding the cell on first use.
    void SetData(engine::SceneObject* cell, AchievementData* achievement);
    // Redraws the count, the bar, the stamp and the claim button.
    void Refresh();
    // Forgets the achievement and hides the cell.
    void ClearData();
    // The claim button.
    void OnCompleteClick();
    // What the claim button does, shared with the scenario action (the list shows only the rows in view): only
    // for a reached, unclaimed achievement, then the open window's pop-up with its bonus. False when there was
    // nothing to claim.
    static bool Claim(AchievementData* achievement);

    void onDestroy() override;

private:
    void Init(engine::SceneObject* cell);

    bool bound_ = false;
    static constexpr int kCompleteListener = 1;
};

}  // namespace game
