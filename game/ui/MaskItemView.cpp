#include "game/ui/MaskItemView.h"

#include "engine/core/SceneObject.h"

namespace game {

void MaskItemView::SetData(engine::Transform& winTR) {
    state_ = UIMaskState::Use;
    auto* go = itemGO_.get();
    auto* win = winTR.object();
    if (!go || !win) return;
    go->setLayer(win->layer());
    go->setName("Mask");
    go->setParent(win->parent(), false);
    // Read the index only after the move: a mask reused on the same canvas may have sat before the window.
    int i = win->siblingIndex();
    go->setSiblingIndex(i);
    win->setSiblingIndex(i + 1);
    go->setActive(true);
}

void MaskItemView::ClearData() {
    state_ = UIMaskState::None;
    if (auto* go = itemGO_.get()) go->setActive(false);
}

}  // namespace game
