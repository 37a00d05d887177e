/*
 * Shows a new floor's product through the window's own camera and decides what OK leads to.
 * SetData hides the previous model and takes the one for the floor's product key, sharing modleDic
 * with the model helper; FitCamera keeps the camera's viewport on the panel's rect, once in
 * InitMsg and again every late frame. OK reads floorInfo before it closes the window, because
 * OnClose clears it.
 */
#include "game/factory_windows/NewFloorWindow.h"

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/log/Log.h"
#include "game/config/RefFloor.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/factory_windows/WindowProductModel.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(NewFloorWindow);

namespace {
constexpr int kOKListener = 1;
// The first factory's floors (table ids) whose OK points somewhere in a game never cleared.
constexpr int kOilFloorID = 3;
constexpr int kNewDrillFloorID = 5;
}  // namespace

void NewFloorWindow::InitCtrl() {
    btnOK = Util::GetChildControl<engine::ui::Button>(object(), "Root/btnOK");
    if (auto* model = object()->find("Root/Model/ProductModle")) ProductModleTR = &model->transform();
    floorCamera = Util::GetChildControl<engine::render::Camera>(object(), "Root/Camera");
    modelRect = Util::GetChildControl<engine::ui::RectTransform>(object(), "Root/Model");
    // Drawn over this window, not under the whole interface.
    if (floorCamera) floorCamera->overInterface = object();
    // Width over height: 1536 x 2048 gives 0.75, above 0.7, and takes the wide size; 1080 x 1920
    // gives about 0.56 and keeps the template's. FitCamera changes the viewport, not this size.
    const glm::vec2 screen = engine::render::Camera::screenSize();
    if (floorCamera && screen.y > 0.0f && screen.x / screen.y > WIDE_SCREEN_ASPECT)
        floorCamera->orthographicSize = WIDE_SCREEN_ORTHO_SIZE;
}

void NewFloorWindow::InitMsg() {
    if (btnOK) btnOK->addListener(this, kOKListener, [this] { OnOKClick(); });
    FitCamera();
}

void NewFloorWindow::ClearMsg() {
    if (btnOK) btnOK->removeListener(this, kOKListener);
}

// The model is hidden, not destroyed, because modleDic still holds it for the next floor with the
// same product.
void NewFloorWindow::HideProduct() {
    if (auto* go = productGO.get()) go->setActive(false);
    productGO = nullptr;
}

void NewFloorWindow::SetData(FloorInfo* info, int id) {
    if (ProductModleTR) ProductModleTR->setLocalEuler(glm::vec3(0.0f));
    // Hidden before the check below, so a missing floor leaves an empty stage and not the last
    // floor's product.
    HideProduct();
    floorInfo = info;
    FloorID = id;
    if (!floorInfo || !floorInfo->RefFloor) {
        engine::logError("FloorInfo is null!");
        return;
    }
    const std::string key =
        engine::enumText(floorInfo->RefFloor->ProductType) + "_" + std::to_string(floorInfo->GetProductID());
    productGO = ShowWindowProductModel(key, ProductModleTR, modleDic);
}

void NewFloorWindow::OnOKClick() {
    // The switch uses the floor's table id, while the ad check further down uses the member
    // FloorID, the position in the factory. The two must not be swapped.
    if (floorInfo && floorInfo->RefFloor && ResetWorldMgr::Instance().ResetWorldLevel <= 0) {
        switch (floorInfo->RefFloor->FloorID) {
        case kOilFloorID: Send::SendMsg(SendType::MoveToOilView); break;
        case kNewDrillFloorID:
            WindowMgr::Instance().OpenWindow<NewDrillWindow>();
            // Asked for after OpenWindow, then given its drill and redrawn, the same two steps as
            // its SetData.
            if (auto* drillWin = NewDrillWindow::Instance()) {
                drillWin->nextDrillInfo = DrillMgr::Instance().GetNextDrill();
                drillWin->Refresh();
            }
            break;
        default: break;
        }
    }
    if (floorInfo && FloorID >= 2 && !floorInfo->IsAdUnlock)
        if (auto* ads = ZarnGames::AdManager::Instance()) ads->ShowInterstitialAD();
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<NewFloorWindow>();
}

void NewFloorWindow::OnClose() {
    HideProduct();
    floorInfo = nullptr;
    BaseWindow::OnClose();
}

void NewFloorWindow::FitCamera() {
    if (!floorCamera || !modelRect) return;
    const glm::vec2 screen = engine::render::Camera::screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const engine::ui::Rect r = modelRect->screenRect();
    // Turns pixels into fractions of the screen: on 1000 x 2000, a rect from (100, 300) to (500,
    // 900) becomes x 0.1, y 0.15, width 0.4, height 0.3. The early returns above keep the last
    // viewport when the screen has no size.
    floorCamera->viewport =
        glm::vec4(r.min.x / screen.x, r.min.y / screen.y, r.width() / screen.x, r.height() / screen.y);
}

void NewFloorWindow::onLateFrame(float) { FitCamera(); }

}  // namespace game
