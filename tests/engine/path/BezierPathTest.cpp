/*
 * Curves made from anchors with handles, or run through plain points, are sampled by fraction of
 * their total length, not by raw curve parameter, and checked for position, direction and length.
 * The tests ahead of the fixture use bare path values; those after it put a path component on a
 * scene object and check its answers in world space, partly against the local shape sent through
 * the object's transform. Directions along a path are read by turning +z with the returned
 * rotation, so the sign of the quaternion does not matter.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathCreator.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure tells which coordinate is off. The text in what identifies
// the sample, which matters because most calls sit in loops.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// An S bend whose handles are very unequal, so the raw curve parameter runs at a very uneven speed.
BezierPath unevenBend() {
    // An anchor is its point, the handle towards the previous anchor and the handle towards the
    // next, all as positions, not offsets. The outer handles of the two end anchors have no
    // segment to shape, so they sit on the points.
    std::vector<BezierPath::Anchor> a(3);
    a[0] = {{0, 0, 0}, {0, 0, 0}, {0.2f, 0, 0.1f}};
    // Both handles lie on the line z = 3, 2.5 behind the point and 3 ahead, so the curve passes
    // through without a kink. The first segment thus has a handle of about 0.22 at one end and 2.5
    // at the other.
    a[1] = {{4, 0, 3}, {1.5f, 0, 3}, {7, 0, 3}};
    a[2] = {{8, 2, 0}, {8, 2, 2.8f}, {8, 2, 0}};
    return BezierPath(std::move(a));
}

}  // namespace

TEST(PathBezier, EndpointsAndClampingBeyondBothEnds) {
    const BezierPath path = unevenBend();
    // NaN fails every ordered comparison, so a clamp can let it through depending on how it is
    // written. The table demands the start point for it, the same as for any fraction below zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float t;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0}}, {-0.5f, {0, 0, 0}},   {-inf, {0, 0, 0}}, {nan, {0, 0, 0}},
        {1.0f, {8, 2, 0}}, {1.0001f, {8, 2, 0}}, {3.0f, {8, 2, 0}}, {inf, {8, 2, 0}},
    };
    for (const Case& c : cases) expectNear(path.pointAtFraction(c.t), c.expected, 1e-4f, "t=" + std::to_string(c.t));
    // Rotations clamp too: beyond the end looks the same way as the end.
    glm::vec3 fEnd = path.rotationAtFraction(1.0f) * glm::vec3(0, 0, 1);
    expectNear(path.rotationAtFraction(5.0f) * glm::vec3(0, 0, 1), fEnd, 1e-5f, "rotation past end");
    expectNear(path.startPoint(), glm::vec3(0, 0, 0), 1e-5f, "start point");
}

TEST(PathBezier, StraightLineIsLinearInFractionOfLength) {
    // Unevenly spaced collinear points: the interior point must not bend or slow the line.
    const BezierPath path = BezierPath::throughPoints({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}});
    // The sides are 2 and 8 long, so the fraction 0.2 in the list falls exactly on the interior
    // point, at x = 2.
    EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
    for (float t : {0.0f, 0.1f, 0.2f, 0.25f, 0.5f, 0.73f, 0.9f, 1.0f})
        expectNear(path.pointAtFraction(t), glm::vec3(10.0f * t, 0, 0), 1e-3f, "t=" + std::to_string(t));

    // Explicit handles bunched at one end still give a constant-speed walk along a straight segment.
    std::vector<BezierPath::Anchor> a = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0.1f}}, {{0, 0, 6}, {0, 0, 0.2f}, {0, 0, 6}}};
    // The handles sit at z 0.1 and 0.2, so the raw parameter 0.5 would give (3 * 0.1 + 3 * 0.2 +
    // 6) / 8 = 0.86, while half the length is z = 3. Sampling by parameter would fail here by a
    // wide margin.
    const BezierPath bunched(a);
    EXPECT_NEAR(bunched.length(), 6.0f, 1e-3f);
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f})
        expectNear(bunched.pointAtFraction(t), glm::vec3(0, 0, 6.0f * t), 2e-3f, "bunched t=" + std::to_string(t));
}

TEST(PathBezier, EqualFractionsAreEquallyFarApartOnACurve) {
    struct Case {
        const char* name;
        BezierPath path;
    };
    const Case cases[] = {
        {"uneven handles", unevenBend()},
        {"auto handles, uneven spacing",
         BezierPath::throughPoints({{0, 0, 0}, {1, 0, 4}, {6, 1, 5}, {6.5f, 0, -3}, {-2, 0, -1}})},
    };
    for (const Case& c : cases) {
        const int steps = 50;
        std::vector<float> gaps;
        float sum = 0.0f;
        glm::vec3 last = c.path.pointAtFraction(0.0f);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps this from being an integer division, which would give 0 for each step
            // but the last.
            glm::vec3 p = c.path.pointAtFraction(static_cast<float>(i) / steps);
            gaps.push_back(glm::length(p - last));
            sum += gaps.back();
            last = p;
        }
        // The gaps are held against their own mean, not length / steps, because a chord is a
        // little shorter than its arc. The check is then about evenness alone; the sum against the
        // length is a separate one.
        const float mean = sum / steps;
        // Chords of equal arcs: the sum comes close to the length, and no chord strays more than 2 %.
        EXPECT_NEAR(sum, c.path.length(), 0.01f * c.path.length()) << c.name;
        for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], mean, 0.02f * mean) << c.name << " step " << i;
    }
}

TEST(PathBezier, LengthOfAQuarterCircle) {
    // The usual four-point circle approximation: handles 0.5523 of the radius along the tangents.
    const float r = 5.0f, k = 0.5523f * r;
    // The curve leaves (5, 0, 0) towards +z and reaches (0, 0, 5) travelling towards -x, so each
    // handle is parallel to the other end's radius.
    std::vector<BezierPath::Anchor> a = {{{r, 0, 0}, {r, 0, 0}, {r, 0, k}}, {{0, 0, r}, {k, 0, r}, {0, 0, r}}};
    const BezierPath arc(a);
    // The exact quarter is about 7.854; the tolerance of 0.01 covers both the cubic's departure
    // from a circle and the error of measuring its length.
    EXPECT_NEAR(arc.length(), 3.14159265f * r / 2.0f, 2e-3f * r);
    // Half the length is the 45 degree point.
    const float h = r / std::sqrt(2.0f);
    expectNear(arc.pointAtFraction(0.5f), glm::vec3(h, 0, h), 5e-3f * r, "midpoint");
}

TEST(PathBezier, RotationLooksAlongTheTangentWithWorldUp) {
    struct Case {
        glm::vec3 dir;
        glm::vec3 right;  // left-handed: right = up x forward
    };
    // For +x the right side is (0, 1, 0) x (1, 0, 0) = (0, 0, -1). Swapping the operands would
    // flip the sign in all four rows, so a mirrored basis is caught.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The line starts away from the origin, so a direction wrongly taken from a position
        // instead of a difference would show.
        const BezierPath path = BezierPath::throughPoints({glm::vec3(1, 2, 3), glm::vec3(1, 2, 3) + 7.0f * c.dir});
        for (float t : {0.0f, 0.5f, 1.0f}) {
            glm::quat q = path.rotationAtFraction(t);
            std::string what =
                "dir (" + std::to_string(c.dir.x) + "," + std::to_string(c.dir.z) + ") t=" + std::to_string(t);
            expectNear(q * glm::vec3(0, 0, 1), c.dir, 1e-5f, what + " forward");
            expectNear(q * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), 1e-5f, what + " up");
            expectNear(q * glm::vec3(1, 0, 0), c.right, 1e-5f, what + " right");
        }
    }
    // A climbing path keeps its up tilted back, never rolled sideways.
    const BezierPath climb = BezierPath::throughPoints({{0, 0, 0}, {3, 3, 0}});
    glm::quat q = climb.rotationAtFraction(0.5f);
    expectNear(q * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 1, 0)), 1e-5f, "climb forward");
    // A right vector with no height means no roll: the slope of 45 degrees shows in forward and up
    // only.
    EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f);
}

TEST(PathBezier, ZeroLengthEndSegmentsKeepTheDirection) {
    // Duplicated first and last points make empty segments; the ends still face along the line.
    const BezierPath path = BezierPath::throughPoints({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}});
    // The empty segments add nothing to the length. They also have no tangent of their own, so the
    // direction at both ends has to come from the one real segment.
    EXPECT_NEAR(path.length(), 5.0f, 1e-4f);
    for (float t : {0.0f, 1.0f}) {
        expectNear(path.rotationAtFraction(t) * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 1e-4f,
                   "t=" + std::to_string(t));
    }
    expectNear(path.pointAtFraction(0.5f), glm::vec3(2.5f, 0, 0), 1e-3f, "middle");

    // Degenerate paths answer without faults.
    const BezierPath none;
    // Exact comparison is fine for these cases, as the answers are plain constants or the single
    // point itself, with no sampling error.
    EXPECT_EQ(none.length(), 0.0f);
    EXPECT_EQ(none.pointAtFraction(0.5f), glm::vec3(0.0f));
    const BezierPath one = BezierPath::throughPoints({{1, 2, 3}});
    EXPECT_EQ(one.pointAtFraction(0.7f), glm::vec3(1, 2, 3));
    // The quaternion constructor takes w first, so this is no turn at all: a single point gives no
    // direction to look along.
    const glm::quat identity(1, 0, 0, 0);
    EXPECT_EQ(one.rotationAtFraction(0.7f), identity);
}

TEST(PathBezier, ClosedPathReturnsToItsStartSmoothly) {
    const std::vector<glm::vec3> square = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    const BezierPath closed = BezierPath::throughPoints(square, true);
    const BezierPath open = BezierPath::throughPoints(square, false);
    // Four points make three segments when open; closing adds the one from the last point back to
    // the first.
    EXPECT_EQ(closed.segmentCount(), 4u);
    // The added side spans 4 units. Asking for only 3 more leaves room for the other sides to bend
    // differently once the ends are joined.
    EXPECT_GT(closed.length(), open.length() + 3.0f);
    expectNear(closed.pointAtFraction(1.0f), square[0], 1e-4f, "end");
    expectNear(closed.pointAtFraction(0.0f), square[0], 1e-4f, "start");
    // The seam has no kink: leaving and arriving face the same way.
    expectNear(closed.rotationAtFraction(1.0f) * glm::vec3(0, 0, 1),
               closed.rotationAtFraction(0.0f) * glm::vec3(0, 0, 1), 1e-4f, "seam direction");
    // By symmetry, each quarter of the length reaches the next corner.
    for (int i = 1; i < 4; ++i)
        expectNear(closed.pointAtFraction(i / 4.0f), square[i], 2e-2f, "corner " + std::to_string(i));
}

TEST(PathBezier, TransformedMapsTheShape) {
    const BezierPath path = unevenBend();
    // The matrix is written column by column: where x, y and z go, then the move. The end point
    // (8, 2, 0) becomes (10, 4, -11).
    const glm::mat4 m = glm::mat4(glm::vec4(0, 0, -2, 0), glm::vec4(0, 2, 0, 0), glm::vec4(2, 0, 0, 0),
                                  glm::vec4(10, 0, 5, 1));  // turn a quarter, double, move
    const BezierPath moved = path.transformed(m);
    // The scale is the same on all axes, so lengths double and a given fraction still marks the
    // same spot. An uneven scale would shift the fractions, and the point checks below would not
    // hold.
    EXPECT_NEAR(moved.length(), 2.0f * path.length(), 1e-3f * path.length());
    for (float t : {0.0f, 0.3f, 0.6f, 1.0f})
        expectNear(moved.pointAtFraction(t), glm::vec3(m * glm::vec4(path.pointAtFraction(t), 1.0f)), 2e-3f,
                   "t=" + std::to_string(t));
}

// Each test gets its own engine, released in TearDown. scene() refers into that engine, so nothing
// taken from it may be used after the release.
class PathCreatorTest : public ::testing::Test {
protected:
    void SetUp() override { eng = std::make_unique<Engine>(Engine::Options{}); }
    void TearDown() override { eng.reset(); }
    Scene& scene() { return eng->scene(); }
    std::unique_ptr<Engine> eng;
};

TEST_F(PathCreatorTest, PathWorldPositionsFollowTheObject) {
    SceneObject* parent = scene().createObject("EnvRoot");
    SceneObject* obj = scene().createObject("Path", parent);
    auto* pc = obj->add<PathCreator>();
    pc->points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    parent->transform().setLocalPosition({10, 0, 5});

    expectNear(pc->path().pointAtFraction(0.0f), glm::vec3(10, 0, 5), 1e-4f, "start");
    // The local end (4, 0, 4) plus the parent's (10, 0, 5). The path's own object has not moved
    // yet, so this shows that the whole chain of parents counts.
    expectNear(pc->path().pointAtFraction(1.0f), glm::vec3(14, 0, 9), 1e-4f, "end");
    const float length = pc->length();

    // Moving and turning the object after creation is seen by the next query.
    obj->transform().setLocalPosition({0, 3, 0});
    obj->transform().setLocalEuler({0, 90, 0});
    // The start is now at (10, 3, 5): the object's own lift on top of the parent's offset. A world
    // path kept from the queries above would still answer (10, 0, 5).
    expectNear(pc->pointAtFraction(0.0f), obj->transform().toWorld(pc->points.front()), 1e-4f, "moved start");
    expectNear(pc->pointAtFraction(1.0f), obj->transform().toWorld(pc->points.back()), 1e-4f, "moved end");
    // Moving and turning do not stretch the shape, so the length taken before must still hold.
    EXPECT_NEAR(pc->length(), length, 1e-3f);
    // Inside the path too: the world path is the local shape under the current transform.
    const BezierPath local = BezierPath::throughPoints(pc->points);
    for (float t : {0.25f, 0.5f, 0.8f})
        expectNear(pc->pointAtFraction(t), obj->transform().toWorld(local.pointAtFraction(t)), 1e-3f,
                   "moved t=" + std::to_string(t));
    const glm::vec3 worldDir = pc->rotationAtFraction(0.5f) * glm::vec3(0, 0, 1);
    const glm::vec3 localDir = local.rotationAtFraction(0.5f) * glm::vec3(0, 0, 1);
    expectNear(worldDir, obj->transform().rotation() * localDir, 1e-4f, "moved direction");
}

TEST_F(PathCreatorTest, TemplateFieldsBuildAClosedPath) {
    // The template names its component by text, so the type must be registered under that name
    // before the parse below can be of use.
    ASSERT_NE(ComponentRegistry::instance().find("PathCreator"), nullptr);
    std::string err;
    auto tpl = Template::parse(R"({"name": "Loop", "position": [0, 1, 0],
        "components": [ { "type": "PathCreator",
                          "fields": { "points": [[0,0,0],[2,0,0],[2,0,2]], "closed": true } } ] })",
                               "Loop", &err);
    ASSERT_TRUE(tpl) << err;
    SceneObject* obj = instantiate(scene(), tpl, nullptr);
    ASSERT_TRUE(obj);
    auto* pc = obj->get<PathCreator>();
    ASSERT_TRUE(pc);
    EXPECT_TRUE(pc->closed);
    ASSERT_EQ(pc->points.size(), 3u);
    const BezierPath world = pc->path();
    EXPECT_TRUE(world.closed());
    // The first local point is the origin, lifted by the template's position to y = 1.
    expectNear(world.pointAtFraction(0.0f), glm::vec3(0, 1, 0), 1e-4f, "start");
    // Left open, the path would end at (2, 1, 2); coming back to the start proves that the flag
    // reached the curve and not only the field.
    expectNear(world.pointAtFraction(1.0f), glm::vec3(0, 1, 0), 1e-4f, "closed end");
}
