/*
 * Checks which pairs of layers collide, first by asking the world directly and then by letting
 * boxes fall and reading their height. The simulated cases put a half-unit box above a slab whose
 * top is at y = 0, run the frames, and tell landing (y near 0.25) from passing through (y well
 * below zero). Later tests let the box settle before a layer, the support or the matrix changes,
 * so a contact that already exists has to be given up. Tables that simulate call restart() for
 * every row, because objects stay in the scene until the engine goes.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace engine::physics;

class PhysicsLayers : public PhysicsFixture {};

TEST_F(PhysicsLayers, DefaultMatrixFollowsTheGameLayers) {
    using namespace engine::layers;
    struct Case {
        int a, b;
        bool collide;
    };
    // Bare indices sit beside the named layers: 3 collides with itself and with Default, but not
    // with 20.
    const Case cases[] = {
        {DropProduct, Default, true},
        {DropProduct, DropProduct, true},
        {DropProduct, DropProductComplete, true},
        {DropProductComplete, DropProductComplete, true},
        {DropProductComplete, Default, true},
        {DropProduct, Farm, false},
        {DropProduct, Miner, false},
        {DropHide, Default, false},
        {DropHide, DropHide, false},
        {DropHide, DropProduct, false},
        {StoneHide, Default, false},
        {StoneHide, StoneHide, false},
        {Stone, Default, false},
        {Stone, Stone, false},
        {Dust, Default, false},
        {Dust, Stone, false},
        {Default, Default, true},
        {Farm, Farm, true},
        {Farm, Default, true},
        {Farm, Miner, false},
        {UI, UI, true},
        {UI, Default, true},
        {UI, DropProduct, false},
        {Miner, Soldier, false},
        {Soldier, Soldier, true},
        {3, 3, true},
        {3, Default, true},
        {3, 20, false},
        {31, 31, true},
        {31, Stone, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world().layersCollide(c.a, c.b), c.collide) << c.a << " with " << c.b;
        // Asked the other way round too, so a matrix filled in on one side only would fail here.
        EXPECT_EQ(world().layersCollide(c.b, c.a), c.collide) << c.b << " with " << c.a;
    }
    // Row 31 above is a valid layer, so 32 is the first index past the end; out of range on either
    // argument must answer false.
    EXPECT_FALSE(world().layersCollide(-1, 0));
    EXPECT_FALSE(world().layersCollide(0, 32));
}

TEST_F(PhysicsLayers, BodiesLandOrPassThroughByTheMatrix) {
    using namespace engine::layers;
    struct Case {
        int groundLayer, bodyLayer;
        bool lands;
    };
    const Case cases[] = {
        {Default, DropProduct, true},
        {Default, DropProductComplete, true},
        {DropProductComplete, DropProduct, true},
        {Default, DropHide, false},
        {Default, StoneHide, false},
        {Default, Stone, false},
        {Stone, Default, false},
        {Dust, Default, false},
        {Farm, Farm, true},
        {Farm, DropProduct, false},
        {Miner, Miner, true},
        {Miner, Soldier, false},
    };
    for (const Case& c : cases) {
        // Without a new engine the slab of an earlier row would still be there to catch this box.
        restart();
        ground(c.groundLayer);
        auto* o = box("drop", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, nullptr, c.bodyLayer);
        body(o);
        // Landing takes about 0.6 s for the 1.75 drop, which leaves time to settle; a free fall of
        // 1.5 s covers about 11 units, far past the -2 limit.
        seconds(1.5);
        std::string what = std::to_string(c.bodyLayer) + " onto " + std::to_string(c.groundLayer);
        if (c.lands) {
            EXPECT_NEAR(y(o), 0.25f, 0.03f) << what;
        } else {
            EXPECT_LT(y(o), -2.0f) << what;
        }
    }
}

TEST_F(PhysicsLayers, LayerChangeAtRunTimeRefiltersEvenASleepingBody) {
    // A drop comes to rest on the cart, stays long enough to fall asleep, then is hidden: it must drop through.
    ground();
    auto* o = box("drop", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, nullptr, layers::DropProduct);
    body(o);
    seconds(5.0);
    ASSERT_NEAR(y(o), 0.25f, 0.03f);
    // Both layers collide with Default, so this change must leave the body where it rests; only
    // the next one may drop it.
    o->setLayer(layers::DropProductComplete);
    seconds(0.5);
    EXPECT_NEAR(y(o), 0.25f, 0.03f) << "still a drop";
    o->setLayer(layers::DropHide);
    seconds(1.0);
    EXPECT_LT(y(o), -1.0f);
}

// Nothing touches the body itself here, so the wake-up has to come from the change to the ground.
TEST_F(PhysicsLayers, ASleepingBodyWakesWhenItsSupportGoes) {
    enum class Change { GroundLayer, GroundDisabled, GroundDestroyed, GroundPlacedAway };
    struct Case {
        const char* what;
        Change change;
    };
    const Case cases[] = {
        {"ground hidden", Change::GroundLayer},
        {"ground collider disabled", Change::GroundDisabled},
        {"ground destroyed", Change::GroundDestroyed},
        {"ground put elsewhere", Change::GroundPlacedAway},
    };
    for (const Case& c : cases) {
        restart();
        auto* g = ground();
        auto* o = box("drop", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, nullptr, layers::DropProduct);
        body(o);
        seconds(5.0);
        ASSERT_NEAR(y(o), 0.25f, 0.03f) << c.what;
        switch (c.change) {
        case Change::GroundLayer: g->setLayer(layers::StoneHide); break;
        case Change::GroundDisabled: g->get<BoxCollider>()->setEnabled(false); break;
        case Change::GroundDestroyed: scene().destroy(g); break;
        // The slab is 10 wide, so at x = 100 it covers 95 to 105 and nothing is left under the
        // box.
        case Change::GroundPlacedAway: g->transform().setLocalPosition({100, 0, 0}); break;
        }
        seconds(1.0);
        EXPECT_LT(y(o), -1.0f) << c.what;
    }
}

TEST_F(PhysicsLayers, ChildColliderLayersCountPerCollider) {
    // The body's own object is hidden, but a child collider on the default layer still stands on the ground;
    // hiding the child too lets it fall.
    ground();
    auto* root = object("drop", {0, 1, 0}, nullptr, layers::DropHide);
    body(root);
    auto* child = box("model", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, root, layers::Default);
    // A wide hidden plate hangs below the model: if it touched the ground the body would stand on it.
    box("hidden part", {0, -0.4f, 0}, {1.0f, 0.05f, 1.0f}, root, layers::DropHide);
    seconds(3.0);
    // The model's half height puts the pivot at 0.25. Had the plate counted, its underside 0.425
    // below the pivot would hold the body at 0.425, outside the tolerance.
    EXPECT_NEAR(y(root), 0.25f, 0.05f);
    layers::setRecursively(root, layers::DropHide);
    EXPECT_EQ(child->layer(), layers::DropHide);
    seconds(1.0);
    EXPECT_LT(y(root), -1.0f);
}

TEST_F(PhysicsLayers, MatrixChangesApplyToPairsAlreadyTouching) {
    ground();
    auto* o = box("drop", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, nullptr, layers::DropProduct);
    body(o);
    seconds(2.0);
    ASSERT_NEAR(y(o), 0.25f, 0.03f);
    // No object changes its layer here; the matrix alone must end the contact. The pair is set in
    // one order and read back in the other.
    world().setLayerCollision(layers::DropProduct, layers::Default, false);
    EXPECT_FALSE(world().layersCollide(layers::Default, layers::DropProduct));
    seconds(1.0);
    EXPECT_LT(y(o), -1.0f);
    world().resetLayerCollisions();
    EXPECT_TRUE(world().layersCollide(layers::Default, layers::DropProduct));
}

TEST_F(PhysicsLayers, TriggersNeverStopABody) {
    auto* g = ground();
    // Both boxes are on Default, which collides with itself, so only the trigger flag can let the
    // body through.
    g->get<BoxCollider>()->isTrigger = true;
    auto* o = box("drop", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    body(o);
    seconds(1.0);
    EXPECT_LT(y(o), -1.0f);
}
