/*
 * Presses and releases are fed in at screen positions, and counting components record which object
 * is told of a click. A click needs a camera that draws the target's layer, a press on a collider
 * and a release on the same one, handled in separate frames. Most tests run whole engine frames
 * through tap(); one calls the physics world directly, because it has to say whether the interface
 * took the press.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Camera.h"

using namespace engine;
using namespace engine::physics;

namespace {

// Counts add up over a test, so a later tap is checked against the total so far.
class ClickCounter : public Component {
    STRATA_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    void onColliderClick() override { ++clicks; }
};

}  // namespace

class PhysicsClick : public PhysicsFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: setScreen() writes to the engine's device.
        PhysicsFixture::SetUp();
        setScreen();
    }
    // With 800 x 600 the point (400, 300) is the middle of the screen, so a tap there looks
    // straight along the camera's axis.
    void setScreen() {
        eng->device().screenWidth = 800;
        eng->device().screenHeight = 600;
    }
    // Cameras stand at z = -10 and the targets lie around the origin, so a smaller z means nearer
    // to the camera.
    render::Camera* camera(const std::string& name, int depth, uint32_t mask = layers::Everything,
                           SceneObject* parent = nullptr) {
        auto* o = object(name, {0, 0, -10}, parent);
        auto* cam = o->add<render::Camera>();
        cam->depth = depth;
        cam->cullMask = mask;
        return cam;
    }
    // Returns the counter, not the box; tests reach the collider through the counter's object.
    ClickCounter* target(const std::string& name, glm::vec3 pos, int layer = layers::Default) {
        return box(name, pos, {2, 2, 2}, nullptr, layer)->add<ClickCounter>();
    }
    // The frame between the two events lets the press be handled on its own before the release
    // arrives.
    void tap(glm::vec2 down, glm::vec2 up) {
        eng->input().pushPress(down);
        eng->frame(1.0 / 60.0);
        eng->input().pushRelease(up);
        eng->frame(1.0 / 60.0);
    }
    const glm::vec2 centre{400, 300};
    const glm::vec2 corner{10, 10};
};

TEST_F(PhysicsClick, PressAndReleaseOverTheSameCollider) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        int clicks;
    };
    // The second row moves the pointer 20 across and 10 down and still counts: what matters is the
    // collider under the release, not the distance moved.
    const Case cases[] = {
        {"down and up on it", {400, 300}, {400, 300}, 1},
        {"up a little apart, still on it", {400, 300}, {420, 310}, 1},
        {"up elsewhere", {400, 300}, {10, 10}, 0},
        {"down elsewhere", {10, 10}, {400, 300}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts afresh so that boxes and counts from the last one play no part. The
        // screen size is set again because SetUp ran only once for the whole table.
        restart();
        setScreen();
        camera("cam", 0);
        auto* counter = target("marker", {0, 0, 0});
        tap(c.down, c.up);
        EXPECT_EQ(counter->clicks, c.clicks) << c.what;
    }
}

TEST_F(PhysicsClick, EveryEnabledComponentOfTheHitObjectHearsIt) {
    camera("cam", 0);
    auto* first = target("marker", {0, 0, 0});
    auto* second = first->object()->add<ClickCounter>();
    auto* off = first->object()->add<ClickCounter>();
    off->setEnabled(false);
    // The child sits at the same place but has no collider, and its parent's click is not passed
    // down to it.
    auto* child = object("child", {0, 0, 0}, first->object())->add<ClickCounter>();
    tap(centre, centre);
    EXPECT_EQ(first->clicks, 1);
    EXPECT_EQ(second->clicks, 1);
    EXPECT_EQ(off->clicks, 0);
    EXPECT_EQ(child->clicks, 0);
}

TEST_F(PhysicsClick, NearestSolidColliderWinsAndTriggersAreSeenThrough) {
    camera("cam", 0);
    auto* front = target("front", {0, 0, -3});
    auto* back = target("back", {0, 0, 3});
    tap(centre, centre);
    EXPECT_EQ(front->clicks, 1);
    EXPECT_EQ(back->clicks, 0);
    // As a trigger the front box no longer stops the tap, so its count stays at 1 while the back
    // one gets its first click.
    front->object()->get<BoxCollider>()->isTrigger = true;
    tap(centre, centre);
    EXPECT_EQ(front->clicks, 1);
    EXPECT_EQ(back->clicks, 1);
}

TEST_F(PhysicsClick, CamerasFromTheHighestDepthThatSeeTheLayer) {
    // The near box is on a layer only the low camera draws; the high camera sees just the far one.
    camera("low", 0);
    // The higher depth is asked first and finds the far box, which settles the click. Had the low
    // camera gone first, the near box would have won.
    camera("high", 5, layers::bit(layers::Default));
    auto* nearMiner = target("near", {0, 0, -3}, layers::Miner);
    auto* far = target("far", {0, 0, 3});
    tap(centre, centre);
    EXPECT_EQ(far->clicks, 1);
    EXPECT_EQ(nearMiner->clicks, 0);
}

TEST_F(PhysicsClick, OnlyEnabledActiveCamerasThatDrawTheLayerTakePart) {
    enum class Setup { Seen, CameraDisabled, CameraUnderInactiveRoot, LayerNotDrawn, NoCamera };
    struct Case {
        const char* what;
        Setup setup;
        int clicks;
    };
    const Case cases[] = {
        {"seen", Setup::Seen, 1},
        {"camera disabled", Setup::CameraDisabled, 0},
        {"camera under an inactive root", Setup::CameraUnderInactiveRoot, 0},
        {"layer not drawn", Setup::LayerNotDrawn, 0},
        {"no camera", Setup::NoCamera, 0},
    };
    for (const Case& c : cases) {
        restart();
        setScreen();
        auto* root = object("factory", {0, 0, 0});
        if (c.setup != Setup::NoCamera) {
            // The inverted bit leaves every layer but the guard's own.
            auto* cam = camera(
                "cam", 0, c.setup == Setup::LayerNotDrawn ? ~layers::bit(layers::Soldier) : layers::Everything, root);
            if (c.setup == Setup::CameraDisabled) cam->setEnabled(false);
        }
        // The guard is not under this root, so it stays active and the missing click is due to the
        // camera alone.
        if (c.setup == Setup::CameraUnderInactiveRoot) root->setActive(false);
        auto* guard = target("guard", {0, 0, 0}, layers::Soldier);
        tap(centre, centre);
        EXPECT_EQ(guard->clicks, c.clicks) << c.what;
    }
}

TEST_F(PhysicsClick, APressTakenByTheInterfaceIsNoClick) {
    camera("cam", 0);
    auto* counter = target("marker", {0, 0, 0});
    // A separate input, stepped by hand, keeps engine frames out of it. Each event is pushed
    // before beginFrame() so that the dispatch that follows can see it.
    input::Input in;
    auto press = [&](bool overUI) {
        in.pushPress(centre);
        in.beginFrame();
        world().dispatchClicks(scene(), in, overUI);
        in.pushRelease(centre);
        in.beginFrame();
        world().dispatchClicks(scene(), in, false);
    };
    // Only the press is marked as over the interface; the release is not, so it is the press that
    // decides. The second round shows that a refused press leaves nothing behind to block the
    // next.
    press(true);
    EXPECT_EQ(counter->clicks, 0);
    press(false);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(PhysicsClick, ATargetGoneOrCancelledBeforeTheReleaseIsNoClick) {
    camera("cam", 0);
    auto* counter = target("marker", {0, 0, 0});
    eng->input().pushPress(centre);
    eng->frame(1.0 / 60.0);
    // The cancel takes the place of a release, so the press must end without a click.
    eng->input().pushCancel();
    eng->frame(1.0 / 60.0);
    EXPECT_EQ(counter->clicks, 0);

    // Disabled between press and release: the release finds nothing.
    eng->input().pushPress(centre);
    eng->frame(1.0 / 60.0);
    // Only the collider is switched off. The counter stays enabled and could still hear a click,
    // so a count of 0 means the release hit nothing.
    counter->object()->get<BoxCollider>()->setEnabled(false);
    eng->input().pushRelease(centre);
    eng->frame(1.0 / 60.0);
    EXPECT_EQ(counter->clicks, 0);
}
