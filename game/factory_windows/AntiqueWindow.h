#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/paint/Paint.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/factory_windows/AnimText.h"
#include "game/factory_windows/AntiqueView.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/RewardPlusBtnProxy.h"

namespace game {

class FloorInfo;
class RotateProxy;

// The antique dig: a stone block turns on its stand; taps knock clods off with the hammer until about three
// quarters are gone, then the brush rubs the dust off. A clean antique is sold for the coins fixed when the
// window opened, or (for an ad, free the very first time) placed on a floor of the current factory.
class AntiqueWindow : public BaseWindowWrapper<AntiqueWindow> {
    STRATA_COMPONENT(AntiqueWindow)
public:
    enum class Opration { Hammer = 0, Brush = 1, Complete = 2 };
    static constexpr float EFFECT_TIME = 0.15f;

    double addGold = 0.0;
    engine::SceneObject* AntiqueRoot = nullptr;
    RotateProxy* rotateProxy = nullptr;
    engine::ui::RectTransform* hammerRT = nullptr;
    engine::ui::RectTransform* brushRT = nullptr;
    engine::ui::RectTransform* Root = nullptr;
    engine::ui::EventTrigger* imgCtrl = nullptr;
    bool isDown = false;
    glm::vec2 downPos{0.0f};
    glm::vec2 dragPos{0.0f};
    // The camera that draws the dig; pointer rays are cast through it.
    engine::render::Camera* stageCamera = nullptr;
    engine::ui::RectTransform* stageRT = nullptr;
    // The camera that draws the replace panel's product model, and the rect it draws into.
    engine::render::Camera* productCamera = nullptr;
    engine::ui::RectTransform* productRT = nullptr;
    std::unique_ptr<AntiqueView> antiqueView;
    engine::Animator* hammerAnimator = nullptr;
    engine::Animator* brushAnimator = nullptr;
    Opration OprationType = Opration::Hammer;
    engine::paint::PaintBrush* p3DPaintSphere = nullptr;
    bool isBrushMoveComplete = false;
    AnimText* txtFill = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::SceneObject* fillRT = nullptr;
    engine::RoutineHandle CoDelay;
    engine::TweenHandle fillTW;
    engine::SceneObject* moneyRT = nullptr;
    engine::SceneObject* lightRT = nullptr;
    engine::ui::Text* txtMoney = nullptr;
    engine::ui::Button* btnSell = nullptr;
    engine::ui::Text* txtTip = nullptr;
    float tempFill = 0.0f;
    FloorInfo* floorInfo = nullptr;
    int antiqueIndex = 0;
    engine::ui::Text* txtReplace = nullptr;
    engine::ui::Text* txtReplaceDes = nullptr;
    engine::ui::Text* txtReplaceAdd = nullptr;
    engine::ui::Button* btnReplace = nullptr;
    engine::Transform* ProductModleTR = nullptr;
    engine::SceneObject* ReplaceRoot = nullptr;
    float effectTime = EFFECT_TIME;
    bool isEffectReady = true;
    engine::SceneObject* imgADRT = nullptr;
    engine::ui::RectTransform* replaceRT = nullptr;
    RewardPlusBtnProxy* rewardPlusBtnProxy = nullptr;  // on the replace button
    glm::vec2 hammerSpawnPos{0.0f};
    glm::vec2 brushSpawnPos{0.0f};
    engine::Ref<engine::SceneObject> productGO;
    std::map<std::string, engine::Ref<engine::SceneObject>> modleDic;

    void SetData(double gold);
    // The pointer handlers of the dig area, by screen point (pixels, origin bottom-left).
    void OnPointerDown(glm::vec2 screen);
    void OnDrag(glm::vec2 screen);
    void OnPointerUp();
    void OnSellClick();
    void OnReplaceClick();
    // Places the antique on the offered floor and closes the window.
    void Success();
    // A screen point over the middle of the dig, where the stone is.
    glm::vec2 StageCentre() const;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;
    void OnClose() override;
    void onFrame(float dt) override;
    void onLateFrame(float dt) override;

private:
    void TryBreakStone(glm::vec2 screen);
    engine::Routine HitRoutine(glm::vec3 hitPoint, std::vector<engine::Ref<engine::SceneObject>> clods);
    void OnHitShown(bool complete);
    void SetBrushPos(glm::vec2 screen);
    void SetFill(float fill, std::function<void()> done);
    void SetRewardView(bool show);
    void RefreshReplace(bool show);
    void RefreshNewPlayer();
    void StopAll();
    glm::vec2 ToRootLocal(glm::vec2 screen) const;
    void FitCamera();

    std::vector<engine::TweenHandle> slides_;
    engine::TweenHandle turnBack_;
};

}  // namespace game
