/*
 * Follows a drop of the product line from binding to a model, through its fall, to resting in the
 * pile or going back to the pools. MakeDrop binds a view to a model, Drop adds the body, and
 * Update then runs the timers and decides what becomes of it. The timed tests call Update by hand,
 * so the height and the elapsed time are exactly those the case picked; the landing test runs real
 * engine frames with a chosen random seed instead. The line has to be listening before a drop is
 * let go, because the pile checks read what it recorded.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "tests/game/scene/ProductLineFixture.h"

using namespace game;
using line_test::LineFixture;

namespace {

constexpr float kEps = 1e-4f;

// Compares axis by axis. A failure is reported at these lines and not at the caller's, so the
// looping tests add SCOPED_TRACE to tell which case failed.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

int Layer(const char* name) { return engine::layers::nameToLayer(name); }

class DropProductViewTest : public LineFixture {
public:
    void SetUp() override {
        // The base fixture goes first because it provides the line used just below.
        LineFixture::SetUp();
        line->SetData();  // the pile listens while the line runs
    }

    // A drop whose visible child stands at `rootPos` (world), let go with its body added.
    DropProductView* Falling(glm::vec3 rootPos, bool antique = false) {
        DropProductView* d = MakeDrop("Mineral_1_1", rootPos, antique);
        // The visible child stands 0.02 above its model, so the model's position alone would be
        // slightly off. Placing the child itself keeps the limits exact: a case at 8.1 would
        // otherwise start at 8.12 and count as inside the cart.
        d->rootTR()->setPosition(rootPos);
        d->Drop();
        return d;
    }

    // The at() call throws on an empty list, so a drop bound without colliders fails the test
    // instead of reading past the end.
    engine::physics::Collider* ColliderOf(DropProductView* d) { return d->colliderList.at(0).get(); }
};

TEST_F(DropProductViewTest, BindingPlacesTheModelWithCollidersOffOnTheFlyingLayer) {
    const glm::vec3 at{0.3f, 12.0f, -8.0f};
    DropProductView* d = MakeDrop("Gem_2_1", at);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->State, ItemState::InUse);
    EXPECT_EQ(d->DropName, "Gem_2_1");
    expectNear(d->Trans()->position(), at);
    expectNear(d->Trans()->localEuler(), glm::vec3(0.0f));
    EXPECT_EQ(d->rootTR()->object()->name(), "Root");
    EXPECT_TRUE(d->rootTR()->object()->selfActive());
    ASSERT_EQ(d->colliderList.size(), 1u);
    // The collider stays off until Drop, though its object is already on the layer used in flight.
    EXPECT_FALSE(ColliderOf(d)->enabled());
    EXPECT_EQ(ColliderOf(d)->object()->layer(), Layer("DropProduct"));
    EXPECT_FALSE(d->IsDropComplete());
    EXPECT_EQ(d->AntiqueGO(), nullptr);

    // An antique shows its marker instead of the product.
    DropProductView* a = MakeDrop("Gem_2_1", at, true);
    ASSERT_NE(a->AntiqueGO(), nullptr);
    // The marker hangs under the model and not under Root, so it stays visible when Root is
    // switched off.
    EXPECT_EQ(a->AntiqueGO()->parent(), a->ItemGO());
    EXPECT_EQ(a->AntiqueGO()->name(), "Antique(Clone)");
    EXPECT_FALSE(a->rootTR()->object()->selfActive());
}

TEST_F(DropProductViewTest, ModelWithoutAChildIsReleasedAtOnce) {
    struct Case {
        const char* name;
        size_t freeModels;  // the model goes back when there was one
    };
    for (const Case& c : {Case{"Hollow_1", 1}, Case{"Missing_1", 0}}) {
        SCOPED_TRACE(c.name);
        // Both cases expect the same message; without clearing, the first one's error would
        // satisfy the second.
        logs.clear();
        // MakeDrop returns null here, so the view it used up has to be caught through Taken to
        // check that it was released.
        DropProductView* taken = Taken([&] { EXPECT_EQ(MakeDrop(c.name, {0, 9, -8}), nullptr); });
        EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Drop Root is null!"));
        EXPECT_EQ(FreeModels(c.name), c.freeModels);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->State, ItemState::None);
        // Exactly one entry: zero would mean the view was lost, and two would let the same view be
        // handed to two drops.
        EXPECT_EQ(std::count(line->waitUseProductList.begin(), line->waitUseProductList.end(), taken), 1);
    }
}

TEST_F(DropProductViewTest, LayersFollowTheDropFromFlightToRestOrHiding) {
    DropProductView* resting = Falling({0.1f, 8.6f, -8.2f});
    engine::physics::Collider* col = ColliderOf(resting);
    EXPECT_TRUE(col->enabled());
    EXPECT_EQ(col->object()->layer(), Layer("DropProduct"));
    ASSERT_NE(resting->rb(), nullptr);
    // The body sits on the visible child, not on the model above it, so the child moves relative
    // to its model during the fall.
    EXPECT_EQ(resting->rb()->object(), resting->rootTR()->object());
    EXPECT_FALSE(resting->rb()->isKinematic());
    EXPECT_EQ(resting->ItemGO()->parent(), ObjectPool::Instance().ProductRoot()->object());
    EXPECT_TRUE(line->InPile(resting));

    DropProductView* hidden = Falling({0.1f, 8.6f, -8.2f});
    hidden->SetHide();
    EXPECT_EQ(ColliderOf(hidden)->object()->layer(), Layer("DropHide"));

    // Six steps of 0.25 make 1.5 seconds, the moment of judgement. Both drops are at the same
    // height, so only the hiding can explain their different ends.
    for (int i = 0; i < 6; ++i) {
        resting->Update(0.25f);
        hidden->Update(0.25f);
    }
    EXPECT_EQ(resting->State, ItemState::InUse);
    EXPECT_EQ(resting->rb(), nullptr);
    EXPECT_EQ(col->object()->layer(), Layer("DropProductComplete"));
    EXPECT_EQ(hidden->State, ItemState::None);
}

TEST_F(DropProductViewTest, OutsideTheCartWallsTheDropLosesItsSidewaysSpeed) {
    struct Case {
        const char* name;
        glm::vec3 pos;
        bool stopped;
    };
    // The free area runs from -0.6 to 0.8 in x and from -9.0 to -7.4 in z, and a drop exactly on a
    // limit already counts as outside: x = 0.8 is stopped, 0.79 is not.
    const std::vector<Case> cases = {
        {"inside", {0.1f, 9.0f, -8.2f}, false},           {"just inside the right wall", {0.79f, 9.0f, -8.2f}, false},
        {"at the right wall", {0.8f, 9.0f, -8.2f}, true}, {"past the left wall", {-0.7f, 9.0f, -8.2f}, true},
        {"at the left wall", {-0.6f, 9.0f, -8.2f}, true}, {"at the back wall", {0.1f, 9.0f, -9.0f}, true},
        {"at the front wall", {0.1f, 9.0f, -7.4f}, true}, {"just inside the front wall", {0.1f, 9.0f, -7.41f}, false},
    };
    const glm::vec3 v{1.5f, -2.0f, 0.7f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropProductView* d = Falling(c.pos);
        // The body exists only after Drop, and setting the speed here also replaces whatever push
        // the drop was given.
        d->rb()->setVelocity(v);
        d->Update(0.02f);
        // Only x and z are zeroed; the fall speed of -2 is kept, so the drop goes on straight
        // down.
        expectNear(d->rb()->velocity(), c.stopped ? glm::vec3(0.0f, v.y, 0.0f) : v);
        d->ClearData();
    }
}

TEST_F(DropProductViewTest, FinishedAfterHalfASecondAndJudgedAfterOneAndAHalf) {
    struct Case {
        const char* name;
        float y;
        bool hide;
        bool gone;
    };
    // The ground line is 8.1 and belongs to the ground: 8.1 is removed, 8.12 stays. Hiding
    // outranks height, so the hidden drop goes even at 8.6.
    const std::vector<Case> cases = {
        {"in the cart", 8.12f, false, false},
        {"on the ground", 8.0f, false, true},
        {"level with the ground line", 8.1f, false, true},
        {"hidden in the cart", 8.6f, true, true},
    };
    auto removed = Count(SendType::RemoveDropCount);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropProductView* d = Falling({0.1f, c.y, -8.2f});
        if (c.hide) d->SetHide();
        // The counter runs on through all the cases, so each one looks at its own difference.
        const int removedBefore = removed->count;
        d->Update(0.25f);
        EXPECT_FALSE(d->IsDropComplete());
        d->Update(0.25f);
        EXPECT_TRUE(d->IsDropComplete());
        // Three more steps bring the time from 0.5 to 1.25 seconds: finished, but not judged yet.
        // The next step reaches 1.5.
        for (int i = 0; i < 3; ++i) d->Update(0.25f);
        EXPECT_EQ(d->State, ItemState::InUse);
        EXPECT_NE(d->rb(), nullptr);
        d->Update(0.25f);
        EXPECT_EQ(d->State == ItemState::None, c.gone);
        EXPECT_EQ(removed->count - removedBefore, c.gone ? 1 : 0);
        EXPECT_EQ(line->InPile(d), !c.gone);
        if (!c.gone) {
            EXPECT_EQ(d->rb(), nullptr);
            EXPECT_TRUE(d->IsDropComplete());
            // No body any more: later frames change nothing.
            d->Update(5.0f);
            EXPECT_EQ(d->State, ItemState::InUse);
            d->ClearData();
        }
    }
}

TEST_F(DropProductViewTest, DropBelowTheSceneLeavesAtOnce) {
    auto removed = Count(SendType::RemoveDropCount);
    const size_t freeModels = FreeModels("Mineral_1_1");
    DropProductView* d = Falling({0.1f, 7.3f, -8.2f});
    // One short step is enough at 7.3: this low, the drop does not wait for the judgement at 1.5
    // seconds.
    d->Update(0.02f);
    EXPECT_EQ(d->State, ItemState::None);
    EXPECT_EQ(removed->count, 1);
    EXPECT_FALSE(line->InPile(d));
    EXPECT_EQ(FreeModels("Mineral_1_1"), freeModels + 1);
}

TEST_F(DropProductViewTest, AntiqueAlwaysFallsThroughAndReportsItsReturn) {
    auto recycled = Count(SendType::RecycleAntique);
    DropProductView* d = Falling({0.1f, 8.6f, -8.2f}, true);
    engine::SceneObject* marker = d->AntiqueGO();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(d->rb(), nullptr);
    // Root is inactive for an antique, so the body goes on the marker, the part that is seen
    // falling.
    EXPECT_EQ(d->rb()->object(), marker);
    // Hidden without any call to SetHide. That is why 1.5 seconds at 8.6, where a plain product
    // would rest, end in release.
    EXPECT_TRUE(d->IsHide());
    for (int i = 0; i < 6; ++i) d->Update(0.25f);
    EXPECT_EQ(d->State, ItemState::None);
    EXPECT_EQ(recycled->count, 1);
    EXPECT_EQ(FreeModels("Antique"), 1u);
    // The marker returns to its pool without the body, so its next user does not start with an old
    // one.
    EXPECT_EQ(marker->get<engine::physics::Rigidbody>(), nullptr);
    EXPECT_TRUE(line->antiqueDropView.empty());

    // One whose marker is gone is released at the carrier's end, with nothing to report.
    DropProductView* bare = MakeDrop("Mineral_1_1", {0.1f, 8.6f, -8.2f}, true);
    scene().destroy(bare->AntiqueGO());
    bare->Drop();
    EXPECT_EQ(bare->State, ItemState::None);
    EXPECT_EQ(recycled->count, 1);
    EXPECT_FALSE(line->InPile(bare));
}

TEST_F(DropProductViewTest, SuckedDropGoesBackToThePoolWithItsChildWhereTheTemplateHasIt) {
    DropProductView* d = Falling({0.1f, 8.6f, -8.2f});
    engine::SceneObject* model = d->ItemGO();
    engine::SceneObject* root = d->rootTR()->object();
    // The physics has tumbled the visible child around.
    root->transform().setLocalPosition({0.3f, -1.0f, 0.2f});
    root->transform().setLocalEuler({10.0f, 20.0f, 30.0f});
    CollectView* cv = line->curCollectView;
    d->SetSuckParent(cv->suckTR());
    // Handing the drop to the collector removes the body at once, so physics no longer moves the
    // child while the model hangs under the new parent.
    EXPECT_EQ(d->rb(), nullptr);
    EXPECT_EQ(model->parent(), cv->suckTR()->object());

    d->Suck();
    EXPECT_EQ(d->State, ItemState::None);
    EXPECT_EQ(FreeModels("Mineral_1_1"), 1u);
    EXPECT_FALSE(model->selfActive());
    EXPECT_EQ(root->get<engine::physics::Rigidbody>(), nullptr);
    EXPECT_FALSE(root->get<engine::physics::BoxCollider>()->enabled());
    // The template's own offset of 0.02 and zero rotation are back, in place of the tumbled
    // values.
    expectNear(root->transform().localPosition(), {0.0f, 0.02f, 0.0f});
    expectNear(root->transform().localEuler(), glm::vec3(0.0f));

    // The next taker gets the same model as new.
    DropProductView* again = MakeDrop("Mineral_1_1", {0.0f, 9.0f, -8.0f});
    EXPECT_EQ(again->ItemGO(), model);
    // 9.0 for the model plus the 0.02 offset. Had the tumbled -1.0 been left in place, the child
    // would show up at 8.0.
    expectNear(again->rootTR()->position(), {0.0f, 9.02f, -8.0f});
}

TEST_F(DropProductViewTest, DropLetGoOverTheCartLandsAndRestsInThePile) {
    struct Case {
        const char* name;
        std::function<bool(float)> force;  // the push factor the seed must draw
    };
    const std::vector<Case> cases = {
        {"weakest push", [](float f) { return f < 0.5f; }},
        {"middle push", [](float f) { return f > 0.85f && f < 0.9f; }},
        {"strongest push", [](float f) { return f > 1.25f; }},
    };
    // Engine frames reach the line through the driver, so without this the drops would not be
    // updated.
    driver->line = line.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t seed = 1;
        // Tries seeds on a separate generator until the first draw from 0.45 to 1.3 falls in the
        // wanted band, which leaves the engine's own generator untouched.
        for (;; ++seed) {
            engine::Random r(seed);
            if (c.force(r.range(0.45f, 1.3f))) break;
        }
        DropProductView* d = MakeDrop("Mineral_1_1", {-0.3f, 9.0f, -8.2f});
        // Seeded after MakeDrop and right before Drop, so the push is the first number drawn and
        // equals the one found above.
        eng->random().seed(seed);
        d->Drop();
        // 120 frames at 1/60 make two seconds, enough to pass the judgement at 1.5.
        for (int i = 0; i < 120; ++i) eng->frame(1.0 / 60.0);
        ASSERT_EQ(d->State, ItemState::InUse);
        EXPECT_EQ(d->rb(), nullptr);
        EXPECT_EQ(ColliderOf(d)->object()->layer(), Layer("DropProductComplete"));
        const glm::vec3 p = d->rootTR()->position();
        EXPECT_GT(p.y, DropProductView::heighPos);
        EXPECT_LT(p.y, 8.45f);
        EXPECT_GT(p.x, DropProductView::boundMinX);
        EXPECT_LT(p.x, DropProductView::boundMaxX);
        EXPECT_GT(p.z, DropProductView::boundMinZ);
        EXPECT_LT(p.z, DropProductView::boundMaxZ);
        EXPECT_TRUE(line->InPile(d));
    }

    // One let go beside the cart lands on the ground and vanishes.
    DropProductView* missed = MakeDrop("Mineral_1_1", {3.0f, 9.0f, -8.2f});
    missed->Drop();
    for (int i = 0; i < 120; ++i) eng->frame(1.0 / 60.0);
    EXPECT_EQ(missed->State, ItemState::None);
    EXPECT_FALSE(line->InPile(missed));
    // The driver holds a plain pointer to a line the fixture owns, so it is cleared before the
    // fixture goes away.
    driver->line = nullptr;
}

}  // namespace
