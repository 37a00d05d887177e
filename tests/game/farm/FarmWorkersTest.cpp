/*
 * Runs the real game up to the farm and checks how its workers move: where they head, when they
 * choose a new spot, what ground they keep to, and what closing the farm does to them. The fixture
 * brings the game to the farm step, and each test then opens the farm through a player action and
 * steps frames. The checks read the live worker views, their nav agents and the scene's transforms
 * after each step. Nothing moves between calls to frames(), so a value read after one call is what
 * the next frame starts from.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/path/NavArea.h"
#include "engine/path/NavWalker.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/farm/FarmView.h"
#include "game/farm/FarmViewMgr.h"
#include "game/farm/HumanView.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/FarmStep.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// A building's walls over the ground: what no worker may walk through, hired or not.
struct Footprint {
    std::string name;
    // Ground coordinates: the y of these vectors holds the world's z, as contains() reads it.
    // Points exactly on an edge count as outside, so a worker may brush a wall.
    glm::vec2 lo, hi;
    bool contains(const glm::vec3& p) const { return p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y; }
};

// The real game on the shipped assets with the farm built, as the player reaches it.
class FarmWorkersTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The tests rely on that, since they
    // use the first worker without checking that there is one.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testing_support::startAtTheFarmStep(app));
        ASSERT_TRUE(FarmViewMgr::Instance().IsBuilt());
        ASSERT_FALSE(humans().empty());
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) app->frame(dt);
    }
    // Goes the way a player's request does; an empty answer means the action was accepted. The two
    // frames let the workers receive their first destinations before a test looks at them.
    void open() {
        ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
        frames(2);
    }
    void close() {
        ASSERT_EQ(PlayerActions::Call("farm.close", {}), "");
        frames(2);
    }
    FarmView& view() { return *FarmViewMgr::Instance().view(); }
    const std::vector<std::unique_ptr<HumanView>>& humans() { return view().Humans(); }
    // Treats each Walls object as an unturned box of unit size stretched by its world scale. A
    // centre at x 10 with a scale of 6 gives x from 7 to 13. Models without walls are left out, so
    // the caller checks the number it gets.
    std::vector<Footprint> footprints() {
        std::vector<Footprint> out;
        auto* models = FarmViewMgr::Instance().root()->find("FarmBuild/building");
        for (size_t i = 0; models && i < models->childCount(); ++i) {
            auto* walls = models->child(i)->find("Walls");
            if (!walls) continue;
            const glm::vec3 c = walls->transform().position();
            const glm::vec3 half = walls->transform().lossyScale() * 0.5f;
            out.push_back({models->child(i)->name(), {c.x - half.x, c.z - half.z}, {c.x + half.x, c.z + half.z}});
        }
        return out;
    }
    // Allows a thousandth of a unit, since the positions are floats that may have gone through the
    // nav area.
    bool isSpot(const glm::vec3& p) {
        for (const auto& s : view().MovePoints())
            if (glm::length(s->transform().position() - p) < 1e-3f) return true;
        return false;
    }

    std::unique_ptr<GameApp> app;
};

TEST_F(FarmWorkersTest, OpenedFarmSendsEveryWorkerWalkingToASpotWithItsWalkPlaying) {
    open();
    for (const auto& h : humans()) {
        ASSERT_NE(h->agent(), nullptr);
        ASSERT_NE(h->agent()->navArea(), nullptr) << "the workers walk on the farm's nav area";
        EXPECT_FALSE(h->agent()->navArea()->empty());
        EXPECT_TRUE(h->ItemGO()->selfActive());
        EXPECT_EQ(h->State, HumanState::Walk);
        EXPECT_TRUE(h->agent()->enabled());
        EXPECT_FALSE(h->agent()->isStopped());
        EXPECT_TRUE(isSpot(h->agent()->destination())) << h->ItemGO()->name();
        // An infinite distance would mean that the walker has no usable way to its spot.
        EXPECT_LT(h->agent()->remainingDistance(), std::numeric_limits<float>::infinity());
        ASSERT_NE(h->animator(), nullptr);
        EXPECT_EQ(h->animator()->state(), "Walk");
    }
    // The stride: a leg swings forward and back while the worker walks.
    auto* leg = humans()[0]->ItemGO()->find("LegL");
    ASSERT_NE(leg, nullptr);
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        const float a = engine::Transform::quatToEuler(leg->transform().localRotation()).x;
        // Angles above 180 are turned negative, so a swing across zero is measured as one stretch:
        // 20 and 340 degrees become 20 and -20, a swing of 40 and not 320.
        lo = std::min(lo, a > 180.0f ? a - 360.0f : a);
        hi = std::max(hi, a > 180.0f ? a - 360.0f : a);
    }
    EXPECT_GT(hi - lo, 40.0f);
}

TEST_F(FarmWorkersTest, AWorkerPicksItsNextSpotOnlyOnceWithinAUnitOfThisOne) {
    open();
    // Over a few minutes of play, every change of destination comes on the frame after the worker got within a
    // unit of the old one, and every worker gets somewhere and goes on.
    const size_t n = humans().size();
    // These hold what was seen after the previous frame, which is what a worker had before it when
    // it chose again.
    std::vector<glm::vec3> dest(n);
    std::vector<float> left(n);
    std::vector<int> changes(n, 0);
    for (size_t i = 0; i < n; ++i) {
        dest[i] = humans()[i]->agent()->destination();
        left[i] = humans()[i]->agent()->remainingDistance();
    }
    // Counts in sixtieths but steps two at a time to match frames of a thirtieth: 3600 frames, or
    // 120 seconds of play.
    for (int f = 0; f < 60 * 120; f += 2) {
        frames(1, 1.0 / 30);
        for (size_t i = 0; i < n; ++i) {
            auto* a = humans()[i]->agent();
            if (glm::length(a->destination() - dest[i]) > 1e-4f) {
                // Uses the distance to the old spot from the frame before; the agent's present
                // distance already belongs to the new one.
                EXPECT_LT(left[i], HumanView::kArrive) << "worker " << i << " changed its spot before reaching it";
                EXPECT_TRUE(isSpot(a->destination()));
                ++changes[i];
            }
            dest[i] = a->destination();
            left[i] = a->remainingDistance();
        }
    }
    for (size_t i = 0; i < n; ++i) EXPECT_GE(changes[i], 3) << "worker " << i;

    // Put within a unit of its spot, a worker heads for another within a few frames; a unit and a half away,
    // it keeps walking to the same one.
    auto& h = *humans()[0];
    auto* a = h.agent();
    struct Case {
        float away;
        bool retargets;
    };
    for (const Case c : {Case{0.5f, true}, Case{1.5f, false}}) {
        // Read afresh for each case, because the first case sends the worker to another spot.
        const glm::vec3 spot = a->destination();
        const glm::vec3 towards = a->navArea()->nearestPoint(spot + glm::vec3(c.away, 0.0f, 0.0f));
        const glm::vec3 back = a->navArea()->nearestPoint(spot - glm::vec3(c.away, 0.0f, 0.0f));
        // The nav area may pull a point back to its edge, leaving the worker nearer than wanted.
        // If the point on the +x side came out short, the one on the -x side is used, and the
        // assertion below confirms the distance.
        h.ItemGO()->transform().setPosition(glm::length(towards - spot) > c.away - 1e-3f ? towards : back);
        a->setDestination(spot);
        ASSERT_NEAR(a->remainingDistance(), c.away, 1e-3f);
        bool moved = false;
        // Six frames are a tenth of a second. The span has to stay short, because a worker set
        // down 1.5 units away keeps walking and would in time come within a unit by itself.
        for (int f = 0; f < 6 && !moved; ++f) {
            frames(1);
            moved = glm::length(a->destination() - spot) > 1e-4f;
        }
        EXPECT_EQ(moved, c.retargets) << c.away;
    }
}

// Checks every worker on every frame for 180 seconds of play, both against the walls and against
// the nav area. The area is taken from the first worker and used for the rest.
TEST_F(FarmWorkersTest, WorkersGoRoundTheBuildingsAndStayOnTheirGround) {
    open();
    const auto walls = footprints();
    // Without this, a scene where no walls were found would pass the loop below with nothing to
    // compare.
    ASSERT_EQ(walls.size(), 4u);
    const engine::NavArea* area = humans()[0]->agent()->navArea();
    std::vector<glm::vec3> start;
    for (const auto& h : humans()) start.push_back(h->Trans()->position());
    float furthest = 0.0f;
    for (int f = 0; f < 60 * 180; f += 2) {
        frames(1, 1.0 / 30);
        for (size_t i = 0; i < humans().size(); ++i) {
            const glm::vec3 p = humans()[i]->Trans()->position();
            for (const auto& w : walls) ASSERT_FALSE(w.contains(p)) << "worker " << i << " inside " << w.name;
            ASSERT_GE(area->polygonAt(p), 0) << "worker " << i << " left its ground at " << p.x << ", " << p.z;
            furthest = std::max(furthest, glm::length(p - start[i]));
        }
    }
    // Workers standing still would pass the checks above, so at least one must have gone more than
    // 20 units from its start.
    EXPECT_GT(furthest, 20.0f);
}

// The workers walk for a second, are hidden for two, and must be exactly where they were held.
// After opening they have about half a second to get more than half a unit away, which proves that
// they really walk again and not just report it.
TEST_F(FarmWorkersTest, ClosingTheFarmStopsAndHidesTheWorkersAndOpeningItSetsThemOff) {
    open();
    frames(60);
    close();
    std::vector<glm::vec3> held;
    for (const auto& h : humans()) {
        EXPECT_FALSE(h->ItemGO()->selfActive());
        EXPECT_FALSE(h->agent()->activeAndEnabled()) << "no walker of a hidden worker is stepped";
        held.push_back(h->Trans()->position());
    }
    frames(120);
    for (size_t i = 0; i < humans().size(); ++i) EXPECT_EQ(humans()[i]->Trans()->position(), held[i]);

    open();
    frames(30);
    for (size_t i = 0; i < humans().size(); ++i) {
        const auto& h = humans()[i];
        EXPECT_TRUE(h->ItemGO()->selfActive());
        EXPECT_TRUE(h->agent()->enabled());
        EXPECT_FALSE(h->agent()->isStopped());
        EXPECT_EQ(h->animator()->state(), "Walk");
        EXPECT_GT(glm::length(h->Trans()->position() - held[i]), 0.5f) << "worker " << i << " walks on";
    }
}

}  // namespace
