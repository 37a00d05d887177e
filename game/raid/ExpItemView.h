#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// One reward row of the raid panel and the victory chest, over a copy of the row template: an icon, its amount
// under it and the new-guardian mark. Rows are reused: a cleared row is hidden and free for the next fill.
class ExpItemView {
public:
    explicit ExpItemView(engine::SceneObject* itemGO);
    virtual ~ExpItemView() = default;
    ExpItemView(const ExpItemView&) = delete;
    ExpItemView& operator=(const ExpItemView&) = delete;

    // Sprite `iconName` of the atlas "UI", the text `des`, the new mark only when `isNew`; the row shows.
    void SetData(const std::string& iconName, const std::string& des, bool isNew);
    void ClearData();

    // A copy of the row template next to it, hidden; null without a template.
    static engine::SceneObject* CloneRow(engine::SceneObject* tmpl);
    // Row i of `rows`, cloned from `tmpl` when the list is shorter.
    template <class View>
    static View* RowAt(std::vector<std::unique_ptr<View>>& rows, size_t i, engine::SceneObject* tmpl) {
        while (rows.size() <= i) {
            engine::SceneObject* go = CloneRow(tmpl);
            if (!go) return nullptr;
            rows.push_back(std::make_unique<View>(go));
        }
        return rows[i].get();
    }
    // The first free row, or a new one.
    template <class View>
    static View* FreeRow(std::vector<std::unique_ptr<View>>& rows, engine::SceneObject* tmpl) {
        for (auto& row : rows)
            if (row->State == ItemState::None) return row.get();
        return RowAt(rows, rows.size(), tmpl);
    }

    engine::Ref<engine::SceneObject> ItemGO;
    engine::ui::RectTransform* Trans = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtDes = nullptr;
    engine::SceneObject* imgNew = nullptr;
    ItemState State = ItemState::None;
};

}  // namespace game
