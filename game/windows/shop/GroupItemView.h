#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ShopItemInfo;

// One cell of a shop group over its object: the title, icon, multiplier text and buy button with its price.
// Time-warp and boost cells buy their shop item; the store cells override the click.
class GroupItemView {
public:
    explicit GroupItemView(engine::SceneObject* go);
    virtual ~GroupItemView();
    GroupItemView(const GroupItemView&) = delete;
    GroupItemView& operator=(const GroupItemView&) = delete;

    engine::SceneObject* ItemGO() const { return itemGO_; }
    engine::Transform* Trans() const { return itemGO_ ? &itemGO_->transform() : nullptr; }

    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtMul = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* txtCost = nullptr;
    ShopItemInfo* info = nullptr;

    // Keeps the item and shows the cell.
    virtual void SetData(ShopItemInfo* item);
    // Hides the cell.
    virtual void Clear();
    virtual void Refresh() {}
    virtual void OnClick();

private:
    engine::SceneObject* itemGO_ = nullptr;
};

}  // namespace game
