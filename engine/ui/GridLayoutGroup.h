#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/Instances.h"

namespace engine::ui {

// clang-format off
#define STRATA_GRID_CONSTRAINTS(X) X(Flexible, 0) X(FixedColumnCount, 1) X(FixedRowCount, 2)
// clang-format on
STRATA_DEFINE_ENUM(GridConstraint, STRATA_GRID_CONSTRAINTS)

// Places the active children that have a RectTransform in cells, row by row from the top-left corner, in
// sibling order. Flexible fits as many columns as the rect's width allows (at least one). padding is
// (left, right, top, bottom). Each child gets top-left anchors and the cell size, keeping its pivot. With
// fitHeight the group's own height becomes the grid's (scroll content). Runs in the layout phase.
class GridLayoutGroup : public Component, public Instances<GridLayoutGroup> {
    STRATA_COMPONENT(GridLayoutGroup)
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 1;
    glm::vec4 padding{0.0f};
    bool fitHeight = false;

    void fields(FieldVisitor& v) override;

    // Columns for `count` children in the current rect.
    int columns(int count) const;
    // The grid's size for the current active children (padding included).
    glm::vec2 preferredSize() const;
    void apply();

private:
    int activeChildren() const;
};

}  // namespace engine::ui
