#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/path/NavArea.h"
#include "engine/path/NavWalker.h"

using namespace engine;

namespace {

using Outline = std::vector<glm::vec3>;

Outline rect(float x0, float z0, float x1, float z1, float y = 0.0f) {
    return {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
}

// A 10 x 10 yard with a wall from z 0 up to z 8 between x 4 and 6: the only way from one side to the other is
// the gap above the wall. The gap's sides lie along part of the long sides of the two halves.
std::shared_ptr<const NavArea> walledYard() {
    return std::make_shared<NavArea>(std::vector<Outline>{rect(0, 0, 4, 10), rect(6, 0, 10, 10), rect(4, 8, 6, 10)});
}

bool inWall(const glm::vec3& p) { return p.x > 4.0f + 1e-3f && p.x < 6.0f - 1e-3f && p.z < 8.0f - 1e-3f; }

float lengthOf(const std::vector<glm::vec3>& corners) {
    float l = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) l += glm::length(corners[i] - corners[i - 1]);
    return l;
}

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// ---- the area ----

TEST(NavAreaPath, GoesRoundAWallThroughTheGapCornerToCorner) {
    auto area = walledYard();
    ASSERT_EQ(area->polygons().size(), 3u);
    for (const auto& p : area->polygons()) EXPECT_FALSE(p.links.empty());

    const auto path = area->findPath({1, 0, 1}, {9, 0, 1});
    ASSERT_EQ(path.size(), 4u);
    expectNear(path[0], {1, 0, 1});
    expectNear(path[1], {4, 0, 8});
    expectNear(path[2], {6, 0, 8});
    expectNear(path[3], {9, 0, 1});
    // No stretch of it crosses the wall.
    for (size_t i = 1; i < path.size(); ++i)
        for (int k = 0; k <= 50; ++k) EXPECT_FALSE(inWall(path[i - 1] + (path[i] - path[i - 1]) * (k / 50.0f)));

    // The way back is the same in reverse; within one polygon it is a straight line.
    const auto back = area->findPath({9, 0, 1}, {1, 0, 1});
    EXPECT_NEAR(lengthOf(back), lengthOf(path), 1e-3f);
    EXPECT_EQ(area->findPath({1, 0, 1}, {3, 0, 9}).size(), 2u);
    // Over the gap with nothing in the way: straight through the doorways.
    EXPECT_EQ(area->findPath({1, 0, 9}, {9, 0, 9.5f}).size(), 2u);
}

TEST(NavAreaPath, PointsOffTheAreaSnapToItsNearestPoint) {
    auto area = walledYard();
    struct Case {
        glm::vec3 from, to;
        glm::vec3 first, last;  // where the way joins the area, where it ends
    };
    const Case cases[] = {
        {{1, 0, 1}, {9, 0, 14}, {1, 0, 1}, {9, 0, 10}},  // beyond the far side
        {{1, 0, 1}, {5, 0, 3}, {1, 0, 1}, {4, 0, 3}},    // inside the wall: its nearer face
        {{-3, 0, 1}, {2, 0, 1}, {0, 0, 1}, {2, 0, 1}},   // starting off the area: first back onto it
        {{1, 0, 1}, {1, 7, 1}, {1, 0, 1}, {1, 0, 1}},    // high above a point: on the ground below it
    };
    for (const Case& c : cases) {
        const auto path = area->findPath(c.from, c.to);
        ASSERT_GE(path.size(), 1u);
        expectNear(path.front(), c.from);
        const bool offStart = area->polygonAt(c.from) < 0;
        expectNear(path[offStart ? 1 : 0], c.first);
        expectNear(path.back(), c.last);
    }
    int poly = -2;
    expectNear(area->nearestPoint({20, 3, 20}, &poly), {10, 0, 10});
    EXPECT_EQ(poly, 1);
}

TEST(NavAreaPath, AnUnreachablePartLeadsAsNearAsTheReachablePartAllows) {
    // Two islands 4 apart: a walk from one to the other stops at the near shore.
    NavArea area({rect(0, 0, 4, 4), rect(8, 0, 12, 4)});
    const auto path = area.findPath({1, 0, 2}, {10, 0, 2});
    ASSERT_FALSE(path.empty());
    expectNear(path.back(), {4, 0, 2});
    EXPECT_TRUE(NavArea().findPath({0, 0, 0}, {1, 0, 1}).empty());
}

TEST(NavAreaPath, HeightsFollowEachPolygonsPlane) {
    // A ramp rising from y 0 at x 0 to y 2 at x 4, then a flat top.
    NavArea area({{{0, 0, 0}, {4, 2, 0}, {4, 2, 4}, {0, 0, 4}}, rect(4, 0, 8, 4, 2.0f)});
    EXPECT_NEAR(area.nearestPoint({2, 9, 1}).y, 1.0f, 1e-4f);
    const auto path = area.findPath({0, 0, 2}, {7, 2, 2});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_NEAR(path.back().y, 2.0f, 1e-4f);
}

TEST(NavAreaParse, BadPolygonsAreLeftOutWithTheirReasonAndTheRestStays) {
    auto with = [](const std::string& bad) {
        return R"({"polygons": [[[0,0,0],[1,0,0],[1,0,1],[0,0,1]], )" + bad + "]}";
    };
    struct Case {
        std::string json;
        const char* reason;  // part of the one message
    };
    const Case cases[] = {
        {with("[[0,0,0],[1,0,0]]"), "polygon 1: fewer than three points"},
        {with("[[0,0,0],[2,0,0],[1,0,0.5],[2,0,2],[0,0,2]]"), "polygon 1: not convex"},  // a dent
        {with("[[0,0,0],[1,0,0],[2,0,0]]"), "polygon 1: degenerate"},                    // on one line
        {with("[[0,0,0],[1,0,0],[1,0,0],[0,0,1]]"), "polygon 1: point 2 repeats"},
        {with(R"([[0,0,0],["1",0,0],[0,0,1]])"), "polygon 1: point 1 is not [x, y, z]"},
        {with("[[0,0,0],[1,0],[0,0,1]]"), "polygon 1: point 1 is not [x, y, z]"},
        {with("[[0,0,0],[1e39,0,0],[0,0,1]]"), "polygon 1: point 1 is not a finite number"},  // beyond a float
        // A five-pointed star turns the same way at every point but goes round twice.
        {with("[[0,0,2],[-1.176,0,-1.618],[1.902,0,0.618],[-1.902,0,0.618],[1.176,0,-1.618]]"),
         "polygon 1: not convex"},
        {with("7"), "polygon 1: not a list of points"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto area = NavArea::parse(c.json, &errors);
        ASSERT_TRUE(area) << c.json;
        EXPECT_EQ(area->polygons().size(), 1u) << c.json;
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }

    // Not an area at all: empty, with the reason.
    for (const char* text : {"{", "[]", R"({"polygons": 3})"}) {
        std::vector<std::string> errors;
        auto area = NavArea::parse(text, &errors);
        ASSERT_TRUE(area);
        EXPECT_TRUE(area->empty());
        EXPECT_EQ(errors.size(), 1u) << text;
    }
    // Either winding is fine.
    std::vector<std::string> errors;
    auto cw = NavArea::parse(R"({"polygons": [[[0,0,0],[0,0,1],[1,0,1],[1,0,0]]]})", &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(cw->polygonAt({0.5f, 0, 0.5f}), 0);
}

TEST(NavAreaParse, TheAssetLoaderLogsEachFaultAndKeepsWhatIsUsable) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("strata-nav-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Nav");
    std::ofstream(dir / "Nav/Yard.json")
        << R"({"polygons": [[[0,0,0],[4,0,0],[4,0,4],[0,0,4]], [[4,0,0],[8,0,0],[6,0,1],[8,0,4],[4,0,4]]]})";
    std::ofstream(dir / "Nav/Broken.json") << "polygons";
    {
        Engine::Options options;
        options.assetsRoot = dir.string();
        Engine eng(std::move(options));
        LogCapture log;
        auto yard = eng.assets().loadNavArea("Nav/Yard");
        ASSERT_TRUE(yard);
        EXPECT_EQ(yard->polygons().size(), 1u);
        EXPECT_TRUE(log.contains(LogLevel::Error, "[engine] nav area Nav/Yard: polygon 1: not convex"));
        EXPECT_EQ(eng.assets().loadNavArea("Nav/Yard"), yard);  // cached, logged once
        EXPECT_EQ(log.count("nav area Nav/Yard"), 1);

        auto broken = eng.assets().loadNavArea("Nav/Broken");
        ASSERT_TRUE(broken);
        EXPECT_TRUE(broken->empty());
        EXPECT_TRUE(log.contains("[engine] nav area Nav/Broken: not JSON"));
        EXPECT_FALSE(eng.assets().loadNavArea("Nav/Missing"));
    }
    fs::remove_all(dir);
}

// ---- the walker ----

class NavWalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<Engine>(Engine::Options{});
        go = eng->scene().createObject("Walker");
        go->transform().setPosition({1, 0, 1});
        walker = go->add<NavWalker>();
        walker->speed = 2.0f;
        walker->setArea(walledYard());
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    glm::vec3 at() const { return go->transform().position(); }

    std::unique_ptr<Engine> eng;
    SceneObject* go = nullptr;
    NavWalker* walker = nullptr;
};

TEST_F(NavWalkerTest, TheRemainingDistanceIsTheWholeWayAtOnceAndShrinksAsItWalks) {
    EXPECT_TRUE(std::isinf(walker->remainingDistance()));  // no way yet: never "there"
    ASSERT_TRUE(walker->setDestination({9, 0, 1}));
    const float whole = 2.0f * std::sqrt(9.0f + 49.0f) + 2.0f;
    EXPECT_NEAR(walker->remainingDistance(), whole, 1e-3f);  // before any frame

    float before = walker->remainingDistance();
    for (int i = 0; i < 40; ++i) {
        eng->frame(0.1);
        EXPECT_FALSE(inWall(at()));
        const float now = walker->remainingDistance();
        EXPECT_NEAR(before - now, std::min(before, 0.2f), 1e-3f);  // speed 2 over 0.1 s, round the corners too
        before = now;
    }
    frames(60);
    EXPECT_EQ(walker->remainingDistance(), 0.0f);
    EXPECT_FALSE(walker->hasPath());
    expectNear(at(), {9, 0, 1});
    // It faced the way it went: down the far side of the wall, towards -z.
    const glm::vec3 f = go->transform().forward();
    EXPECT_NEAR(f.z, -7.0f / std::sqrt(58.0f), 0.02f);
}

TEST_F(NavWalkerTest, StopHoldsItWithItsWayAndResumeGoesOn) {
    walker->setDestination({9, 0, 1});
    frames(5);
    const glm::vec3 held = at();
    const float left = walker->remainingDistance();
    walker->stop();
    frames(10);
    expectNear(at(), held);
    EXPECT_NEAR(walker->remainingDistance(), left, 1e-4f);
    EXPECT_TRUE(walker->isStopped());
    walker->resume();
    frames(5);
    EXPECT_NEAR(walker->remainingDistance(), left - 1.0f, 1e-3f);

    // Switched off it stands still too; a new destination keeps it stopped until resumed.
    walker->setEnabled(false);
    const glm::vec3 off = at();
    frames(5);
    expectNear(at(), off);
    walker->setEnabled(true);
    walker->stop();
    walker->setDestination({1, 0, 9});
    frames(5);
    expectNear(at(), off);
}

TEST_F(NavWalkerTest, ATimeScaleOfZeroFreezesItAndItNeverDrawsRandomNumbers) {
    Random before = eng->random();
    walker->setDestination({9, 0, 1});
    eng->clock().setTimeScale(0.0f);
    frames(20);
    expectNear(at(), {1, 0, 1});
    eng->clock().setTimeScale(1.0f);
    frames(20);
    EXPECT_GT(glm::length(at() - glm::vec3(1, 0, 1)), 1.0f);
    EXPECT_EQ(eng->random().next(), before.next());
}

TEST_F(NavWalkerTest, WithoutAnAreaItHasNoWayAndNeverReadsAsArrived) {
    LogCapture log;
    walker->setArea(nullptr);
    EXPECT_FALSE(walker->setDestination({9, 0, 1}));
    EXPECT_TRUE(std::isinf(walker->remainingDistance()));
    frames(5);
    expectNear(at(), {1, 0, 1});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "nowhere to walk"));

    walker->setArea(std::make_shared<NavArea>());
    EXPECT_FALSE(walker->setDestination({9, 0, 1}));
    EXPECT_TRUE(std::isinf(walker->remainingDistance()));
}

}  // namespace
