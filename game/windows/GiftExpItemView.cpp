/*
 * Wraps one icon object, showing it with a given sprite or hiding it, and keeps State in step with
 * its visibility.
 */
#include "game/windows/GiftExpItemView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/Util.h"

namespace game {

GiftExpItemView::GiftExpItemView(engine::SceneObject* go) : ItemGO(go) {
    // Without an object the other pointers stay null and State stays None.
    if (!go) return;
    Trans = &go->transform();
    imgIcon = go->get<engine::ui::Image>();
}

void GiftExpItemView::SetData(const std::string& iconName) {
    Util::SetSprite(imgIcon, iconName, "UI");
    State = ItemState::InUse;
    Util::SetExpandActive(ItemGO, true);
}

void GiftExpItemView::ClearData() {
    State = ItemState::None;
    Util::SetExpandActive(ItemGO, false);
}

}  // namespace game
