#include "game/scene/FxEarnProxy.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "game/core/ToolMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/scene/FloorView.h"
#include "game/scene/Txt3DModule.h"

namespace game {

STRATA_REGISTER_COMPONENT(FxEarnProxy);

namespace {
const glm::vec3 kParkPos{0.0f, 100.0f, 0.0f};
}  // namespace

void FxEarnProxy::onCreate() { Bind(); }

void FxEarnProxy::Bind() {
    if (!txtEarn)
        if (auto* text = object()->find("Text (M3D)")) txtEarn = text->get<Txt3DModule>();
    if (!anim) anim = object()->getBelow<engine::Animator>(true);
}

void FxEarnProxy::SetData(double gain, game::FloorView* floorView) {
    Bind();
    FloorView = floorView;
    State = ItemState::InUse;
    curTime = 0.0f;
    // The text carries the boost multiplier too, so a boost starting or ending rewrites it even for the same gain.
    const float mul = BoostMgr::Instance().GetTotalMul();
    if (gain != lastShow || mul != lastMul) {
        lastShow = gain;
        lastMul = mul;
        std::string text = "+" + ToolMgr::Instance().ACNumToRound(gain, 3);
        if (mul > 1.0f) text += " x" + engine::text::toText(mul);
        if (txtEarn) txtEarn->SetText(text);
    }
    object()->setActive(true);
    if (anim) {
        // A pop-up taken back from the free list is still running its last rise: start it over.
        anim->restart();
        anim->fire("Show");
    }
}

void FxEarnProxy::onFrame(float dt) {
    if (State != ItemState::InUse) return;
    curTime += dt;
    if (curTime >= kLifeTime) ClearData(false);
}

void FxEarnProxy::ClearData(bool clearWorld) {
    State = ItemState::None;
    curTime = 0.0f;
    if (clearWorld)
        object()->setActive(false);
    else
        transform().setPosition(kParkPos);
    if (auto* view = FloorView) view->HideEarn(this);
}

}  // namespace game
