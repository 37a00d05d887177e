#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class FloorInfo;

// Celebrates a floor the drill has just reached: the floor's product turns in a 3D view of its own and OK
// closes the window. In the first factory of a game never cleared, OK also points the player to the oil well
// (floor 3) and to the second drill (floor 5).
//
// The model view "Root/Model" is a stage inside the panel. The window camera ("Root/Camera") draws only the
// "Miner" layer, into that rect on screen (its viewport follows the rect every frame), over the interface right
// after this window: the panel and the shared dim mask lie under the model, whatever opens above covers it.
class NewFloorWindow : public BaseWindowWrapper<NewFloorWindow> {
    STRATA_COMPONENT(NewFloorWindow)
public:
    static constexpr float WIDE_SCREEN_ASPECT = 0.7f;
    static constexpr float WIDE_SCREEN_ORTHO_SIZE = 3.0f;

    engine::ui::Button* btnOK = nullptr;
    FloorInfo* floorInfo = nullptr;  // none while closed
    engine::Transform* ProductModleTR = nullptr;
    engine::Ref<engine::SceneObject> productGO;
    // The position of the new floor in its factory (1 to 10), as the drill run passed it.
    int FloorID = 0;
    engine::render::Camera* floorCamera = nullptr;
    // Every model built so far by its key ("Mineral2_13"), kept for the life of the window.
    std::map<std::string, engine::Ref<engine::SceneObject>> modleDic;
    // The on-screen area of the model view ("Root/Model").
    engine::ui::RectTransform* modelRect = nullptr;

    void SetData(FloorInfo* info, int id);
    void OnOKClick();
    // Puts the camera's viewport on the model view's rect on screen.
    void FitCamera();

    void onLateFrame(float dt) override;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;

private:
    void HideProduct();
};

}  // namespace game
