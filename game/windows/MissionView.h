#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class MissionInfo;

// One row of the mission window over a copy of the row template: the slot's text, its progress bar, the diamond
// reward on the claim button and the grey cover while the goal is not reached. A claimed row slides out to the
// right; the mission that takes its slot slides in from the left.
class MissionView {
public:
    explicit MissionView(engine::SceneObject* go);
    ~MissionView();
    MissionView(const MissionView&) = delete;
    MissionView& operator=(const MissionView&) = delete;

    // Shows `info` (hidden for an empty slot); slides in when this row was just claimed.
    void SetData(MissionInfo* info);
    void Refresh();
    // Unbinds the claim button and hides the row.
    void ClearData();
    void OnCompleteClick();
    // The claim animation of slot `index`: that row slides out, then the window rebuilds its list. True when
    // this row shows that slot.
    bool CheckComplete(int index);

    engine::SceneObject* ItemGO = nullptr;
    engine::ui::RectTransform* bg = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::ui::Text* txtReward = nullptr;
    engine::ui::Image* imgBtnLock = nullptr;
    engine::ui::Button* btnComplete = nullptr;
    MissionInfo* missionInfo = nullptr;
    engine::TweenHandle tweener;
    float offsetBgX = 750.0f;
    bool refreshX = false;

    static constexpr float kSlideTime = 0.5f;

private:
    static constexpr int kCompleteListener = 1;
    engine::Ref<engine::ui::Button> buttonRef_;  // the rows may go before the window that owns this view
};

}  // namespace game
