#pragma once

#include <memory>
#include <vector>

#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/windows/MissionView.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

// The mission window: one row per mission slot with its text, progress and diamond reward. The rows follow
// every progress report while the window is open. A claim slides the row out, and the slot's new mission slides
// in; while that runs the list is not rebuilt and the window does not close.
class MissionWindow : public BaseWindowWrapper<MissionWindow> {
    STRATA_COMPONENT(MissionWindow)
public:
    // Rebinds a row to every slot (cloning rows as needed) and hides the rows left over; skipped while a claim
    // animation runs.
    void RefreshList();
    // The claim animation is over: rebuilds the list.
    void CheckAnim();
    void OnCloseClick();

    bool inAnim = false;
    engine::ui::Button* btnClose = nullptr;
    engine::SceneObject* missionPrefab = nullptr;
    std::vector<std::unique_ptr<MissionView>> viewList;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnMissionValueChange(const Args&) { RefreshList(); }
    void OnMissionComplete(const Args& args);

    static constexpr int kCloseListener = 1;
};

}  // namespace game
