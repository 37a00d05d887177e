#pragma once

#include <string>

#include "game/economy/EconomyEnums.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

// One guardian icon of the gift window's experience row, reused between openings.
class GiftExpItemView {
public:
    explicit GiftExpItemView(engine::SceneObject* go);

    void SetData(const std::string& iconName);
    void ClearData();

    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    ItemState State = ItemState::None;
};

}  // namespace game
