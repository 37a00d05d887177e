/*
 * Fills and hides one reward row whose child controls are looked up once in the constructor;
 * controls that are not found stay null and are skipped when the row is filled.
 */
#include "game/raid/ExpItemView.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"

namespace game {

ExpItemView::ExpItemView(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (!itemGO) return;
    Trans = itemGO->get<engine::ui::RectTransform>();
    imgIcon = itemGO->get<engine::ui::Image>();
    txtDes = Util::GetChildControl<engine::ui::Text>(itemGO, "txtDes");
    imgNew = itemGO->find("imgNew");
}

engine::SceneObject* ExpItemView::CloneRow(engine::SceneObject* tmpl) {
    if (!tmpl) return nullptr;
    // The copy shares the template's parent, so a layout there places it among the other rows.
    engine::SceneObject* go = engine::cloneObject(engine::Engine::current().scene(), *tmpl, tmpl->parent());
    Util::SetExpandActive(go, false);
    return go;
}

void ExpItemView::SetData(const std::string& iconName, const std::string& des, bool isNew) {
    State = ItemState::InUse;
    if (imgIcon) Util::SetSprite(imgIcon, iconName, "UI");
    if (txtDes) txtDes->text = des;
    Util::SetExpandActive(imgNew, isNew);
    Util::SetExpandActive(ItemGO.get(), true);
}

void ExpItemView::ClearData() {
    // The old icon and text stay in place until the next SetData overwrites them; State alone
    // marks the row as free.
    State = ItemState::None;
    Util::SetExpandActive(ItemGO.get(), false);
}

}  // namespace game
