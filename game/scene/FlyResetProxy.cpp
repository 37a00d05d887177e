#include "game/scene/FlyResetProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_COMPONENT(FlyResetProxy);

namespace {
constexpr float kPopTime = 0.65f;
constexpr float kEndScale = 0.0284f;
// The icon's visual centre sits a little right of its pivot.
const glm::vec3 kTargetOffset{0.035f, 0.0f, 0.0f};
}  // namespace

glm::vec3 FlyResetProxy::WorldPointOf(const engine::Transform* t) {
    if (!t) return glm::vec3(0.0f);
    const engine::SceneObject* obj = t->object();
    auto* canvas = engine::ui::Canvas::root(obj);
    if (!canvas || !canvas->worldSpace() || canvas->object() == obj) return t->position();
    // Interface rects ignore their transforms' positions: find the pivot in the panel's own units, then carry it
    // into the world through the panel's transform.
    const auto self = engine::ui::placement::of(obj);
    const auto root = engine::ui::placement::of(canvas->object());
    const glm::vec2 local = self.offset - root.offset;
    return canvas->object()->transform().toWorld(glm::vec3(local, 0.0f));
}

void FlyResetProxy::onCreate() { SR = object()->getBelow<engine::ui::SpriteRenderer>(true); }

void FlyResetProxy::onDestroy() {
    tweener.kill();
    scaleTweener.kill();
}

void FlyResetProxy::SetData() { object()->setActive(true); }

void FlyResetProxy::Spawn(const glm::vec3& start, engine::Transform* target,
                          std::shared_ptr<const engine::Sprite> sprite, float size) {
    spawnPos = start;
    targetTR = target ? target->object() : nullptr;
    transform().setPosition(start);
    if (SR) {
        SR->sprite = std::move(sprite);
        Util::SetExpandActive(SR->object(), true);
    }
    transform().setLocalScale(glm::vec3(0.0f));
    tweener.kill();
    scaleTweener.kill();
    tweener = engine::tween::scaleTo(object(), size, kPopTime).onComplete([this] { Collect(); });
}

void FlyResetProxy::Collect() {
    tweener.kill();
    auto* target = targetTR.get();
    if (!target) {
        ClearData();
        return;
    }
    const glm::vec3 end = WorldPointOf(&target->transform());
    const float d = glm::length(end - transform().position());
    const float duration = speed > 0.0f ? d / speed : 0.0f;
    // The shrink goes first: tweens run in creation order, so it has reached its end when the flight's end
    // returns the medal to the pool.
    scaleTweener = engine::tween::scaleTo(object(), kEndScale, duration);
    tweener = engine::tween::moveTo(object(), end + kTargetOffset, duration).onComplete([this] { ClearData(); });
}

void FlyResetProxy::ClearData() {
    tweener.kill();
    scaleTweener.kill();
    if (object()->selfActive()) ObjectPool::Instance().Recycle(object(), true);
}

}  // namespace game
