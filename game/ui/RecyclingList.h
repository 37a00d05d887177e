#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace ui {
class ScrollRect;
}
}  // namespace engine

namespace game {

// A long list over the scroll rect on its object that keeps only as many row objects as the view can show
// (⌈view height / row pitch⌉ + 1). The rows are copies of `rowTemplate` (a hidden child of the scroll
// content), stacked from the top of the content one row pitch (the template's height plus `spacing`) apart;
// the content, a direct child of the view, is made tall enough for every row. Each copy, a "cell", keeps its identity
// and is handed from row to row as the view scrolls; the cell callback then fills it for its new row (rows count from
// 1).
//
// A callback may call setCount or refresh: that call runs when the current pass ends. Callbacks must not
// destroy cells.
class RecyclingList : public engine::Component {
    STRATA_COMPONENT(RecyclingList)
public:
    using CellCallback = std::function<void(engine::SceneObject* cell, int row)>;

    engine::Ref<engine::SceneObject> rowTemplate;
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;

    void fields(engine::FieldVisitor& v) override {
        v.field("rowTemplate", rowTemplate);
        v.field("spacing", spacing);
        v.field("paddingTop", paddingTop);
        v.field("paddingBottom", paddingBottom);
    }

    void onCell(CellCallback fn) { cellCallback_ = std::move(fn); }
    // The number of rows: sizes the content and moves cells to the rows now in view (calling back for each
    // cell that shows another row than before; cells with no row left are hidden).
    void setCount(int n);
    int count() const { return count_; }
    // Calls back for every cell in view, whether its row changed or not.
    void refresh();

    // Distance from the top of one row to the top of the next, in content units.
    float rowPitch() const;
    // The cell showing `row`, or null when that row is out of view.
    engine::SceneObject* cellOfRow(int row) const;
    // The row a cell shows (0: none).
    int rowOfCell(const engine::SceneObject* cell) const;
    // Every cell made so far, in the order they were made.
    std::vector<engine::SceneObject*> cells() const;

    // Follows content moves the scroll rect does not announce (its clamp in the layout phase).
    void onLateFrame(float dt) override;
    void onDestroy() override;

    static constexpr int kScrollListenerId = 1;

private:
    struct Cell {
        engine::Ref<engine::SceneObject> obj;
        int row = 0;
    };

    engine::ui::ScrollRect* scroll();
    engine::SceneObject* content();
    void listen();
    // How far the content's top lies above the top of its parent (the view) and the view's height, both in
    // the view's own units; false without rects.
    bool measure(float& offset, float& viewHeight);
    // The rows in view: [first, first + n).
    void visibleRows(int& first, int& n);
    float offsetTop();
    void sizeContent();
    void place(engine::SceneObject* cell, int row);
    engine::SceneObject* makeCell();
    // Hands the rows in view to cells; calls back for every cell when `all`, else only for moved cells.
    void layout(bool all);
    void runPending();

    CellCallback cellCallback_;
    std::vector<Cell> cells_;
    int count_ = 0;
    float laidOffset_ = 0.0f;
    float laidView_ = 0.0f;
    bool listening_ = false;
    bool binding_ = false;
    bool pendingCount_ = false;
    int pendingN_ = 0;
    bool pendingRefresh_ = false;
    bool pendingLayout_ = false;
};

}  // namespace game
