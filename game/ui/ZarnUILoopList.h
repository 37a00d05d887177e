#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/ui/ZarnUILoopListCellView.h"

namespace engine {
class SceneObject;
namespace ui {
class ScrollRect;
}
}  // namespace engine

namespace game {

// A recycling list over the scroll rect on its object: cells inside the visible band (widened by
// offsetRange) borrow a content object from a pool made from `prefab`, cells outside it give theirs back.
// Idle until Init and InitMsg are called.
class ZarnUILoopList : public engine::Component {
    STRATA_COMPONENT(ZarnUILoopList)
public:
    using UpdateAction = std::function<void(engine::SceneObject* cell, engine::SceneObject* content)>;

    engine::Ref<engine::ui::ScrollRect> scrollRect;
    glm::vec2 srSize{0.0f};
    float offsetRange = 50.0f;
    std::function<void(glm::vec2)> dragAction;
    UpdateAction updateAction;
    engine::Ref<engine::SceneObject> prefab;  // the content template, set on the template
    std::vector<engine::Ref<engine::SceneObject>> prefabList;
    std::vector<ZarnUILoopListCellView> cellList;

    void fields(engine::FieldVisitor& v) override {
        v.field("offsetRange", offsetRange);
        v.field("prefab", prefab);
    }

    void Init();
    void Clear() {}
    void InitMsg(UpdateAction update);
    void ClearMsg();
    void RefreshList(bool refreshData);
    // A new empty cell next to `tpl` with its size; returns it.
    engine::SceneObject* AddCell(engine::SceneObject* tpl);
    // Takes an existing object as a cell, where it is.
    void SetCell(engine::SceneObject* cell);

    // The band test: the cell centre `p` in the scroll rect's own space.
    bool InRange(glm::vec2 p) const;

    static constexpr int kScrollListenerId = 1;

private:
    void OnScroll(glm::vec2 pos);
    void Bind(ZarnUILoopListCellView& view, bool refreshData);
    engine::SceneObject* FreeContent(engine::SceneObject* cell);
};

}  // namespace game
