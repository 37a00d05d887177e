#pragma once

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/windows/shop/GroupItemView.h"

namespace game {

// One group of the shop over its object: a title and cells cloned from the group's cell template, made as
// needed and kept; a refresh refills and shows the cells it needs and hides the rest.
class ShopGroupView {
public:
    explicit ShopGroupView(engine::SceneObject* go);
    virtual ~ShopGroupView() = default;
    ShopGroupView(const ShopGroupView&) = delete;
    ShopGroupView& operator=(const ShopGroupView&) = delete;

    engine::SceneObject* ItemGO() const { return itemGO_; }
    engine::ui::Text* txtTitle = nullptr;
    engine::SceneObject* itemPrefab = nullptr;
    std::vector<std::unique_ptr<GroupItemView>> viewList;

    virtual void Refresh() {}
    void SetData() {}
    void ClearData() {}

protected:
    // The i-th cell, cloned from the template and wrapped in a new View when it does not exist yet; null
    // without a template.
    template <class View>
    View* CellAt(size_t i) {
        while (viewList.size() <= i) {
            engine::SceneObject* copy = CloneItem();
            if (!copy) return nullptr;
            viewList.push_back(std::make_unique<View>(copy));
        }
        return static_cast<View*>(viewList[i].get());
    }
    // Hides every cell from `count` on.
    void ClearFrom(size_t count);

private:
    engine::SceneObject* CloneItem();
    engine::SceneObject* itemGO_ = nullptr;
};

}  // namespace game
