/*
 * Moves one pooled currency icon in two legs: a short burst away from its start, then a flight to
 * its target, after which it returns to the pool. SetData comes first to bind and show the image,
 * then Spawn starts the burst, whose end calls Collect, whose end calls ClearData. Both legs
 * animate the same world position through setPosition, which converts it to a canvas point, and
 * share one tween handle, so a new leg first kills the old one.
 */
#include "game/ui/FxCoinProxy.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_COMPONENT(FxCoinProxy);

// The object is reused, so the flag is cleared here: a value left from an earlier flight would let
// a pointer start the second leg too early.
void FxCoinProxy::SetData(std::string_view iconStr) {
    imgCoin = Util::GetChildControl<engine::ui::Image>(object(), "imgIcon");
    Util::SetSprite(imgCoin.get(), iconStr, "UI");
    canCollect = false;
    Util::SetExpandActive(object(), true);
}

void FxCoinProxy::Spawn(const glm::vec3& start, const glm::vec3& target, float radius, float size) {
    setPosition(start);
    spawnPos = start;
    targetPos = target;
    transform().setLocalScale(glm::vec3(size));

    // The burst's end is the point `radius` above the start, turned around the start by a random
    // angle.
    const int angle = ToolMgr::Instance().RangeWithMax(0, 360);
    flyPos = ToolMgr::GetRotPos(start + glm::vec3(0.0f, radius, 0.0f), start, static_cast<float>(angle), false);

    tweener.kill();
    // Half a second per world unit, whatever `speed` says: a radius of 1 gives a burst of 0.5 s.
    const float duration = glm::distance(spawnPos, flyPos) * 0.5f;
    tweener =
        engine::tween::to([this] { return pos_; }, [this](const glm::vec3& p) { setPosition(p); }, flyPos, duration)
            .boundTo(this)
            .onComplete([this] {
                // Must be set before the call, as Collect returns at once without it.
                canCollect = true;
                Collect();
            });
}

// Clearing the flag makes this work once per burst, so a pointer entering the icon in mid-flight
// cannot restart the move.
void FxCoinProxy::Collect() {
    if (!canCollect) return;
    canCollect = false;
    tweener.kill();
    // At the default speed of 5, a target 10 units away takes 2 s. A speed of zero or less gives a
    // duration of 0 instead of a division by zero.
    const float duration = speed > 0.0f ? glm::distance(pos_, targetPos) / speed : 0.0f;
    tweener =
        engine::tween::to([this] { return pos_; }, [this](const glm::vec3& p) { setPosition(p); }, targetPos, duration)
            .boundTo(this)
            .onComplete([this] { ClearData(); });
}

void FxCoinProxy::ClearData() {
    tweener.kill();
    tweener = {};
    ObjectPool::Instance().Recycle(object(), true);
}

// The world position is stored even when there is no rect or canvas to move, so the tweens, which
// read it back, still run to their end.
void FxCoinProxy::setPosition(const glm::vec3& world) {
    pos_ = world;
    auto* rt = object()->get<engine::ui::RectTransform>();
    auto* canvas = engine::ui::Canvas::root(object());
    if (!rt || !canvas) return;
    // Anchored at the canvas's bottom-left corner, the anchored position is the canvas point itself.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->anchoredPosition = CanvasPointOf(*canvas, world);
}

void FxCoinProxy::onPointer(engine::ui::PointerEventType type, const engine::ui::PointerEventData&) {
    if (type == engine::ui::PointerEventType::PointerEnter) Collect();
}

// Offsets from the canvas centre are scaled by height alone. On a 2000 x 1000 canvas a rect
// centred at (1500, 750) is (500, 250) off centre, times 10 / 1000, which gives (5, 2.5). The
// height check guards that division.
glm::vec3 FxCoinProxy::UiWorldOf(const engine::SceneObject* obj) {
    if (!obj) return glm::vec3(0.0f);
    auto* canvas = engine::ui::Canvas::root(obj);
    auto* rt = obj->get<engine::ui::RectTransform>();
    if (!canvas || !rt) return glm::vec3(0.0f);
    const glm::vec2 size = canvas->size();
    if (size.y <= 0.0f) return glm::vec3(0.0f);
    const engine::ui::Rect r = rt->canvasRect();
    const glm::vec2 centre = (r.min + r.max) * 0.5f;
    const glm::vec2 w = (centre - size * 0.5f) * (kWorldHeight / size.y);
    return glm::vec3(w.x, w.y, kCanvasZ);
}

// The inverse of UiWorldOf for x and y; z is dropped. On the same 2000 x 1000 canvas (5, 2.5)
// becomes (500, 250) plus the half size, so (1500, 750).
glm::vec2 FxCoinProxy::CanvasPointOf(const engine::ui::Canvas& canvas, const glm::vec3& world) {
    const glm::vec2 size = canvas.size();
    return glm::vec2(world.x, world.y) * (size.y / kWorldHeight) + size * 0.5f;
}

}  // namespace game
