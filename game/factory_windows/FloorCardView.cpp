/*
 * Shows one card slot and keeps its model anchor lined up with the slot on screen. SetData and
 * Refresh switch the slot's parts to suit the card, then ask the open FloorCardWindow for a model,
 * which the window hangs under the anchor that GetPos returns. A tap goes the other way, through
 * OnClick to the window's SelectCard. The card is a plain pointer into data held elsewhere, so it
 * must be reset or replaced before that data goes away.
 */
#include "game/factory_windows/FloorCardView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/factory_windows/FloorCardWindow.h"

namespace game {

namespace {

constexpr int kClickListener = 1;

// How many reference canvas units one local unit under the model anchor spans. The placement table sizes a
// product model to about 12.5 units across, so a model fills about 100 units of a card.
constexpr float kRefUnitsPerModelUnit = 8.0f;

template <class T>
void show(const engine::Ref<T>& part, bool active) {
    if (auto* p = part.get())
        if (auto* o = p->object()) o->setActive(active);
}

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (auto* go = o.get()) go->setActive(active);
}

}  // namespace

FloorCardView::FloorCardView(engine::SceneObject* slot, CardStepType stepType) : go(slot), type(stepType) {
    if (!slot) {
        engine::logError("error FloorCardView: null slot");
        return;
    }
    animalModel = slot->find("card/AnimalModel");
    txtTitle = Util::GetChildControl<engine::ui::Text>(slot, "card/txtTitle");
    txtProfit = Util::GetChildControl<engine::ui::Text>(slot, "txtProfit");
    imgLight = Util::GetChildControl<engine::ui::Image>(slot, "card/imgLight");
    btnClick = Util::GetChildControl<engine::ui::Button>(slot, "card");
    // Read before FollowSlot first overwrites the anchor's scale; read later, one frame's result
    // would multiply into the next.
    if (auto* anchor = animalModel.get()) baseScale = anchor->transform().localScale();
    if (auto* b = btnClick.get()) b->addListener(this, kClickListener, [this] { OnClick(); });
}

FloorCardView::~FloorCardView() {
    // The listener captures this view, so it has to be removed before the view is gone.
    if (auto* b = btnClick.get()) b->removeListener(this, kClickListener);
}

void FloorCardView::SetData(FloorCardData* card) {
    floorCardData = card;
    Refresh();
}

void FloorCardView::Refresh() {
    const bool hasCard = floorCardData != nullptr;
    const bool open = hasCard && floorCardData->open;
    // An empty slot counts as not open, so it shows the label just as a face-down card does.
    show(txtTitle, !open);
    show(txtProfit, hasCard && type == CardStepType::Claim && floorCardData->profit > 0.0f);
    show(animalModel, open);
    engine::SceneObject* slot = go.get();
    // The switches above also run for a hidden slot, but a model is requested only when the slot
    // and its parents are active. The window must therefore turn a stage on before refreshing its
    // slots.
    if (!hasCard || !slot || !slot->treeActive()) return;
    if (auto* t = txtProfit.get()) t->text = "+" + engine::text::formatNumber(floorCardData->profit, "0%");
    if (FloorCardWindow* win = FloorCardWindow::Instance()) win->SetModel(this);
}

void FloorCardView::OnClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (FloorCardWindow* win = FloorCardWindow::Instance()) win->SelectCard(this);
}

engine::Transform* FloorCardView::GetPos() const {
    engine::SceneObject* anchor = animalModel.get();
    return anchor ? &anchor->transform() : nullptr;
}

void FloorCardView::FollowSlot(const engine::render::Camera& camera, float depth) const {
    engine::SceneObject* anchor = animalModel.get();
    if (!anchor || !anchor->treeActive() || !anchor->parent()) return;
    // Measured on the parent: the anchor's own scale is set here and must not feed back.
    const engine::ui::RectPlacement parent = engine::ui::placement::of(anchor->parent());
    if (!parent.inCanvas) return;
    const engine::ui::RectPlacement own = engine::ui::placement::of(anchor);
    const glm::vec2 centre = own.screenRect().center();
    const glm::vec3 at = camera.screenToWorld(centre, depth);
    const float worldPerPixel = glm::length(camera.screenToWorld(centre + glm::vec2(0.0f, 1.0f), depth) - at);
    // With canvasScale 2, parent scale 1 and 0.01 world units per pixel the factor is 0.16. A
    // model 12.5 units across then spans 2 world units, which is 200 pixels or 100 canvas units.
    const float factor = parent.canvasScale * parent.scale.y * worldPerPixel * kRefUnitsPerModelUnit;

    engine::Transform& t = anchor->transform();
    const engine::Transform* above = t.parent();
    const glm::vec3 parentScale = above ? above->lossyScale() : glm::vec3(1.0f);
    // The division below needs a non-zero scale on each axis; while a parent is collapsed the
    // anchor keeps its last pose.
    if (std::abs(parentScale.x) < 1e-6f || std::abs(parentScale.y) < 1e-6f || std::abs(parentScale.z) < 1e-6f) return;
    t.setLocalScale(baseScale * factor / parentScale);
    t.setPosition(at);
}

}  // namespace game
