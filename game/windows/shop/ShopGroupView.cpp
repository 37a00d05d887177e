/*
 * Keeps a hidden template cell and clones it on demand for the derived groups, which reuse the
 * clones across refreshes.
 */
#include "game/windows/shop/ShopGroupView.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "game/core/Util.h"

namespace game {

ShopGroupView::ShopGroupView(engine::SceneObject* go) : itemGO_(go) {
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "title/Text");
    itemPrefab = go ? go->find("plane/item") : nullptr;
    // The template itself must not appear among the cells.
    if (itemPrefab) itemPrefab->setActive(false);
}

engine::SceneObject* ShopGroupView::CloneItem() {
    if (!itemPrefab) return nullptr;
    engine::SceneObject* parent = itemPrefab->parent();
    engine::SceneObject* copy = engine::cloneObject(engine::Engine::current().scene(), *itemPrefab, parent);
    // The template is inactive, so its copy has to be switched on.
    if (copy) copy->setActive(true);
    return copy;
}

void ShopGroupView::ClearFrom(size_t count) {
    // Cells are hidden, not removed, so a later, longer list can use them again.
    for (size_t i = count; i < viewList.size(); ++i) viewList[i]->Clear();
}

}  // namespace game
