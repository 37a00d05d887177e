/*
 * Checks two parts of the looping list without running a whole list: the test that decides which
 * cells are near enough to be bound, and the cell view that adopts, shows and hides its content.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/ui/ZarnUILoopList.h"
#include "tests/support/GameFixture.h"

namespace {

class WidgetLoopList : public testing_support::GameFixture {};

// A 400-unit-tall view with the 50-unit margin: cells whose centre lies up to 250 above or below the
// view's centre are bound.
TEST_F(WidgetLoopList, BandIsTheViewWidenedByTheMargin) {
    auto* go = scene().createObject("list");
    auto* list = go->add<game::ZarnUILoopList>();
    list->srSize = {300.0f, 400.0f};
    struct Case {
        float y;
        bool in;
    };
    // Half the height plus the margin is 400 / 2 + 50 = 250; the edge itself is outside, so 249 is
    // bound and 250 is not.
    for (const Case& c :
         {Case{0, true}, Case{249, true}, Case{250, false}, Case{-249, true}, Case{-250, false}, Case{600, false}})
        EXPECT_EQ(list->InRange({0.0f, c.y}), c.in) << c.y;
}

TEST_F(WidgetLoopList, CellViewShowsAndForgetsItsContent) {
    auto* cell = scene().createObject("cell");
    // Starts off zero so the reset by the view's constructor can be seen.
    cell->transform().setLocalPosition({5.0f, 6.0f, 0.0f});
    game::ZarnUILoopListCellView view(cell, true);
    EXPECT_EQ(cell->transform().localPosition(), glm::vec3(0.0f));
    auto* content = scene().createObject("content");
    content->setActive(false);
    view.SetChild(content);
    EXPECT_EQ(content->parent(), cell);
    EXPECT_TRUE(content->selfActive());
    view.Clear();
    EXPECT_FALSE(content->selfActive());
    EXPECT_EQ(view.child.get(), nullptr);
}

}  // namespace
