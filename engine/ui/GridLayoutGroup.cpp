/*
 * Arranges a parent's children in a grid by writing their rect fields. A child counts when it is
 * active, not destroyed and has a RectTransform; that count gives the columns, and the columns
 * give the rows. The measuring path stops at the total size, while apply first uses that size to
 * set the parent's own height if asked, then walks the children again and positions them. Both
 * walks must use the same child filter, or the measured height would not match the cells placed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// An unknown constraint name falls back to Flexible.
int constraintFromName(std::string_view s) {
    auto e = enumParse<GridConstraint>(s);
    return static_cast<int>(e ? *e : GridConstraint::Flexible);
}
}  // namespace

void GridLayoutGroup::fields(FieldVisitor& v) {
    v.field("cellSize", cellSize);
    v.field("spacing", spacing);
    v.enumField("constraint", constraint, constraintFromName);
    v.field("constraintCount", constraintCount);
    v.field("padding", padding);
    v.field("fitHeight", fitHeight);
}

int GridLayoutGroup::activeChildren() const {
    int n = 0;
    for (size_t i = 0; i < object()->childCount(); ++i) {
        auto* ch = object()->child(i);
        if (ch->selfActive() && !ch->destroyed() && ch->get<RectTransform>()) ++n;
    }
    return n;
}

int GridLayoutGroup::columns(int count) const {
    // A constraintCount of zero or less is taken as 1, so the divisions below never divide by
    // zero.
    int want = std::max(1, constraintCount);
    switch (constraint) {
    case GridConstraint::FixedColumnCount: return want;
    // Rounds up so the children fit in the wanted rows: 7 children in 3 rows need (7 + 2) / 3 = 3
    // columns.
    case GridConstraint::FixedRowCount: return std::max(1, (count + want - 1) / want);
    case GridConstraint::Flexible:
    default: {
        float width = placement::of(object()).local.width() - padding.x - padding.y;
        float pitch = cellSize.x + spacing.x;
        if (pitch <= 0) return 1;
        // The last column has no gap after it, so one spacing is added to the width before
        // dividing: width 320, cell 100 and spacing 10 give 330 / 110 = 3 columns. The small
        // epsilon keeps an exact fit from losing a column to float rounding.
        return std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / pitch)));
    }
    }
}

glm::vec2 GridLayoutGroup::preferredSize() const {
    int n = activeChildren();
    int cols = columns(n);
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // A partly filled single row counts just its own cells: 2 children in 5 columns measure 2
    // cells wide.
    int usedCols = std::min(cols, n);
    auto span = [](int k, float cell, float gap) { return k == 0 ? 0.0f : k * cell + (k - 1) * gap; };
    return {padding.x + padding.y + span(usedCols, cellSize.x, spacing.x),
            padding.z + padding.w + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::apply() {
    auto* self = object()->get<RectTransform>();
    // Keeps the width, which the Flexible column count below depends on.
    if (fitHeight && self) self->setHeight(preferredSize().y);
    int n = activeChildren();
    int cols = columns(n);
    int k = 0;
    for (size_t i = 0; i < object()->childCount(); ++i) {
        auto* ch = object()->child(i);
        auto* rt = ch->get<RectTransform>();
        if (!ch->selfActive() || ch->destroyed() || !rt) continue;
        int col = k % cols, row = k / cols;
        ++k;
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f, 1.0f);
        rt->sizeDelta = cellSize;
        float left = padding.x + col * (cellSize.x + spacing.x);
        float top = padding.z + row * (cellSize.y + spacing.y);
        // The anchor is the parent's top-left corner with y up, so rows go negative, and the pivot
        // share turns the cell's corner into the pivot's place. With a 100 cell, spacing 10, no
        // padding and pivot 0.5, the second child of the first row lands at (160, -50).
        rt->anchoredPosition = {left + cellSize.x * rt->pivot.x, -top - cellSize.y * (1.0f - rt->pivot.y)};
    }
}

}  // namespace engine::ui
