/*
 * Checks rays and sphere casts against boxes, spheres, capsules and meshes whose distances can be
 * worked out by hand. No test here runs a frame: objects are built or moved and the world is
 * queried straight away, so the answers must reflect the scene as it stands at the call. The tests
 * cover order, filtering by mask and trigger flag, scaled and rotated poses, the triangle data of
 * mesh hits, and colliders leaving and rejoining the world. Distances are measured to the surface,
 * so a unit box centred at 2 is hit at 1.5.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Mesh.h"

using namespace engine;
using namespace engine::physics;

class PhysicsQuery : public PhysicsFixture {
protected:
    // Turns hits into object names in the order they came, so one comparison checks both the set
    // and the sorting. A hit without a collider shows up as "?" instead of being dereferenced.
    std::vector<std::string> names(const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider ? h.collider->object()->name() : "?");
        return out;
    }
};

TEST_F(PhysicsQuery, RaycastAllIsNearestFirstFilteredByMaskAndTriggers) {
    // Boxes along +x, registered out of distance order.
    box("far", {6, 0, 0}, {1, 1, 1});
    box("near", {2, 0, 0}, {1, 1, 1});
    box("stone", {4, 0, 0}, {1, 1, 1}, nullptr, layers::Stone);
    box("trigger", {3, 0, 0}, {0.5f, 0.5f, 0.5f})->get<BoxCollider>()->isTrigger = true;
    box("off the line", {4, 3, 0}, {1, 1, 1});
    struct Case {
        const char* what;
        uint32_t mask;
        float maxDistance;
        bool triggers;
        std::vector<std::string> expected;
    };
    // The front faces along the ray are near 1.5, trigger 2.75, stone 3.5 and far 5.5, so a limit
    // of 3.6 just takes in the stone.
    const Case cases[] = {
        {"everything", layers::Everything, 100, false, {"near", "stone", "far"}},
        {"with triggers", layers::Everything, 100, true, {"near", "trigger", "stone", "far"}},
        {"stone only", layers::bit(layers::Stone), 100, false, {"stone"}},
        {"default only", layers::bit(layers::Default), 100, true, {"near", "trigger", "far"}},
        {"short", layers::Everything, 3.6f, false, {"near", "stone"}},
        {"nothing in the mask", layers::bit(layers::Dust), 100, true, {}},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: distances must still be in world units. Were the
        // limit counted in direction lengths, 3.6 would reach 7.2 and the "short" row would also
        // find "far".
        auto hits = world().raycastAll({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(names(hits), c.expected) << c.what;
    }
    // Leaving out the last argument skips triggers, hence three hits and not four.
    auto hits = world().raycastAll({0, 0, 0}, {1, 0, 0}, 100, layers::Everything);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
    // A box has no triangles to report, and -1 says so.
    EXPECT_EQ(hits[0].triangle, -1);
    RayHit first;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {1, 0, 0}, 100, layers::Everything, first));
    // The single cast must agree with the first entry of the full list.
    EXPECT_EQ(first.collider, hits[0].collider);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {-1, 0, 0}, 100, layers::Everything, first));
    // A zero direction cannot be normalised; the answer is an empty list, even with boxes on the
    // scene.
    EXPECT_TRUE(world().raycastAll({0, 0, 0}, {0, 0, 0}, 100, layers::Everything).empty());
}

TEST_F(PhysicsQuery, CastsSeeTheCurrentPoseOfMovedAndRotatedColliders) {
    auto* root = object("turntable", {0, 0, 0});
    auto* plate = box("plate", {0, 0, 5}, {4, 4, 0.2f}, root);
    // A first cast at the starting pose, so that a pose remembered from it would show up as a
    // wrong distance below.
    ASSERT_EQ(world().raycastAll({0, 0, -10}, {0, 0, 1}, 100, layers::Everything).size(), 1u);
    struct Case {
        const char* what;
        glm::vec3 rootPos;
        glm::vec3 rootEuler;
        glm::vec3 origin, dir;
        bool hit;
        float distance;
        glm::vec3 rootScale{1.0f};
    };
    // Distances run from the origin to the near face. In the first row the plate's centre is at z
    // = 5 + 2 = 7 and its face at 6.9, which is 16.9 from z = -10.
    const Case cases[] = {
        {"parent moved", {0, 0, 2}, {0, 0, 0}, {0, 0, -10}, {0, 0, 1}, true, 16.9f},
        // Twice the size, the plate stands at z = 10 and is 0.4 thick.
        {"parent grown", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {0, 0, 1}, true, 19.8f, {2, 2, 2}},
        {"parent back to its size", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {0, 0, 1}, true, 14.9f},
        {"parent moved away", {10, 0, 0}, {0, 0, 0}, {0, 0, -10}, {0, 0, 1}, false, 0},
        // Turned a quarter about y the plate stands at x = 5, its face towards -x.
        {"parent turned", {0, 0, 0}, {0, 90, 0}, {0, 0, 0}, {1, 0, 0}, true, 4.9f},
        {"parent turned, old place empty", {0, 0, 0}, {0, 90, 0}, {0, 0, -10}, {0, 0, 1}, false, 0},
    };
    for (const Case& c : cases) {
        // Position, rotation and scale are all set for every row, since the same turntable is
        // reused and would otherwise keep the pose of the row before.
        root->transform().setLocalPosition(c.rootPos);
        root->transform().setLocalEuler(c.rootEuler);
        root->transform().setLocalScale(c.rootScale);
        auto hits = world().raycastAll(c.origin, c.dir, 100, layers::Everything);
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u) << c.what;
        if (c.hit) {
            EXPECT_NEAR(hits[0].distance, c.distance, 1e-3f) << c.what;
            EXPECT_EQ(hits[0].collider, plate->get<BoxCollider>()) << c.what;
        }
    }
    // The collider's own centre moves it too.
    root->transform().setLocalEuler({0, 0, 0});
    root->transform().setLocalPosition({0, 0, 0});
    plate->get<BoxCollider>()->center = {0, 0, 1};
    RayHit hit;
    ASSERT_TRUE(world().raycast({0, 0, -10}, {0, 0, 1}, 100, layers::Everything, hit));
    // The centre offset puts the plate at z = 6 with its face at 5.9, and the ray starts at -10.
    EXPECT_NEAR(hit.distance, 15.9f, 1e-3f);
}

TEST_F(PhysicsQuery, ShapesAnswerAtTheirScaledSizes) {
    struct Case {
        const char* what;
        glm::vec3 scale;
        glm::vec3 origin, dir;
        float distance;
    };
    auto* sphere = object("sphere", {0, 0, 0});
    sphere->add<SphereCollider>()->radius = 0.5f;
    sphere->get<SphereCollider>()->center = {0, 1, 0};
    auto* capsule = object("capsule", {10, 0, 0});
    auto* cap = capsule->add<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3.0f;
    // The capsule's height includes its round ends: 3 tall, it tops out at y = 1.5, which is 3.5
    // below the ray's start. Stretched to twice the height it tops out at 3, leaving 2. The side
    // ray meets it at x = 10 - 0.5, which is 4.5 from x = 5.
    const Case cases[] = {
        {"sphere from above", {1, 1, 1}, {0, 5, 0}, {0, -1, 0}, 3.5f},
        {"sphere scaled by its largest axis", {1, 2, 3}, {0, 5, 0}, {0, -1, 0}, 1.5f},  // centre at y 2, r 1.5
        {"capsule end", {1, 1, 1}, {10, 5, 0}, {0, -1, 0}, 3.5f},
        {"capsule side", {1, 1, 1}, {5, 1, 0}, {1, 0, 0}, 4.5f},
        {"capsule stretched", {1, 2, 1}, {10, 5, 0}, {0, -1, 0}, 2.0f},
    };
    for (const Case& c : cases) {
        // Both shapes take the scale of the row, but they stand 10 apart and each ray meets just
        // one of them.
        sphere->transform().setLocalScale(c.scale);
        capsule->transform().setLocalScale(c.scale);
        RayHit hit;
        ASSERT_TRUE(world().raycast(c.origin, c.dir, 100, layers::Everything, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.what;
    }
}

TEST_F(PhysicsQuery, RaysFindChildCollidersOfABody) {
    auto* root = object("drop", {0, 0, 0});
    body(root, 1.0f, false);
    auto* a = box("a", {0, 0, 2}, {1, 1, 1}, root);
    auto* b = box("b", {0, 0, 4}, {1, 1, 1}, root, layers::Stone);
    auto hits = world().raycastAll({0, 0, 0}, {0, 0, 1}, 10, layers::Everything);
    ASSERT_EQ(hits.size(), 2u);
    // The hit names the child's own collider, not the body's object; attachedRigidbody() leads
    // from there to the body.
    EXPECT_EQ(hits[0].collider, a->get<BoxCollider>());
    EXPECT_EQ(hits[1].collider, b->get<BoxCollider>());
    EXPECT_EQ(hits[1].collider->attachedRigidbody(), root->get<Rigidbody>());
    // The mask is matched against each child's own layer, so "a" drops out although both belong to
    // one body.
    auto stones = world().raycastAll({0, 0, 0}, {0, 0, 1}, 10, layers::bit(layers::Stone));
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_NEAR(stones[0].distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsQuery, MeshHitsReportTheTriangleAndItsBarycentricWeights) {
    // A quad (1 x 1 in x-y, facing -z) stretched non-uniformly and turned a little.
    auto* dust = object("stains", {1, 2, 5}, nullptr, layers::Dust);
    dust->transform().setLocalScale({2, 4, 1});
    dust->transform().setLocalEuler({0, 0, 20});
    dust->add<MeshCollider>()->mesh = "quad";
    auto quad = render::primitiveMesh("quad");
    ASSERT_TRUE(quad);
    const glm::mat4 m = dust->transform().worldMatrix();
    // World position of corner k of a triangle, looked up through the index buffer, which holds
    // three indices per triangle.
    auto corner = [&](int tri, int k) {
        return glm::vec3(m * glm::vec4(quad->positions[quad->indices[size_t(tri) * 3 + size_t(k)]], 1.0f));
    };
    // The first two points mirror each other through the quad's centre, so they fall in different
    // triangles whichever diagonal splits it.
    const glm::vec2 uvs[] = {{0.2f, 0.3f}, {0.8f, 0.7f}, {0.45f, 0.55f}, {0.1f, 0.9f}};
    std::vector<int> triangles;
    for (glm::vec2 uv : uvs) {
        // The quad is centred on its origin, so uv 0..1 becomes local -0.5..0.5. The turn about z
        // keeps it flat at z = 5, and a start 10 in front gives a distance of exactly 10.
        glm::vec3 target = dust->transform().toWorld({uv.x - 0.5f, uv.y - 0.5f, 0});
        glm::vec3 origin = target - glm::vec3(0, 0, 10);
        auto hits = world().raycastAll(origin, {0, 0, 1}, 50, layers::bit(layers::Dust));
        ASSERT_EQ(hits.size(), 1u);
        const RayHit& h = hits[0];
        EXPECT_NEAR(h.distance, 10.0f, 1e-3f);
        // Checked with ASSERT because corner() uses this number to index the mesh below.
        ASSERT_GE(h.triangle, 0);
        ASSERT_LT(size_t(h.triangle), quad->indices.size() / 3);
        triangles.push_back(h.triangle);
        glm::vec3 w = h.barycentric;
        EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-4f);
        EXPECT_GE(std::min({w.x, w.y, w.z}), -1e-4f);
        // Weighting the corners must give back the point aimed at. This ties the weights to the
        // corner order: two of them swapped would still add up to 1 but land elsewhere.
        glm::vec3 rebuilt = corner(h.triangle, 0) * w.x + corner(h.triangle, 1) * w.y + corner(h.triangle, 2) * w.z;
        EXPECT_NEAR(glm::length(rebuilt - target), 0.0f, 1e-3f) << "uv " << uv.x << "," << uv.y;
        // Only the size of z is compared, so a normal on either side of the quad is accepted.
        EXPECT_NEAR(std::fabs(h.normal.z), 1.0f, 1e-3f);
    }
    EXPECT_NE(triangles.front(), triangles[1]) << "opposite corners lie in different triangles";
    // Off the stretched quad: nothing.
    EXPECT_TRUE(world()
                    .raycastAll(dust->transform().toWorld({0.7f, 0, 0}) - glm::vec3(0, 0, 10), {0, 0, 1}, 50,
                                layers::Everything)
                    .empty());
}

TEST_F(PhysicsQuery, SphereCastFindsEveryClodItSweepsThrough) {
    // Clods in a row across the cast, some just within the radius of its line, one just beyond.
    struct Clod {
        const char* name;
        glm::vec3 pos;
        bool found;
    };
    const Clod clods[] = {
        {"on the line", {0, 0, 3}, true},
        {"grazed", {0.18f, 0, 4}, true},  // box half 0.1, sphere r 0.1: touches within 0.2
        {"grazed below", {0, -0.19f, 5}, true},
        {"missed", {0.25f, 0, 6}, false},
        {"behind the start", {0, 0, -2}, false},
        {"beyond the end", {0, 0, 11}, false},
    };
    for (const Clod& c : clods) box(c.name, c.pos, {0.2f, 0.2f, 0.2f}, nullptr, layers::Stone);
    // Right on the line, between the first two clods; if the mask were ignored it would come
    // second in the list.
    box("other layer", {0, 0, 3.5f}, {0.2f, 0.2f, 0.2f});
    auto hits = world().sphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 10, layers::bit(layers::Stone));
    EXPECT_EQ(names(hits), (std::vector<std::string>{"on the line", "grazed", "grazed below"}));
    ASSERT_FALSE(hits.empty());
    // The distance is how far the sphere's centre travels: the clod's half size and the sphere's
    // radius both come off the 3, leaving 2.8. The hit point is on the clod's face at 2.9, not at
    // the sphere's centre.
    EXPECT_NEAR(hits[0].distance, 3 - 0.1f - 0.1f, 2e-3f);
    EXPECT_NEAR(hits[0].point.z, 2.9f, 2e-3f);
    // Already touching at the start: distance 0.
    auto touching = world().sphereCastAll({0, 0, 2.85f}, 0.1f, {0, 0, 1}, 10, layers::bit(layers::Stone));
    ASSERT_FALSE(touching.empty());
    EXPECT_EQ(touching[0].collider->object()->name(), "on the line");
    // The sphere starts at 2.85 and reaches 2.95, already past the clod's face at 2.9.
    EXPECT_FLOAT_EQ(touching[0].distance, 0.0f);
}

TEST_F(PhysicsQuery, SphereCastOnAMeshReportsTheTriangle) {
    auto* dust = object("stains", {0, 0, 5}, nullptr, layers::Dust);
    dust->transform().setLocalScale({3, 3, 1});
    dust->add<MeshCollider>()->mesh = "quad";
    // Scaled by 3 the quad spans -1.5 to 1.5, so the cast at 0.5, 0.5 lands well inside it, and
    // the sphere touches 0.2 before the plane at z = 5.
    auto hits = world().sphereCastAll({0.5f, 0.5f, 0}, 0.2f, {0, 0, 1}, 20, layers::bit(layers::Dust));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.8f, 2e-3f);
    EXPECT_GE(hits[0].triangle, 0);
    EXPECT_NEAR(hits[0].barycentric.x + hits[0].barycentric.y + hits[0].barycentric.z, 1.0f, 1e-4f);
}

TEST_F(PhysicsQuery, DisabledAndInactiveCollidersAreOutOfTheWorld) {
    auto* a = box("a", {0, 0, 2}, {1, 1, 1});
    auto* parent = object("parent", {0, 0, 0});
    box("b", {0, 0, 4}, {1, 1, 1}, parent);
    // Casts anew at each call, so every check below sees the world right after the change above
    // it.
    auto count = [&] { return world().raycastAll({0, 0, 0}, {0, 0, 1}, 10, layers::Everything).size(); };
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(world().colliderCount(), 2u);
    a->get<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(count(), 1u);
    // "b" itself is left alone; switching off its parent is enough to take its collider out.
    parent->setActive(false);
    EXPECT_EQ(count(), 0u);
    EXPECT_EQ(world().colliderCount(), 0u);
    parent->setActive(true);
    a->get<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(count(), 2u);
    // Destroying the object removes its collider at once, without waiting for a frame.
    scene().destroy(a);
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(world().colliderCount(), 1u);
}
