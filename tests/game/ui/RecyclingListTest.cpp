/*
 * Checks a list that shows many rows with a few reused cells. Setting the count or scrolling makes
 * the list hand cells to rows, and the callback records each hand-over as a pair of cell and row,
 * so a test can tell a cell that was kept from one that was given a new row. Rows are numbered
 * from 1, and a cell without a row answers 0.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/RecyclingList.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::SceneObject;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;
using game::RecyclingList;

// A 200 × 300 view over content anchored at its top; rows 100 tall, 20 apart: a pitch of 120, so the view
// needs ⌈300 / 120⌉ + 1 = 4 cells.
class RecyclingListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* c = canvas("Canvas");
        auto* view = image(c, "view", 100, 100, 200, 300);
        view->add<engine::ui::RectMask>();
        content = scene().createObject("content", view);
        auto* rt = content->add<RectTransform>();
        // Anchored to the top edge and stretched in width, with the pivot on top. Rows therefore
        // lie at negative heights, and scrolling down moves the content up by a positive amount.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 100};
        row = scene().createObject("row", content);
        auto* rrt = row->add<RectTransform>();
        rrt->anchorMin = {0, 1};
        rrt->anchorMax = {1, 1};
        rrt->pivot = {0.5f, 1};
        rrt->sizeDelta = {0, 100};
        // The template is switched off before the list gets it, so it does not show as a row of
        // its own.
        row->setActive(false);
        sr = view->add<ScrollRect>();
        sr->content = content;
        list = view->add<RecyclingList>();
        list->rowTemplate = row;
        list->spacing = 20;
        list->onCell([this](SceneObject* cell, int r) { calls.emplace_back(cell, r); });
    }
    // The rows alone, in the order of the callbacks, for tests that do not care which cell was
    // used.
    std::vector<int> rows() const {
        std::vector<int> out;
        for (auto& [cell, r] : calls) out.push_back(r);
        return out;
    }
    float top(SceneObject* cell) const { return cell->get<RectTransform>()->anchoredPosition.y; }

    SceneObject* content = nullptr;
    SceneObject* row = nullptr;
    ScrollRect* sr = nullptr;
    RecyclingList* list = nullptr;
    std::vector<std::pair<SceneObject*, int>> calls;
};

TEST_F(RecyclingListTest, CountSizesTheContentAndFillsOnlyTheRowsInView) {
    list->setCount(10);
    EXPECT_EQ(list->rowPitch(), 120.0f);
    // The last row has no gap after it: 10 pitches of 120 less one spacing of 20 make 1180.
    EXPECT_EQ(content->get<RectTransform>()->size().y, 10 * 120.0f - 20.0f);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(list->cells().size(), 4u);
    for (int r = 1; r <= 4; ++r) {
        SceneObject* cell = list->cellOfRow(r);
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell, row) << "the template itself is never a cell";
        EXPECT_EQ(cell->parent(), content);
        EXPECT_TRUE(cell->selfActive());
        // Row 1 lies at 0 and row 3 at -240, two pitches down.
        EXPECT_EQ(top(cell), -120.0f * static_cast<float>(r - 1));
        EXPECT_EQ(list->rowOfCell(cell), r);
    }
    EXPECT_FALSE(row->selfActive());
    EXPECT_EQ(list->cellOfRow(5), nullptr);
}

TEST_F(RecyclingListTest, ScrollingHandsOnlyTheCellsThatLeftTheViewToTheNewRows) {
    list->setCount(10);
    const std::vector<SceneObject*> cells = list->cells();
    SceneObject* first = list->cellOfRow(1);
    calls.clear();

    // Row 1 ends at 100 and is out of view at 130, while row 2 reaches down to 220 and keeps its
    // cell. The four cells now stand for rows 2 to 5, so just the freed one is called, for row 5
    // at 4 × 120 = 480 down.
    sr->setContentPosition({0, 130});  // row 1 has left the view
    EXPECT_EQ(calls, (std::vector<std::pair<SceneObject*, int>>{{first, 5}}));
    EXPECT_EQ(top(first), -480.0f);
    EXPECT_EQ(list->cells(), cells);

    calls.clear();
    // The content can move 1180 - 300 = 880, where row 8 is the first in view. Four cells from
    // there would reach row 11, so the range is pulled back to 7..10. None of these rows had a
    // cell before, hence four calls.
    sr->setScrollFraction({0, 0});  // the bottom: rows 7..10, never a row past the end
    EXPECT_EQ(list->cells(), cells);
    for (int r = 7; r <= 10; ++r) EXPECT_NE(list->cellOfRow(r), nullptr) << r;
    for (int r : rows()) EXPECT_TRUE(r >= 7 && r <= 10) << r;
    EXPECT_EQ(calls.size(), 4u);

    // A move the scroll rect does not announce is followed in the late step.
    calls.clear();
    // Written straight to the transform, past the scroll rect, so nothing changes until the frame
    // runs.
    content->get<RectTransform>()->anchoredPosition.y = 0;
    frame();
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RecyclingListTest, RefreshCallsBackForEveryCellAndFewerRowsHideTheSpareCells) {
    list->setCount(10);
    calls.clear();
    list->refresh();
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4}));

    calls.clear();
    // Cells stay in the list when rows go away. Two keep their rows, and the other two are hidden
    // and give up their row number.
    list->setCount(2);
    EXPECT_TRUE(calls.empty()) << "rows 1 and 2 keep their cells";
    EXPECT_EQ(list->cells().size(), 4u);
    int hidden = 0;
    for (SceneObject* cell : list->cells())
        if (!cell->selfActive()) {
            ++hidden;
            EXPECT_EQ(list->rowOfCell(cell), 0);
        }
    EXPECT_EQ(hidden, 2);

    list->setCount(0);
    for (SceneObject* cell : list->cells()) EXPECT_FALSE(cell->selfActive());
    calls.clear();
    list->refresh();
    EXPECT_TRUE(calls.empty());

    // Growing again reuses the cells before making new ones.
    list->setCount(3);
    EXPECT_EQ(list->cells().size(), 4u);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RecyclingListTest, CallsFromInsideACallbackWaitForThePassToEnd) {
    list->setCount(10);
    calls.clear();
    int depth = 0, deepest = 0, refreshes = 0;
    list->onCell([&](SceneObject* cell, int r) {
        ++depth;
        deepest = std::max(deepest, depth);
        calls.emplace_back(cell, r);
        // Asks once, in the first pass. Without the counter the refresh would reach row 1 again
        // and ask for another one without end. The count is asked for last but applied first, so
        // the refresh runs over 3 rows instead of 4.
        if (r == 1 && refreshes++ == 0) {
            list->refresh();
            list->setCount(3);
        }
        --depth;
    });
    list->refresh();
    EXPECT_EQ(deepest, 1);
    // The pass, then the count (no row moved), then the refresh over the three rows left.
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(list->count(), 3);
}

}  // namespace
