/*
 * Shows content in the cells near the visible part of a scroll rect and reuses it as cells move
 * out. Init reads the scroll rect and its size, InitMsg hooks scrolling to OnScroll, and each
 * scroll runs RefreshList, which sends cells to Bind or Clear by their position. Content objects
 * live in prefabList, and their active flag tells FreeContent which are in use.
 */
#include "game/ui/ZarnUILoopList.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

STRATA_REGISTER_COMPONENT(ZarnUILoopList);

void ZarnUILoopList::Init() {
    scrollRect = object()->get<engine::ui::ScrollRect>();
    // The size is read once here and InRange relies on it, so a later resize needs another Init.
    if (auto* rt = object()->get<engine::ui::RectTransform>()) srSize = rt->size();
}

void ZarnUILoopList::InitMsg(UpdateAction update) {
    if (auto* sr = scrollRect.get()) sr->addListener(this, kScrollListenerId, [this](glm::vec2 pos) { OnScroll(pos); });
    updateAction = std::move(update);
}

void ZarnUILoopList::ClearMsg() {
    // Must use the same owner and id as InitMsg. updateAction is kept, so a direct RefreshList can
    // still fill cells.
    if (auto* sr = scrollRect.get()) sr->removeListener(this, kScrollListenerId);
    dragAction = nullptr;
}

void ZarnUILoopList::OnScroll(glm::vec2 pos) {
    if (dragAction) dragAction(pos);
    // Passing false fills cells that enter the band without updating those already filled.
    RefreshList(false);
}

bool ZarnUILoopList::InRange(glm::vec2 p) const {
    // With a height of 400 and offsetRange 50, c is 200 - p.y: p.y = 240 gives -40 and is in
    // range, 260 gives -60 and is out. The limits are -250 and 250, both excluded; x plays no
    // part.
    const float c = srSize.y - (p.y + srSize.y * 0.5f);
    return c + offsetRange > 0.0f && c - offsetRange < srSize.y;
}

void ZarnUILoopList::RefreshList(bool refreshData) {
    const engine::ui::Rect own = object()->get<engine::ui::RectTransform>()
                                     ? object()->get<engine::ui::RectTransform>()->canvasRect()
                                     : engine::ui::Rect{};
    auto* ownRt = object()->get<engine::ui::RectTransform>();
    // The scroll rect's own space: origin at its pivot, in its units.
    const glm::vec2 origin = ownRt ? own.min + (own.max - own.min) * ownRt->pivot : glm::vec2(0.0f);
    const glm::vec2 ownSize = own.max - own.min;
    // Canvas units per local unit: a rect 800 wide on the canvas with a size of 400 gives 2. A
    // missing or collapsed rect gives 1, so the division below never has a zero divisor from it.
    const glm::vec2 unit = ownRt && ownSize.x > 0.0f && ownSize.y > 0.0f ? ownSize / ownRt->size() : glm::vec2(1.0f);
    // Indices: the update callback may add cells.
    for (size_t i = 0; i < cellList.size(); ++i) {
        auto* cell = cellList[i].cell.get();
        if (!cell) continue;
        // A cell without a RectTransform stays at zero, the middle of the band.
        glm::vec2 p(0.0f);
        if (auto* rt = cell->get<engine::ui::RectTransform>()) {
            const engine::ui::Rect r = rt->canvasRect();
            p = ((r.min + r.max) * 0.5f - origin) / unit;
        }
        // Cells are handled in list order, so content given back by one cell can serve a later one
        // in the same pass.
        if (InRange(p))
            Bind(cellList[i], refreshData);
        else
            cellList[i].Clear();
    }
}

engine::SceneObject* ZarnUILoopList::FreeContent(engine::SceneObject* cell) {
    for (auto& ref : prefabList)
        if (auto* o = ref.get(); o && !o->selfActive()) return o;
    auto* tpl = prefab.get();
    if (!tpl || !object()->scene()) return nullptr;
    auto* made = engine::cloneObject(*object()->scene(), *tpl, cell);
    if (made) prefabList.emplace_back(made);
    return made;
}

void ZarnUILoopList::Bind(ZarnUILoopListCellView& view, bool refreshData) {
    auto* cell = view.cell.get();
    if (!view.child.get()) {
        auto* content = FreeContent(cell);
        // Without content the cell stays empty, and the next refresh tries again.
        if (!content) return;
        view.SetChild(content);
        // Runs whatever refreshData says, because reused content still shows its previous cell's
        // data. It comes last since a cell added by the callback can reallocate cellList and
        // invalidate view.
        if (updateAction) updateAction(cell, content);
    } else if (refreshData && updateAction) {
        updateAction(cell, view.child.get());
    }
}

engine::SceneObject* ZarnUILoopList::AddCell(engine::SceneObject* tpl) {
    if (!tpl || !object()->scene()) return nullptr;
    auto* cell = object()->scene()->createObject("cell", tpl->parent());
    auto* rt = cell->add<engine::ui::RectTransform>();
    if (auto* src = tpl->get<engine::ui::RectTransform>()) rt->setSize(src->size());
    // The new cell stays empty until the next RefreshList.
    cellList.emplace_back(cell, true);
    return cell;
}

void ZarnUILoopList::SetCell(engine::SceneObject* cell) {
    if (cell) cellList.emplace_back(cell, false);
}

}  // namespace game
