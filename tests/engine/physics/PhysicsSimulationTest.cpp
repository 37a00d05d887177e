#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace engine::physics;

namespace {

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

}  // namespace

class PhysicsSimulation : public PhysicsFixture {};

TEST_F(PhysicsSimulation, BoxFallsOntoStaticGroundAndRests) {
    ground();
    auto* cube = box("cube", {0, 3, 0}, {1, 1, 1});
    auto* rb = body(cube);
    seconds(0.3);
    EXPECT_LT(y(cube), 2.9f) << "it falls";
    seconds(3.0);
    EXPECT_NEAR(y(cube), 0.5f, 0.03f) << "resting on the top face";
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_EQ(world().colliderCount(), 2u);
}

// Free fall with semi-implicit steps: after n steps v = -g h n exactly, so the speed counts the steps taken.
TEST_F(PhysicsSimulation, FixedStepsComeFromTheAccumulatorAtMostFivePerFrame) {
    struct Case {
        const char* what;
        double dt;
        int frames;
        float timeScale;
        int steps;
    };
    const Case cases[] = {
        {"short frames add up", 0.005, 40, 1.0f, 10},
        {"float frames a hair under whole steps still count", 0.02 / 25, 250, 1.0f, 10},
        {"a long frame runs several", 0.1, 2, 1.0f, 10},
        {"no more than five per frame, the excess dropped", 0.2, 3, 1.0f, 15},
        {"sixty frames a second", 1.0 / 60.0, 60, 1.0f, 50},
        {"half speed", 0.02, 10, 0.5f, 5},
        {"time scale zero runs none", 0.1, 5, 0.0f, 0},
    };
    for (const Case& c : cases) {
        restart();
        auto* o = box("falling", {0, 100, 0}, {1, 1, 1});
        auto* rb = body(o);
        eng->clock().setTimeScale(c.timeScale);
        frames(c.frames, c.dt);
        EXPECT_NEAR(rb->velocity().y, -kG * kStep * float(c.steps), 1e-3f) << c.what;
    }
}

TEST_F(PhysicsSimulation, ForceIsOneStepOfPushWhateverTheFrameSplitting) {
    // Impulse-free pushes: dv = F h / m, applied at the next step only, even when frames run zero or five steps.
    const double dts[] = {0.005, 0.1, 1.0 / 60.0};
    for (double dt : dts) {
        restart();
        auto* o = box("pushed", {0, 10, 0}, {1, 1, 1});
        auto* rb = body(o, 2.0f, false);
        rb->addForce({10, 0, 4});  // the body joined this frame: the push still waits for the next step
        EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
        seconds(0.4, dt);
        EXPECT_NEAR(rb->velocity().x, 10 * kStep / 2.0f, 1e-5f) << "dt " << dt;
        EXPECT_NEAR(rb->velocity().z, 4 * kStep / 2.0f, 1e-5f) << "dt " << dt;
        // It coasts: 0.4 s at 0.1 from the first step on.
        EXPECT_NEAR(o->transform().position().x, 0.1f * 0.4f, 0.1f * 0.021f) << "dt " << dt;
    }
}

TEST_F(PhysicsSimulation, ImpulseAndVelocityChangeApplyAtOnce) {
    struct Case {
        ForceMode mode;
        float expected;
    };
    const Case cases[] = {{ForceMode::Impulse, 3.0f / 2.0f}, {ForceMode::VelocityChange, 3.0f}};
    for (const Case& c : cases) {
        restart();
        auto* rb = body(box("b", {0, 0, 0}, {1, 1, 1}), 2.0f, false);
        rb->addForce({3, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(rb->velocity().x, c.expected);
        world().stepOnce();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-6f) << "nothing more at the step";
    }
}

TEST_F(PhysicsSimulation, DragTakesItsShareOfTheSpeedEachStep) {
    struct Case {
        float drag;
        float left;  // of the speed after ten steps
    };
    const Case cases[] = {{0.0f, 1.0f}, {5.0f, std::pow(0.9f, 10.0f)}, {100.0f, 0.0f}};
    for (const Case& c : cases) {
        restart();
        auto* rb = body(box("b", {0, 0, 0}, {1, 1, 1}), 1.0f, false);
        rb->drag = c.drag;
        rb->angularDrag = c.drag;
        rb->setVelocity({2, 0, 0});
        rb->setAngularVelocity({0, 1, 0});
        for (int i = 0; i < 10; ++i) world().stepOnce();
        EXPECT_NEAR(rb->velocity().x, 2.0f * c.left, 1e-4f) << "drag " << c.drag;
        EXPECT_NEAR(rb->angularVelocity().y, c.left, 1e-4f) << "drag " << c.drag;
    }
}

TEST_F(PhysicsSimulation, ExplosionFallsOffWithDistanceAndStopsAtTheRadius) {
    const float force = 25000.0f, radius = 5.0f, mass = 50.0f;
    const float ds[] = {0.5f, 2.5f, 4.9f, 5.5f};
    for (float d : ds) {
        restart();
        const glm::vec3 dir = glm::normalize(glm::vec3(1, 2, -2));
        auto* rb = body(box("clod", dir * d, {0.2f, 0.2f, 0.2f}), mass, false);
        rb->addExplosionForce(force, {0, 0, 0}, radius);
        world().stepOnce();
        float expected = d > radius ? 0.0f : force * (1.0f - d / radius) * kStep / mass;
        glm::vec3 v = rb->velocity();
        EXPECT_NEAR(glm::length(v), expected, expected * 1e-4f + 1e-6f) << "d " << d;
        if (expected > 0) {
            EXPECT_GT(glm::dot(glm::normalize(v), dir), 0.9999f) << "away from the point, d " << d;
        }
        world().stepOnce();
        EXPECT_NEAR(glm::length(rb->velocity()), expected, expected * 1e-4f + 1e-6f) << "one step only, d " << d;
    }
}

TEST_F(PhysicsSimulation, ExplosionPushesFromTheCentreOfTheColliders) {
    // The body's pivot sits beside the point, but its only collider is well above it: the push is upward.
    auto* o = object("pivot", {0.1f, 0, 0});
    body(o, 1.0f, false);
    box("shape", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, o);
    auto* rb = o->get<Rigidbody>();
    rb->addExplosionForce(100.0f, {0.1f, 0, 0}, 10.0f);
    world().stepOnce();
    glm::vec3 v = rb->velocity();
    EXPECT_GT(v.y, 0.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, 100.0f * (1.0f - 0.2f) * kStep, 1e-4f);
}

TEST_F(PhysicsSimulation, RemovingABodyMidFlightStopsItAtOnceAndLeavesAStaticCollider) {
    ground();
    auto* o = box("flyer", {0, 5, 0}, {1, 1, 1});
    auto* rb = body(o);
    rb->setVelocity({2, 0, 0});
    seconds(0.2);
    glm::vec3 at = o->transform().position();
    EXPECT_GT(at.x, 0.3f);
    scene().destroy(rb);
    EXPECT_EQ(world().bodyCount(), 0u) << "out of the world at once";
    seconds(1.0);
    glm::vec3 after = o->transform().position();
    EXPECT_FLOAT_EQ(after.x, at.x);
    EXPECT_FLOAT_EQ(after.y, at.y);
    // What is left is a static box in mid-air: another body lands on it.
    auto* second = box("second", {at.x, at.y + 3, 0}, {1, 1, 1});
    body(second);
    seconds(3.0);
    EXPECT_NEAR(y(second), at.y + 1.0f, 0.05f);
}

TEST_F(PhysicsSimulation, AddingABodyToAStaticColliderMakesItFall) {
    ground();
    auto* o = box("shelf", {0, 4, 0}, {1, 1, 1});
    seconds(0.5);
    EXPECT_FLOAT_EQ(y(o), 4.0f);
    body(o);
    seconds(3.0);
    EXPECT_NEAR(y(o), 0.5f, 0.05f);
}

TEST_F(PhysicsSimulation, CompoundOfChildCollidersRestsOnItsLowestChild) {
    ground();
    auto* root = object("drop", {0, 4, 0});
    body(root);
    box("top", {0, 0, 0}, {1, 1, 1}, root);
    box("leg", {0, -1.5f, 0}, {0.5f, 2.0f, 0.5f}, root);
    auto* owned = object("own body", {3, 3, 0}, root);  // a child with its own body is not part of the compound
    owned->add<BoxCollider>();
    body(owned);
    seconds(4.0);
    // The leg's bottom is 2.5 below the pivot.
    EXPECT_NEAR(y(root), 2.5f, 0.05f);
    EXPECT_EQ(root->find("leg")->get<BoxCollider>()->attachedRigidbody(), root->get<Rigidbody>());
    EXPECT_EQ(owned->get<BoxCollider>()->attachedRigidbody(), owned->get<Rigidbody>());
}

TEST_F(PhysicsSimulation, DynamicBodyUnderAParentWritesItsWorldPoseThroughTheParent) {
    ground();
    auto* parent = object("truck", {3, 2, 1});
    parent->transform().setLocalEuler({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto* o = box("mineral", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, parent);  // world y 4, box 1 x 1 x 1
    body(o);
    seconds(3.0);
    EXPECT_EQ(o->parent(), parent);
    glm::vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 0.02f);
    EXPECT_NEAR(p.z, 1.0f, 0.02f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    EXPECT_NEAR(o->transform().localPosition().y, (0.5f - 2.0f) / 2.0f, 0.03f);
}

TEST_F(PhysicsSimulation, SpinWritesBackTheSameRotationTheTransformUses) {
    // A quarter turn about +y takes forward (+z) to +x in this left-handed frame.
    auto* o = box("spinner", {0, 0, 0}, {1, 1, 1});
    auto* rb = body(o, 1.0f, false);
    rb->angularDrag = 0.0f;
    rb->setAngularVelocity({0, glm::radians(90.0f), 0});
    for (int i = 0; i < 50; ++i) world().stepOnce();
    glm::vec3 f = o->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.z, 0.0f, 1e-3f);
    EXPECT_NEAR(o->transform().localEuler().y, 90.0f, 0.1f);
}

TEST_F(PhysicsSimulation, MovingTheTransformOfADynamicBodyTeleportsIt) {
    auto* o = box("b", {0, 0, 0}, {1, 1, 1});
    auto* rb = body(o, 1.0f, false);
    rb->setVelocity({1, 0, 0});
    world().stepOnce();
    o->transform().setLocalPosition({10, 5, 0});
    world().stepOnce();
    EXPECT_NEAR(o->transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "the velocity is kept";
}

// A body resting on a collider that moves by its transform goes with it: pushed up, carried sideways.
TEST_F(PhysicsSimulation, MovingCollidersCarryWhatRestsOnThem) {
    enum class Mover { Itself, Parent, KinematicBody };
    struct Case {
        const char* what;
        Mover mover;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {"platform rising", Mover::Itself, {0, 0.5f, 0}},
        {"platform sliding", Mover::Itself, {1, 0, 0}},
        {"cart under a moving root", Mover::Parent, {0, 0, 1}},
        {"cart under a rising root", Mover::Parent, {0, 0.8f, 0}},
        {"kinematic body sliding", Mover::KinematicBody, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        restart();
        auto* root = object("root", {0, 0, 0});
        auto* platform = box("platform", {0, 0, 0}, {4, 0.2f, 4}, c.mover == Mover::Parent ? root : nullptr);
        if (c.mover == Mover::KinematicBody) body(platform)->setKinematic(true);
        auto* drop = box("drop", {0, 0.6f, 0}, {0.3f, 0.3f, 0.3f});
        auto* rb = body(drop);
        seconds(1.0);
        ASSERT_NEAR(y(drop), 0.25f, 0.02f) << c.what;
        auto* moved = c.mover == Mover::Parent ? root : platform;
        const double dt = 1.0 / 60.0;
        for (int i = 1; i <= 90; ++i) {
            moved->transform().setLocalPosition(c.velocity * float(i * dt));
            eng->frame(dt);
        }
        glm::vec3 offset = drop->transform().position() - platform->transform().position();
        EXPECT_NEAR(offset.y, 0.25f, 0.02f) << c.what << ": still on top";
        EXPECT_LT(glm::length(glm::vec2(offset.x, offset.z)), 0.2f) << c.what << ": went along";
        EXPECT_NEAR(glm::length(rb->velocity() - c.velocity), 0.0f, 0.05f) << c.what << ": at its speed";
    }
}

TEST_F(PhysicsSimulation, KinematicBodiesMoveAtTheirTransformsSpeedUnlessPlacedFarAway) {
    // A kinematic body swept by its transform has that speed (what it carries gets it); one put far away in a
    // single frame is placed there with none, so it throws nothing.
    struct Case {
        const char* what;
        double dt;
        float perFrame;  // x moved each frame
        int frames;
        float speed;
    };
    const Case cases[] = {
        {"steady slide", 1.0 / 60.0, 0.02f, 30, 0.02f * 60.0f},
        {"steady slide, one step a frame", 0.02, 0.02f, 30, 1.0f},
        {"one long jump", 1.0 / 60.0, 5.0f, 1, 0.0f},
    };
    for (const Case& c : cases) {
        restart();
        auto* cart = box("cart", {0, 0, 0}, {4, 0.2f, 4});
        auto* rb = body(cart);
        rb->setKinematic(true);
        seconds(0.5);
        for (int i = 1; i <= c.frames; ++i) {
            cart->transform().setLocalPosition({c.perFrame * float(i), 0, 0});
            eng->frame(c.dt);
        }
        EXPECT_NEAR(rb->velocity().x, c.speed, 0.02f) << c.what;
        frames(2, 0.02);
        EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f) << c.what << ": stopped";
    }
}

TEST_F(PhysicsSimulation, ShapeChangesAtRunTimeAreSeen) {
    ground();
    auto* o = box("grows", {0, 3, 0}, {1, 1, 1});
    body(o);
    seconds(2.5);
    ASSERT_NEAR(y(o), 0.5f, 0.03f);
    o->get<BoxCollider>()->size = {1, 3, 1};
    seconds(2.5);
    EXPECT_NEAR(y(o), 1.5f, 0.05f);
    o->transform().setLocalScale({1, 0.5f, 1});
    seconds(2.5);
    EXPECT_NEAR(y(o), 0.75f, 0.05f);
}

TEST_F(PhysicsSimulation, ShapesRestAtTheirOwnSizes) {
    struct Case {
        const char* what;
        float restY;
    };
    const Case cases[] = {{"sphere r 0.4", 0.4f}, {"capsule along x", 0.3f}, {"capsule along z", 0.3f}};
    for (const Case& c : cases) {
        restart();
        ground();
        auto* o = object("shape", {0, 3, 0});
        std::string w = c.what;
        if (w.rfind("sphere", 0) == 0) {
            o->add<SphereCollider>()->radius = 0.4f;
        } else {
            auto* cap = o->add<CapsuleCollider>();
            cap->radius = 0.3f;
            cap->height = 2.0f;
            cap->direction = w.back() == 'x' ? 0 : 2;
        }
        auto* rb = body(o);
        rb->angularDrag = 5.0f;
        seconds(4.0);
        EXPECT_NEAR(y(o), c.restY, 0.04f) << c.what;
    }
}

TEST_F(PhysicsSimulation, TeardownWithBodiesCompoundsAndCollidersInPlace) {
    // The engine frees the scene first, running destructors only (no hooks), then the world.
    ground();
    auto* root = object("root", {0, 2, 0});
    body(root);
    box("a", {0, 0, 0}, {1, 1, 1}, root);
    box("b", {1, 0, 0}, {1, 1, 1}, root);
    seconds(0.5);
    TearDown();
    SUCCEED();
}

// Colliders that have stood still long enough to sleep keep no stale bounds when they move again: a box dropped
// where the slab went lands on it, and one dropped where it was falls through. Both a jump and a slow slide.
TEST_F(PhysicsSimulation, AColliderThatSleptCatchesWhatFallsWhereItMovedTo) {
    struct Case {
        const char* what;
        int slideFrames;  // 0: placed there at once
    };
    const Case cases[] = {{"placed far away", 0}, {"slid there", 120}};
    for (const Case& c : cases) {
        restart();
        auto* slab = ground();
        body(box("anchor", {-30, 0, 0}, {1, 1, 1}), 1.0f, false);  // a body, so the world steps
        seconds(3.0);                                              // longer than it takes a still object to fall asleep
        const glm::vec3 to{20, -0.5f, 0};
        if (c.slideFrames == 0) {
            slab->transform().setLocalPosition(to);
        } else {
            const glm::vec3 from = slab->transform().position();
            for (int i = 1; i <= c.slideFrames; ++i) {
                slab->transform().setLocalPosition(from + (to - from) * (float(i) / float(c.slideFrames)));
                frames(1);
            }
        }
        auto* caught = box("caught", {20, 2, 0}, {1, 1, 1});
        body(caught);
        auto* missed = box("missed", {0, 2, 0}, {1, 1, 1});
        body(missed);
        seconds(2.0);
        EXPECT_NEAR(y(caught), 0.5f, 0.05f) << c.what;
        EXPECT_LT(y(missed), -5.0f) << c.what;
    }
}
