#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/economy/FloorCardInfo.h"
#include "game/factory_windows/FloorCardView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine::render {
class Camera;
}

namespace game {

// The card choice of an upper floor before it is built. Stage one is a row of face-down cards: the first tap
// always turns up the floor's own product at +0 %. Stage two shows the chosen card large beside the other
// candidates, a claim button and, while a candidate is still face down, an ad button that goes back to stage
// one for one more (random) pick. Claiming saves the card on the floor's card info and runs the floor's build
// step, told whether an ad was watched. The window has no close button; closed any other way, the floor stays
// unbuilt and the turned cards are forgotten (the next opening deals them again).
//
// Turned cards show their product as a 3D model on the "UI" layer, drawn by the window's own camera
// ("ModelCamera", drawing only "UI") over the interface right after this window, so the models stand on the card
// faces and whatever opens above the window covers them. Each slot's model anchor is moved every frame to where
// the slot shows.
class FloorCardWindow : public BaseWindowWrapper<FloorCardWindow> {
    STRATA_COMPONENT(FloorCardWindow)
public:
    // How far in front of the model camera the models stand: well inside the scene's fog start, which applies
    // to every camera.
    static constexpr float kModelDepth = 3.0f;

    // Whether the window is open. Asking does not create it.
    static bool IsOpen();

    // `info` must outlive the opening (the floor-card manager keeps it for the run). Deals the candidates face
    // down and redraws.
    void SetData(FloorCardInfo* info, std::function<void(bool)> callback);
    void SelectCard(FloorCardView* view);
    void SetModel(FloorCardView* view);
    void Refresh();
    void OnClaimClick();
    void OnAdClick();

    engine::Ref<engine::SceneObject> stage1;
    std::vector<std::unique_ptr<FloorCardView>> view1List;
    engine::Ref<engine::SceneObject> stage2;
    std::vector<std::unique_ptr<FloorCardView>> view2List;
    std::unique_ptr<FloorCardView> selectView;
    engine::Ref<engine::ui::Button> btnClaim;
    engine::Ref<engine::ui::Button> btnAd;
    int chooseCount = 0;
    CardStepType curStep = CardStepType::Random;
    FloorCardInfo* cardInfo = nullptr;
    // The product models built so far by key, kept for the life of the window. A model follows its card to
    // the slot of the visible stage; a second slot showing the same product at once gets a model of its own.
    std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>> modleDic;
    std::vector<engine::Ref<engine::SceneObject>> productList;
    std::function<void(bool)> callbackAction;
    bool hasWatchAD = false;
    // The camera that draws the models (the template's "ModelCamera"); none leaves the models unplaced.
    engine::Ref<engine::render::Camera> modelCamera;

    void onLateFrame(float dt) override;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;

private:
    void SetStage2();
    void RecycleGO();
    void ResetView();
    // A model of `key` for `view`: the one already over it, else a cached one no other slot shows, else a new
    // one from the pool made ready for the window; null when the pool has no such template.
    engine::SceneObject* TakeModel(const std::string& key, const FloorCardView* view);
    // Keeps every shown slot's model anchor over its slot.
    void PlaceAnchors();
};

}  // namespace game
