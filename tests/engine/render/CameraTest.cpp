/*
 * Checks how a Camera maps world points to the screen and back, which boxes it sees, how templates
 * set its culling mask and which camera counts as the main one. Most projection tests place a
 * camera through the shared fixture, pick points along its own axes and compare the results with
 * pixel values for an 800 by 600 screen, whose centre is (400, 300). Screen y grows upward, and z
 * carries the signed distance along the forward axis. The loops over poses destroy each camera
 * before making the next, so one pose leaves nothing behind for another.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/SceneFixture.h"

using namespace engine;
using namespace engine::render;

namespace {

// Euler angles are in degrees, and the name goes into the failure trace to tell which pose broke.
struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
};

// Cameras that look along the axes, tilted and turned, in both projections.
const Pose kPoses[] = {
    {"origin", {0, 0, 0}, {0, 0, 0}, false},          {"moved", {3, -2, 7}, {0, 0, 0}, false},
    {"turned round", {0, 1, 0}, {0, 180, 0}, false},  {"tilted down and turned", {1, 8, -12}, {35, -20, 0}, false},
    {"rolled", {0, 0, 0}, {10, 40, 25}, false},       {"ortho origin", {0, 0, 0}, {0, 0, 0}, true},
    {"ortho tilted", {-4, 6, -9}, {30, 60, 0}, true},
};

class RenderCamera : public testing_support::SceneFixture {
protected:
    // Builds on the fixture's camera() and sets only the projection kind, so the clip distances,
    // field of view and orthographic size keep their defaults. The camera lives in the scene, and
    // the calling test destroys its object.
    Camera* posed(const Pose& p) {
        Camera* c = camera(p.position, p.euler);
        c->orthographic = p.orthographic;
        return c;
    }
};

// A point straight ahead has no sideways offset, so it must hit the centre in either projection,
// however far away it is. The returned z must be the distance in world units, 0.5, 5 or 60 here,
// and not a normalised depth.
TEST_F(RenderCamera, ForwardAxisProjectsToViewportCentreAtItsDistance) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Camera* c = posed(p);
        for (float d : {0.5f, 5.0f, 60.0f}) {
            glm::vec3 s = c->worldToScreen(c->transform().position() + c->transform().forward() * d);
            EXPECT_NEAR(s.x, 400.0f, 1e-2f);
            EXPECT_NEAR(s.y, 300.0f, 1e-2f);
            EXPECT_NEAR(s.z, d, 1e-3f);
        }
        // A point behind the camera is not rejected: it comes back with a negative z, and that
        // sign is how a caller can tell.
        glm::vec3 behind = c->worldToScreen(c->transform().position() - c->transform().forward() * 3.0f);
        EXPECT_NEAR(behind.z, -3.0f, 1e-3f);
        scene().destroy(c->object());
    }
}

// One unit sideways at distance 5 must move the point by more than a pixel along one screen axis
// and leave the other at the centre. Taking the offsets from the camera's own axes makes the same
// check valid for tilted and rolled poses.
TEST_F(RenderCamera, CameraRightAndUpProjectRightOfAndAboveTheCentre) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Camera* c = posed(p);
        const Transform& t = c->transform();
        glm::vec3 ahead = t.position() + t.forward() * 5.0f;
        glm::vec3 right = c->worldToScreen(ahead + t.right());
        glm::vec3 up = c->worldToScreen(ahead + t.up());
        EXPECT_GT(right.x, 401.0f);
        EXPECT_NEAR(right.y, 300.0f, 1e-2f);
        EXPECT_GT(up.y, 301.0f);
        EXPECT_NEAR(up.x, 400.0f, 1e-2f);
        scene().destroy(c->object());
    }
}

// The scene is left-handed: a camera looking along +z sees world +x on the right, and one turned round sees it on
// the left. A mirrored projection would get exactly one of these wrong.
TEST_F(RenderCamera, WorldAxesLandOnTheExpectedSides) {
    // The expected signs come from the left-handed axes. With a yaw of 90 the camera looks along
    // +x and its right is -z, so (5, 0, -1) lies 5 ahead and 1 to the right, giving dx = +1, while
    // z = +1 gives -1.
    struct Case {
        glm::vec3 euler;
        glm::vec3 point;
        int dx, dy;  // sign of the offset from the centre
    } cases[] = {
        {{0, 0, 0}, {1, 0, 5}, +1, 0},    {{0, 0, 0}, {0, 1, 5}, 0, +1},   {{0, 0, 0}, {-1, -1, 5}, -1, -1},
        {{0, 180, 0}, {1, 0, -5}, -1, 0}, {{0, 90, 0}, {5, 0, -1}, +1, 0}, {{0, 90, 0}, {5, 0, 1}, -1, 0},
        {{90, 0, 0}, {0, -5, 1}, 0, +1},  // looking straight down: world +z is up the screen
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << k.euler.x << "," << k.euler.y << " point " << k.point.x << ","
                                        << k.point.y << "," << k.point.z);
        Camera* c = camera({0, 0, 0}, k.euler);
        glm::vec3 s = c->worldToScreen(k.point);
        // The side checks mean something only for a point ahead, because a perspective divide by a
        // negative depth would swap the sides.
        EXPECT_GT(s.z, 0.0f);
        // Offsets under a hundredth of a pixel count as centred, so rounding in the rotation
        // cannot turn an expected 0 into a side.
        auto sign = [](float v) { return std::fabs(v) < 1e-2f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(s.x - 400.0f), k.dx);
        EXPECT_EQ(sign(s.y - 300.0f), k.dy);
        scene().destroy(c->object());
    }
}

// Goes out and back: a world point is projected, then the ray and the unprojected point for that
// pixel must both lead to where it started.
TEST_F(RenderCamera, RayThroughAProjectedPointPassesThroughThePoint) {
    const glm::vec3 points[] = {{0.5f, 0.3f, 4}, {-3, 2, 12}, {2, -1.5f, 7}, {0, 0, 30}};
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Camera* c = posed(p);
        const Transform& t = c->transform();
        for (glm::vec3 local : points) {
            // The points are given in camera space, with z as the distance ahead, so each stays in
            // front of the camera whatever the pose.
            glm::vec3 world = t.position() + t.rotation() * local;
            glm::vec3 s = c->worldToScreen(world);
            Ray ray = c->screenPointToRay(glm::vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            glm::vec3 to = world - ray.origin;
            // The dot product is the distance along the ray to the point nearest to world, which
            // holds only because the direction was just checked to have unit length. What remains
            // after subtracting that stretch is the perpendicular miss distance.
            float along = glm::dot(to, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::length(to - ray.direction * along), 0.0f, 2e-3f);
            // And the point is recovered at its depth.
            glm::vec3 back = c->screenToWorld(glm::vec2(s), s.z);
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 2e-3f);
        }
        if (p.orthographic) {
            // Parallel rays: every one runs along the forward axis.
            EXPECT_NEAR(glm::dot(c->screenPointToRay({10, 590}).direction, t.forward()), 1.0f, 1e-5f);
        }
        scene().destroy(c->object());
    }
}

// The field of view is the full vertical angle: for 60 degrees the top edge lies at tan(30) * d,
// about 1.155 at d = 2, and the right edge is 800 / 600 times that.
TEST_F(RenderCamera, ScreenEdgesMatchTheFieldOfViewAndTheOrthographicSize) {
    Camera* persp = camera({0, 0, 0});
    persp->fieldOfView = 60.0f;
    float half = std::tan(glm::radians(30.0f));
    for (float d : {2.0f, 20.0f}) {
        EXPECT_NEAR(persp->worldToScreen({0, half * d, d}).y, 600.0f, 1e-2f);
        EXPECT_NEAR(persp->worldToScreen({half * d * 800.0f / 600.0f, 0, d}).x, 800.0f, 1e-2f);
    }
    Camera* ortho = camera({0, 0, 0});
    ortho->orthographic = true;
    // The orthographic size is half the visible height, so 3 means 6 units over 600 pixels, or 100
    // pixels per unit. A height of 1.5 then gives 300 + 150 = 450, and x = -4 gives 400 - 400 = 0,
    // at any distance.
    ortho->orthographicSize = 3.0f;
    for (float d : {1.0f, 50.0f}) {
        SCOPED_TRACE(d);
        EXPECT_NEAR(ortho->worldToScreen({0, 3, d}).y, 600.0f, 1e-2f);
        EXPECT_NEAR(ortho->worldToScreen({0, -3, d}).y, 0.0f, 1e-2f);
        EXPECT_NEAR(ortho->worldToScreen({0, 1.5f, d}).y, 450.0f, 1e-2f);
        EXPECT_NEAR(ortho->worldToScreen({-4, 0, d}).x, 0.0f, 1e-2f);
    }
}

TEST_F(RenderCamera, ViewportRectPlacesTheCentreAndFollowsTheScreenSize) {
    Camera* c = camera({0, 0, 0});
    // The rect is x, y, width and height as fractions of the screen. The right half spans pixels
    // 400 to 800, so the centre moves to 600 and the aspect is that of the half, not of the whole
    // screen.
    c->viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    glm::vec3 s = c->worldToScreen({0, 0, 5});
    EXPECT_NEAR(s.x, 600.0f, 1e-2f);
    EXPECT_NEAR(s.y, 300.0f, 1e-2f);
    EXPECT_FLOAT_EQ(c->aspect(), 400.0f / 600.0f);
    // The camera must follow a new screen size without being told: half of 1000 starts at pixel
    // 500, and its centre is 500 + 250 = 750.
    eng->device().screenWidth = 1000;
    eng->device().screenHeight = 500;
    EXPECT_EQ(c->pixelViewport(), glm::vec4(500, 0, 500, 500));
    EXPECT_NEAR(c->worldToScreen({0, 0, 5}).x, 750.0f, 1e-2f);
}

// GL's convention: the near plane maps to depth -1 and the far plane to +1, nearer points smaller.
TEST_F(RenderCamera, ProjectionMapsNearAndFarToTheGlDepthRange) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* c = camera({0, 0, 0});
        c->orthographic = ortho;
        c->nearClip = 0.5f;
        c->farClip = 40.0f;
        auto ndcZ = [&](float d) {
            // The depth is known only after dividing by w, and a positive w shows that the point
            // counts as in front of the camera.
            glm::vec4 clip = c->projectionMatrix() * c->viewMatrix() * glm::vec4(0, 0, d, 1);
            EXPECT_GT(clip.w, 0.0f);
            return clip.z / clip.w;
        };
        EXPECT_NEAR(ndcZ(0.5f), -1.0f, 1e-4f);
        EXPECT_NEAR(ndcZ(40.0f), 1.0f, 1e-4f);
        // Only the order is compared, since the values differ by projection: 3 and 4 map to about
        // 0.69 and 0.77 in perspective, but to about -0.87 and -0.82 in orthographic.
        EXPECT_LT(ndcZ(3.0f), ndcZ(4.0f));
        scene().destroy(c->object());
    }
}

TEST_F(RenderCamera, SeesBoxesInsideTheFrustumOnly) {
    // A box counts as seen when part of it is inside, and a box of zero size still counts. The one
    // around the camera has no corner within the view, so testing corners alone would wrongly drop
    // it.
    struct Case {
        const char* name;
        Bounds box;
        bool seen;
    } cases[] = {
        {"ahead", {{-0.5f, -0.5f, 4.5f}, {0.5f, 0.5f, 5.5f}}, true},
        {"behind", {{-0.5f, -0.5f, -5.5f}, {0.5f, 0.5f, -4.5f}}, false},
        {"beyond the far plane", {{-0.5f, -0.5f, 120}, {0.5f, 0.5f, 121}}, false},
        {"nearer than the near plane", {{-0.01f, -0.01f, 0.01f}, {0.01f, 0.01f, 0.05f}}, false},
        {"far off to the right", {{30, -0.5f, 4.5f}, {31, 0.5f, 5.5f}}, false},
        {"above the top edge", {{-0.5f, 4, 5}, {0.5f, 5, 6}}, false},
        {"straddling the left edge", {{-6, -0.5f, 4.5f}, {-3, 0.5f, 5.5f}}, true},
        {"around the camera", {{-10, -10, -10}, {10, 10, 10}}, true},
        {"a point ahead", {{0, 0, 5}, {0, 0, 5}}, true},
    };
    Camera* c = camera({0, 0, 0});
    for (const Case& k : cases) EXPECT_EQ(c->sees(k.box), k.seen) << k.name;
    // The same boxes, carried along with a moved and turned camera.
    c->transform().setLocalPosition({5, 2, -3});
    c->transform().setLocalEuler({20, 70, 0});
    // The first camera sat unturned at the origin, so the box coordinates were also camera
    // coordinates. The world matrix carries them along with the camera, and the answers must not
    // change.
    glm::mat4 m = c->transform().worldMatrix();
    for (const Case& k : cases) EXPECT_EQ(c->sees(k.box.transformed(m)), k.seen) << k.name << " (moved)";
}

TEST_F(RenderCamera, LayerListsFromTemplatesBecomeTheCullingMask) {
    // Without cullingLayers the mask starts as Everything, and excludeLayers then takes layers
    // away. Exclusion wins over inclusion: UI and Stone without Stone leaves UI. An empty
    // cullingLayers list means no layers at all, not the default, and a numeric cullMask is used
    // as it stands.
    struct Case {
        const char* fields;
        uint32_t mask;
    } cases[] = {
        {R"({})", layers::Everything},
        {R"({"cullingLayers": ["Default", "DropProduct"]})",
         layers::bit(layers::Default) | layers::bit(layers::DropProduct)},
        {R"({"excludeLayers": ["UI", "Miner"]})",
         layers::Everything & ~(layers::bit(layers::UI) | layers::bit(layers::Miner))},
        {R"({"cullingLayers": ["UI", "Stone"], "excludeLayers": ["Stone"]})", layers::bit(layers::UI)},
        {R"({"cullingLayers": []})", 0u},
        {R"({"cullMask": 3})", 3u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields);
        std::string json =
            std::string(R"({"name": "Cam", "components": [{"type": "Camera", "fields": )") + k.fields + "}]}";
        std::string err;
        auto tpl = Template::parse(json, "Cam", &err);
        ASSERT_TRUE(tpl) << err;
        SceneObject* o = instantiate(scene(), tpl, nullptr);
        Camera* c = o->get<Camera>();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->cullMask, k.mask);
        // Copies keep the mask, whatever lists made it.
        SceneObject* copy = cloneObject(scene(), *o, nullptr);
        EXPECT_EQ(copy->get<Camera>()->cullMask, k.mask);
    }
    // The capture begins before the template is parsed and instantiated, so it sees the warning
    // whichever step gives it. An unknown layer name is dropped and the known ones beside it still
    // count.
    LogCapture log;
    auto tpl = Template::parse(
        R"({"name": "Cam", "components": [{"type": "Camera", "fields": {"cullingLayers": ["Default", "Nowhere"]}}]})",
        "Cam", nullptr);
    Camera* c = instantiate(scene(), tpl, nullptr)->get<Camera>();
    EXPECT_EQ(c->cullMask, layers::bit(layers::Default));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Nowhere"));
}

// Adds cameras that must be passed over before any that qualifies, so a lookup that ignored one of
// the conditions would return the wrong one.
TEST_F(RenderCamera, MainIsTheTaggedCameraElseTheFirstActiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject* hiddenRoot = scene().createObject("Hidden");
    Camera* underHidden = camera({0, 0, 0}, {}, hiddenRoot);
    // The tag alone is not enough: while a parent is inactive, this camera is skipped.
    underHidden->object()->setTag("MainCamera");
    hiddenRoot->setActive(false);
    Camera* disabled = camera({0, 0, 0});
    disabled->setEnabled(false);
    Camera* windowModel = camera({0, 0, 0});
    // A camera with overInterface set is never the main one here, though it is enabled and older
    // than the one expected.
    windowModel->overInterface = scene().createObject("Window");
    Camera* first = camera({0, 0, 0});
    Camera* second = camera({0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    // The tag beats creation order, so the younger camera takes over from the first.
    second->object()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    hiddenRoot->setActive(true);  // the tagged camera made first now counts
    EXPECT_EQ(Camera::main(), underHidden);
    scene().destroy(underHidden->object());
    scene().destroy(second->object());
    EXPECT_EQ(Camera::main(), first);
    // What is left is either disabled or set over the interface, so there is no main camera, and
    // the untagged one counts again once it is enabled.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
}

}  // namespace
