#pragma once

#include "engine/core/Ref.h"
#include "game/ui/WindowTypes.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

// A pooled dim mask: a copy of the interface template "WindowMask" that an open window borrows and hands
// back when it closes. The manager's pool owns it for the whole run.
class MaskItemView {
public:
    explicit MaskItemView(engine::SceneObject* itemGO) : itemGO_(itemGO) {}

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    UIMaskState State() const { return state_; }

    // Puts the mask on the window's canvas directly behind the window and marks it used.
    void SetData(engine::Transform& winTR);
    // Frees the mask for the next window and hides it.
    void ClearData();

private:
    engine::Ref<engine::SceneObject> itemGO_;
    UIMaskState state_ = UIMaskState::None;
};

}  // namespace game
