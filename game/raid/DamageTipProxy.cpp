/*
 * Shows one pooled damage number: Show sets text, colour and a random start and begins the rise,
 * whose end calls Recycle. The isRecycle flag lets only the first Recycle of each showing through.
 */
#include "game/raid/DamageTipProxy.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"

namespace game {

STRATA_REGISTER_COMPONENT(DamageTipProxy);

void DamageTipProxy::onCreate() {
    rt = object()->get<engine::ui::RectTransform>();
    txtTip = object()->get<engine::ui::Text>();
}

void DamageTipProxy::onEnable() { isRecycle = false; }

void DamageTipProxy::Show(int64_t damage, const glm::vec4& color) {
    // A rise left from an earlier showing must not move or recycle this one.
    moveTW.kill();
    isRecycle = false;
    if (txtTip) {
        txtTip->color = color;
        txtTip->text = "-" + std::to_string(damage);
    }
    auto& random = engine::Engine::current().random();
    const float x = random.range(-100.0f, 100.0f);
    const float y = random.range(-250.0f, -150.0f);
    heigh = y;
    if (!rt) return;
    rt->anchoredPosition = glm::vec2(x, y);
    // A start at y = -200 rises to -150 in 0.35 seconds.
    moveTW = engine::tween::anchorYTo(rt, y + addPos, riseTime).onComplete([this] { Recycle(); });
}

void DamageTipProxy::Recycle() {
    if (isRecycle) return;
    isRecycle = true;
    moveTW.kill();
    ObjectPool::Instance().Recycle(object(), true);
}

}  // namespace game
