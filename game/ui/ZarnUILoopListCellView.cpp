/*
 * Pairs a cell with its borrowed content, switching the content's active flag that ZarnUILoopList
 * reads as its in-use mark.
 */
#include "game/ui/ZarnUILoopListCellView.h"

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

ZarnUILoopListCellView::ZarnUILoopListCellView(engine::SceneObject* cellObj, bool setPos) : cell(cellObj) {
    if (!setPos || !cellObj) return;
    cellObj->transform().setLocalPosition(glm::vec3(0.0f));
    cellObj->transform().setLocalScale(glm::vec3(1.0f));
}

void ZarnUILoopListCellView::SetChild(engine::SceneObject* content) {
    child = content;
    auto* c = cell.get();
    if (!content || !c) return;
    content->setParent(c, false);
    // Reparenting keeps the local placement from the previous cell, so it is reset afterwards.
    content->transform().setLocalPosition(glm::vec3(0.0f));
    if (auto* rt = content->get<engine::ui::RectTransform>()) rt->anchoredPosition = glm::vec2(0.0f);
    content->setActive(true);
}

void ZarnUILoopListCellView::Clear() {
    // The content stays parented to this cell until SetChild moves it to another.
    if (auto* c = child.get()) c->setActive(false);
    child = nullptr;
}

}  // namespace game
