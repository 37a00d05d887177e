/*
 * Fills and positions one sector of the wheel. SetData stores the slot and its angle and writes
 * the icon and amount; Place then works out the position from that stored angle plus the wheel's
 * rotation, so it has to follow SetData and be repeated whenever the wheel moves. The sector's
 * object is held by a Ref and tested before use.
 */
#include "game/windows/SpinView.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/SpinInfo.h"

namespace game {

SpinView::SpinView(engine::SceneObject* sector) : ItemGO(sector) {
    imgIcon = Util::GetChildControl<engine::ui::Image>(sector, "Image");
    txtCount = Util::GetChildControl<engine::ui::Text>(sector, "Text");
}

// The slot is kept by pointer, so the info must outlive its use here.
void SpinView::SetData(const SpinInfo* info, float _angle) {
    engine::SceneObject* go = ItemGO.get();
    if (!go) return;
    spinInfo = info;
    angle = _angle;
    go->transform().setLocalEuler({0.0f, 0.0f, angle});
    if (info && info->refSpin) {
        const double value = info->GetRewardValue();
        switch (info->refSpin->RewardType) {
        case RewardType::Diamond:
            Util::SetSprite(imgIcon, "diamond_00", "UI");
            // Diamonds are shown as a whole number with the fraction cut off; coins go through
            // ACNum instead.
            if (txtCount) txtCount->text = engine::text::toText(static_cast<int64_t>(value));
            break;
        case RewardType::Coin:
            Util::SetSprite(imgIcon, "coin_02", "UI");
            if (txtCount) txtCount->text = ToolMgr::Instance().ACNum(value, false, 3);
            break;
        case RewardType::Item: break;
        }
    }
    Util::SetExpandActive(go, true);
}

// Dropping the slot also takes the sector out of the search for the drawn prize in
// SpinWindow::StartSpin.
void SpinView::Clear() {
    spinInfo = nullptr;
    Util::SetExpandActive(ItemGO.get(), false);
}

void SpinView::Place(float wheelAngle, float wheelRadius) {
    engine::SceneObject* go = ItemGO.get();
    auto* rect = go ? go->get<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Angle 0 is straight up and grows counter-clockwise, hence minus sine for x and cosine for y.
    // With a wheel radius of 200, r is 200 x 0.62 = 124: a total angle of 0 gives (0, 124), and 90
    // gives (-124, 0), to the left.
    const float a = glm::radians(angle + wheelAngle);
    const float r = wheelRadius * kRadius;
    rect->anchoredPosition = {-r * std::sin(a), r * std::cos(a)};
}

}  // namespace game
