/*
 * Drives a factory's product line through scripted products, messages and time steps, and checks
 * where each piece ends up. A product lands on a rising shelf, is handed to a carrier that rides a
 * path, falls into the pile by the collector's cart and is carried off when the player collects.
 * The tests advance time in two ways: direct `Update(dt)` calls on the line give exact positions,
 * while engine frames also run tweens, physics and animators. Tests of random choices seed the
 * engine's generator right before the call and replay the same draws on a probe. Cases in a table
 * share one line, so each case starts it with `SetData()` and ends it with `ClearData()`.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Template.h"
#include "engine/random/Random.h"
#include "tests/game/scene/ProductLineFixture.h"

using namespace game;
using line_test::LineFixture;

namespace {

// Default tolerance of `expectNear`, in the units of the compared vector; positions, scales and
// Euler angles in degrees all use it.
constexpr float kEps = 1e-3f;
constexpr float kStepDt = 0.1f;  // one direct line step: 6.5 line units, exact in float

// Compares component by component, so Euler angles must match as the same triple: an equal
// rotation written with other angles would fail.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The first seed from `from` whose generator satisfies `pred` (the generator is handed over fresh).
uint64_t SeedWhere(const std::function<bool(engine::Random&)>& pred, uint64_t from = 1) {
    // The search is bounded, so a predicate that no seed satisfies ends in a reported failure
    // instead of an endless loop.
    for (uint64_t s = from; s < from + 200000; ++s) {
        // A new generator for each seed makes the predicate see the first draws after seeding, the
        // same ones the engine makes once it is given that seed.
        engine::Random r(s);
        if (pred(r)) return s;
    }
    // A non-fatal failure, because a function that returns a value cannot use the fatal macros;
    // the caller goes on with `from`.
    ADD_FAILURE() << "no seed found";
    return from;
}

// Compares pointers: the question is whether this very view is listed, not one with the same
// product name.
bool Contains(const std::vector<DropProductView*>& list, const DropProductView* d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

// The helpers are public because the case tables call them through a `ProductLineTest&` from
// inside the test bodies, where protected access through a base reference would not compile.
class ProductLineTest : public LineFixture {
public:
    // Adds a product just above shelf 0 of the first chain; the drop view it took (null when none).
    DropProductView* AddOnShelf0(const std::string& name, bool antique = false) {
        // The height is 30.5, half a unit above shelf 0 at its starting height. It holds only
        // while the line has not moved far, so tests add their products before stepping.
        return Taken([&] { line->AddShalfProduct(name, {0.0f, LineFixture::AboveShelf(0), 0.0f}, antique); });
    }

    // Calls the line directly without an engine frame, so shelves and carriers move while fly-in
    // tweens, physics and animators stand still. Follow it with `Settle()` where a tween has to
    // end.
    void StepLine(int n, float dt = kStepDt) {
        for (int i = 0; i < n; ++i) line->Update(dt);
    }

    // A finished drop lying at `pos` in the pile (its body added, half a second of falling counted).
    DropProductView* FinishedDrop(glm::vec3 pos) {
        DropProductView* d = MakeDrop("Mineral_1_1", pos);
        // `Drop()` puts the view in the pile and starts the fall; the update after it only
        // supplies the falling time, so the order matters.
        d->Drop();
        d->Update(0.6f);
        return d;
    }
};

// ---- where a product lands ----

TEST_F(ProductLineTest, NearestRisingShelfWithinFourBelowTakesTheProduct) {
    // A shelf qualifies when it is rising and lies from 0 up to, but not including, 4 world units
    // below the product. The nearest one wins, and on equal heights the one listed first.
    struct Case {
        const char* name;
        float y;
        std::function<void(ProductLineTest&)> setup;
        int expected;  // index in the use list, -1 for none
    };
    // Shelf i starts at world y 30 - i. From 29.5, shelf 0 is above and shelf 1 at 29 is half a
    // unit below, so 1 wins; once shelf 1 stops rising, shelf 2 at 28 takes over. 33.99 is 3.99
    // above shelf 0 and still in reach, while 34.0 is not.
    const std::vector<Case> cases = {
        {"nearest of several below", 29.5f, nullptr, 1},
        {"level with a shelf", 27.0f, nullptr, 3},
        {"just under four above the top shelf", 33.99f, nullptr, 0},
        {"four above is too far", 34.0f, nullptr, -1},
        {"below every shelf", -1.5f, nullptr, -1},
        {"equal heights go to list order", 28.2f,
         [](ProductLineTest& t) {
             // Local y 200 is world y 30 - 200 / 100 = 28, exactly the height of shelf 2, so
             // shelves 2 and 5 tie.
             t.Shelf(5)->Trans()->setLocalPosition({0.0f, 200.0f, 0.0f});
         },
         2},
        {"a shelf no longer rising is passed over", 29.5f,
         [](ProductLineTest& t) { t.Shelf(1)->MoveState = ProductLineMoveState::MoveBack; }, 2},
        {"a shelf going back down is passed over", 29.5f,
         [](ProductLineTest& t) { t.Shelf(1)->MoveState = ProductLineMoveState::MoveDown; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting afresh for each case undoes the moved shelf and the changed states of the case
        // before.
        line->SetData();
        if (c.setup) c.setup(*this);
        ShalfItemView* found = line->GetNearShalf(c.y);
        // The sign is tested before the cast, since -1 as a `size_t` would be a huge index.
        EXPECT_EQ(found, c.expected < 0 ? nullptr : Shelf(static_cast<size_t>(c.expected)));
        line->ClearData();
    }
}

TEST_F(ProductLineTest, ProductWithNoShelfInReachMakesNoDrop) {
    line->SetData();
    // Counted after the start, so that the shelves and the collector are already included and any
    // growth comes from the product alone.
    const size_t objects = SceneObjectCount();
    // 34.5 is 4.5 above the top shelf, just out of reach.
    line->AddShalfProduct("Mineral_1_1", {0.0f, 34.5f, 0.0f}, false);
    EXPECT_TRUE(line->dropProductList.empty());
    EXPECT_EQ(SceneObjectCount(), objects);  // no model taken from the pool either
}

// ---- placement on a shelf ----

TEST_F(ProductLineTest, FirstDropSitsInFrontLaterOnesBehindAntiquesFurthestForward) {
    // The depth on the shelf depends on the order of arrival and on the antique flag: z 1 for the
    // first drop, -1 for later plain ones, 2 for an antique whatever its turn.
    line->SetData();
    struct Step {
        const char* name;
        bool antique;
        float z;
        bool turned;  // the shelf turns every model but a mineral's upside down; a mineral keeps its world pose
    };
    // Minerals and gems alternate so that turning is checked apart from depth: the two drops at z
    // -1 differ in `turned`.
    const std::vector<Step> steps = {
        {"Mineral_1_1", false, 1.0f, false},
        {"Gem_2_1", false, -1.0f, true},
        {"Mineral_1_2", false, -1.0f, false},
        {"Gem_2_2", true, 2.0f, true},
    };
    std::vector<DropProductView*> drops;
    for (const auto& s : steps) drops.push_back(AddOnShelf0(s.name, s.antique));
    // Lets the fly-in tweens end with the line standing still; before that the local poses are
    // still on their way.
    Settle();
    ShalfItemView* shelf = Shelf(0);
    // Fatal on a mismatch, as the loop below pairs `steps` and `drops` with the shelf's order.
    ASSERT_EQ(shelf->dropList, drops);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        engine::Transform& t = drops[i]->ItemGO()->transform();
        EXPECT_EQ(t.parent(), shelf->RootTR());
        const glm::vec3 p = t.localPosition();
        // x is random within the offset and is checked as a range below, but z is an exact value.
        EXPECT_FLOAT_EQ(p.z, steps[i].z);
        // Four products give heights 0.02, 0.04, 0.06 and 0.08.
        EXPECT_NEAR(p.y, 0.02f * static_cast<float>(i + 1), 1e-5f);  // stacked by the products already there
        EXPECT_GE(p.x, -ShalfItemView::OffsetValue);
        EXPECT_LE(p.x, ShalfItemView::OffsetValue);
        if (steps[i].turned)
            expectNear(t.localEuler(), {180.0f, 180.0f, 0.0f});
        else
            EXPECT_GT(std::abs(glm::dot(t.rotation(), glm::quat(1, 0, 0, 0))), 0.9999f);
        // The key is the product name, which is how the shelf later tells whether a product of
        // that kind is already lying there.
        EXPECT_EQ(shelf->KeyDic.at(steps[i].name), drops[i]);
    }
    // The line keeps its own list of antiques, apart from the shelf's, for the hide, show and
    // clear messages.
    EXPECT_EQ(line->antiqueDropView, std::vector<DropProductView*>{drops[3]});
    ASSERT_NE(drops[3]->AntiqueGO(), nullptr);
    // An antique shows its marker object in place of the product's own visible child.
    EXPECT_FALSE(drops[3]->rootTR()->object()->selfActive());
}

// A plain product is placed while the shelf holds fewer than five drops. From five on, a key
// already present hides it; otherwise a d100 roll up to 50 hides it and a roll of 51 or more makes
// it replace an older drop.
TEST_F(ProductLineTest, FullShelfEitherHidesOrReplacesTheNewProduct) {
    enum class Outcome { Placed, Hidden, Replaced };
    struct Case {
        const char* name;
        int before;       // drops already on the shelf
        bool keyPresent;  // the new product's key is already on the shelf
        int roll;         // the d100 draw wanted, -1 for any
        Outcome outcome;
    };
    // The rolls 50 and 51 pin the boundary, 0 and 99 the ends of the range. The first case shows
    // that the key is not looked at below five drops, the second that a present key outranks even
    // a roll that would replace.
    const std::vector<Case> cases = {
        {"four drops take a fifth even with its key present", 4, true, -1, Outcome::Placed},
        {"key present hides whatever the roll", 5, true, 99, Outcome::Hidden},
        {"roll 0 hides", 5, false, 0, Outcome::Hidden},
        {"roll 50 still hides", 5, false, 50, Outcome::Hidden},
        {"roll 51 replaces", 5, false, 51, Outcome::Replaced},
        {"roll 99 replaces", 5, false, 99, Outcome::Replaced},
        {"six drops: roll 51 replaces", 6, false, 51, Outcome::Replaced},
    };
    // Five distinct keys, so a shelf of five holds each once; Gem_3_1 is left out to serve as the
    // absent key.
    const std::vector<std::string> names = {"Mineral_1_1", "Mineral_1_2", "Gem_2_1", "Gem_2_2", "MineralReplace_1"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->SetData();
        std::vector<DropProductView*> filled;
        for (int i = 0; i < c.before; ++i) {
            // Straight onto the shelf, so that a sixth one is placed too.
            DropProductView* d = MakeDrop(names[static_cast<size_t>(i) % names.size()], {0, 30.5f, 0});
            // Goes past the line's own handling of a finished product, so no roll is made and no
            // limit applies while the shelf is being filled.
            Shelf(0)->AddProduct(d, d->DropName);
            filled.push_back(d);
        }
        // Ends the fly-ins of the filling, so that the later `Settle()` concerns the added drop.
        Settle();
        const std::string name = c.keyPresent ? names[0] : "Gem_3_1";
        const int n = c.before;
        // Index of the drop that should be replaced; it stays -1 when the case does not set a
        // roll.
        int predicted = -1;
        if (c.roll >= 0) {
            // Finds a seed whose first draw is the wanted roll. The second draw is left free and
            // read off the probe.
            uint64_t seed = SeedWhere([&](engine::Random& r) { return r.range(0, 100) == c.roll; });
            // The probe repeats the two draws in the order the line makes them: the d100 roll,
            // then the index. The upper bound is exclusive, so with five drops the index is 1 to 4
            // and the front drop is never chosen.
            engine::Random probe(seed);
            probe.range(0, 100);
            predicted = probe.range(1, n);
            // Seeded last, right before the product is added; any other draw in between would
            // shift the sequence and spoil the prediction.
            eng->random().seed(seed);
        }
        DropProductView* added = AddOnShelf0(name);
        ASSERT_NE(added, nullptr);
        // Taken now, because a drop that is put away lets go of its model and `ItemGO()` then
        // gives null.
        engine::SceneObject* model = added->ItemGO();
        ShalfItemView* shelf = Shelf(0);
        switch (c.outcome) {
        case Outcome::Placed:
            EXPECT_EQ(shelf->GetChildCount(), n + 1);
            EXPECT_EQ(shelf->dropList.back(), added);
            break;
        case Outcome::Hidden:
            // A hidden product never joins the shelf's list; it waits in `hideList` until its
            // fly-in ends.
            EXPECT_EQ(shelf->dropList, filled);
            EXPECT_EQ(shelf->hideList, std::vector<DropProductView*>{added});
            Settle();
            // It flew in and vanished.
            EXPECT_EQ(added->State, ItemState::None);
            EXPECT_TRUE(shelf->hideList.empty());
            EXPECT_EQ(shelf->dropList, filled);
            EXPECT_FALSE(model->selfActive());
            // The model is back under the pool's own transform, not merely switched off.
            EXPECT_EQ(model->parent(), ObjectPool::Instance().PoolTrans()->object());
            break;
        case Outcome::Replaced: {
            // Stops the test before a -1 could be cast into an index.
            ASSERT_GE(predicted, 1);
            DropProductView* old = filled[static_cast<size_t>(predicted)];
            // Wraps the index just as the filling loop does, since a sixth drop reuses the first
            // name.
            const std::string& oldName = names[static_cast<size_t>(predicted) % names.size()];
            EXPECT_EQ(old->State, ItemState::None);
            EXPECT_EQ(shelf->KeyDic.count(oldName), 0u);
            EXPECT_FALSE(Contains(shelf->dropList, old));
            // One drop left and one came, so the count is unchanged; the new drop goes to the
            // back, not into the gap.
            EXPECT_EQ(shelf->dropList.size(), static_cast<size_t>(n));
            EXPECT_EQ(shelf->dropList.front(), filled.front());
            EXPECT_EQ(shelf->dropList.back(), added);
            EXPECT_EQ(shelf->KeyDic.at(name), added);
            break;
        }
        }
        line->ClearData();
    }
}

// Replaces a drop 120 times on a full shelf and compares each choice with a replay of the same
// draws, to show that indices 1 to 4 all occur and index 0 does not.
TEST_F(ProductLineTest, ReplacementNeverTakesTheFirstDrop) {
    line->SetData();
    const std::vector<std::string> names = {"Mineral_1_1", "Mineral_1_2",      "Gem_2_1",
                                            "Gem_2_2",     "MineralReplace_1", "Gem_3_1"};
    // Fills the shelf with five of the six keys. Each replacement takes one key off and puts the
    // absent one on, so exactly one of the six is absent in every round.
    for (size_t i = 0; i < 5; ++i) AddOnShelf0(names[i]);
    Settle();
    ShalfItemView* shelf = Shelf(0);
    DropProductView* first = shelf->dropList.front();
    std::set<int> seen;
    uint64_t seed = 1;
    for (int round = 0; round < 120; ++round) {
        // The one key of the six that the shelf does not hold.
        std::string absent;
        for (const auto& n : names)
            if (!shelf->KeyDic.count(n)) absent = n;
        ASSERT_FALSE(absent.empty());
        // Starts one past the last seed, so each round uses a new seed and the second draw varies.
        // The roll must exceed 50, or the product would be hidden instead of replacing.
        seed = SeedWhere([](engine::Random& r) { return r.range(0, 100) > 50; }, seed + 1);
        engine::Random probe(seed);
        probe.range(0, 100);
        const int predicted = probe.range(1, 5);
        // Read before the call, since the replacement erases this entry and shifts the ones after
        // it.
        DropProductView* expectedOld = shelf->dropList[static_cast<size_t>(predicted)];
        eng->random().seed(seed);
        line->AddShalfProduct(absent, {0.0f, LineFixture::AboveShelf(0), 0.0f}, false);
        ASSERT_EQ(shelf->dropList.size(), 5u);
        EXPECT_EQ(shelf->dropList.front(), first);
        EXPECT_FALSE(Contains(shelf->dropList, expectedOld));
        seen.insert(predicted);
        Settle(0.05);
    }
    // The set holds the predicted indices, and each round has checked the line against its
    // prediction.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// An antique is not replaced, and neither is the first drop, so a shelf of one mineral and five
// antiques leaves no candidate even when the roll asks for a replacement.
TEST_F(ProductLineTest, NewDropGoesBackAtOnceWhenOnlyAntiquesCouldBeReplaced) {
    line->SetData();
    AddOnShelf0("Mineral_1_1");
    // Antiques pass the limit of five: the last one meets a shelf of five that already holds its
    // key, yet it is listed, which gives the six drops asserted below.
    for (int i = 0; i < 5; ++i) AddOnShelf0("Gem_2_1", true);
    Settle();
    ShalfItemView* shelf = Shelf(0);
    const std::vector<DropProductView*> before = shelf->dropList;
    ASSERT_EQ(before.size(), 6u);
    // Forces a roll above 50; a lower one would take the hiding path, where the drop stays in use
    // until its fly-in ends.
    eng->random().seed(SeedWhere([](engine::Random& r) { return r.range(0, 100) > 50; }));
    // The free models and the analytics events are counted before the add, to show that the model
    // comes back and that the refused product logs no event.
    const size_t freeModels = FreeModels("Mineral_1_2");
    const size_t events = eng->analytics().events().size();
    DropProductView* added = AddOnShelf0("Mineral_1_2");
    ASSERT_NE(added, nullptr);
    // Put away in the same call: no model left hanging where the product finished.
    EXPECT_EQ(added->State, ItemState::None);
    EXPECT_EQ(added->ItemGO(), nullptr);
    EXPECT_EQ(FreeModels("Mineral_1_2"), freeModels + 1);
    EXPECT_EQ(shelf->dropList, before);
    EXPECT_EQ(eng->analytics().events().size(), events);
    // The view itself is free again too, ready for the next product.
    EXPECT_TRUE(Contains(line->waitUseProductList, added));
}

// Clears a shelf while two refused products are still flying in. Both must be released by the
// clearing itself, once each, and not again by the end of their tweens.
TEST_F(ProductLineTest, ClearingAShelfReturnsItsVanishingDropsToThePool) {
    line->SetData();
    const std::vector<std::string> names = {"Mineral_1_1", "Mineral_1_2", "Gem_2_1", "Gem_2_2", "MineralReplace_1"};
    for (const auto& n : names) AddOnShelf0(n);
    Settle();
    ShalfItemView* shelf = Shelf(0);
    // Counted before the two adds; the checks below expect two more, one for each vanishing drop.
    const size_t freeModels = FreeModels("Mineral_1_1");
    // The shelf is full and already holds this key, so both adds are hidden without regard to any
    // roll and no seed is needed.
    line->AddShalfProduct("Mineral_1_1", {0.0f, LineFixture::AboveShelf(0), 0.0f}, false);
    line->AddShalfProduct("Mineral_1_1", {0.0f, LineFixture::AboveShelf(0), 0.0f}, false);
    // A copy, because `ClearData()` empties the shelf's own list.
    const std::vector<DropProductView*> hiding = shelf->hideList;
    ASSERT_EQ(hiding.size(), 2u);
    shelf->ClearData();
    for (auto* d : hiding) {
        EXPECT_EQ(d->State, ItemState::None);
        // Exactly one entry: a view listed twice as free would be handed to two products at once.
        EXPECT_EQ(std::count(line->waitUseProductList.begin(), line->waitUseProductList.end(), d), 1);
    }
    EXPECT_EQ(FreeModels("Mineral_1_1"), freeModels + 2);
    EXPECT_TRUE(shelf->hideList.empty());
    EXPECT_EQ(shelf->State, ItemState::None);
    // The killed fly-ins never come back to release them a second time.
    Settle();
    EXPECT_EQ(FreeModels("Mineral_1_1"), freeModels + 2);
}

// ---- shelf motion ----

TEST_F(ProductLineTest, ShelfRisesStepsBackHandsOverAndRunsBackDown) {
    // Follows shelf 0 through its whole round: up to y -60, back to z -8, then down to y 375 and
    // out of use. Local -y is world up, so a rising shelf has a falling y.
    line->SetData();
    ShalfItemView* s0 = Shelf(0);
    ShalfItemView* s31 = Shelf(31);
    // 65 units per second: from y 0 the top (-60) is reached after 60/65 s, i.e. within the tenth step of 0.1 s.
    StepLine(9);
    // Nine steps of 6.5 make 58.5.
    EXPECT_FLOAT_EQ(s0->Trans()->localPosition().y, -58.5f);
    EXPECT_EQ(s0->MoveState, ProductLineMoveState::MoveUp);
    StepLine(1);
    // The tenth step would reach -65; the position is held at -60 and the phase changes in the
    // same step.
    expectNear(s0->Trans()->localPosition(), {0.0f, -60.0f, 0.0f});
    EXPECT_EQ(s0->MoveState, ProductLineMoveState::MoveBack);
    // Shelves start 100 apart, so shelf 1 has gone from 100 to 100 - 65 = 35.
    EXPECT_FLOAT_EQ(Shelf(1)->Trans()->localPosition().y, 35.0f);

    StepLine(1);
    EXPECT_FLOAT_EQ(s0->Trans()->localPosition().z, -6.5f);
    // The chain grows when the step back is finished, not when it begins.
    EXPECT_EQ(line->useShalfItemViewList.size(), 32u);
    StepLine(1);
    // Two steps of 6.5 would give -13; the shelf stops at -8 and turns to moving down.
    expectNear(s0->Trans()->localPosition(), {0.0f, -60.0f, -8.0f});
    EXPECT_EQ(s0->MoveState, ProductLineMoveState::MoveDown);
    // One new shelf joins at the back of the chain, growing in from nothing.
    ASSERT_EQ(line->useShalfItemViewList.size(), 33u);
    // The new shelf follows the last one through `LastView`, the link that the spacing rule uses.
    ShalfItemView* added = line->useShalfItemViewList.back();
    EXPECT_EQ(added->Index, -1);
    EXPECT_EQ(added->LastView, s31);
    EXPECT_EQ(added->MoveState, ProductLineMoveState::MoveUp);
    // Shelf 31 has climbed twelve steps from 3100 to 3022 by now, so the new shelf starts 218
    // behind it, beyond the allowed 105.
    expectNear(added->Trans()->localPosition(), {0.0f, 3240.0f, 0.0f});
    expectNear(added->Trans()->localScale(), {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(line->productList.empty());  // an empty shelf hands nothing over

    // Its first step pulls it up to 105 behind the shelf ahead.
    StepLine(1);
    EXPECT_FLOAT_EQ(added->Trans()->localPosition().y, s31->Trans()->localPosition().y + 105.0f);
    Settle();
    expectNear(added->Trans()->localScale(), glm::vec3(1.0f));

    // Back down from -60 to 375: 67 steps of 6.5.
    StepLine(65);
    // With the step above, 66 steps have been made: -60 + 66 * 6.5 = 369. The 67th passes 375 and
    // ends the round.
    EXPECT_FLOAT_EQ(s0->Trans()->localPosition().y, 369.0f);
    EXPECT_EQ(s0->State, ItemState::InUse);
    StepLine(1);
    EXPECT_EQ(s0->State, ItemState::None);
    EXPECT_FALSE(s0->ItemGO()->selfActive());
    EXPECT_EQ(std::count(line->useShalfItemViewList.begin(), line->useShalfItemViewList.end(), s0), 0);
    // The shelf is kept in the waiting list for reuse, not destroyed.
    EXPECT_EQ(line->waitShalfItemViewList, std::vector<ShalfItemView*>{s0});
}

// Behind means a larger local y. The rule moves a shelf to 105 behind the one ahead when the gap
// is wider and to 95 when it is narrower, provided both are rising, the one ahead is at 400 or
// more and the shelf itself is above 0.
TEST_F(ProductLineTest, ShelvesKeepBetween95And105UnitsWhileTheShelfAheadIsHigh) {
    struct Case {
        const char* name;
        float aheadY;
        ProductLineMoveState aheadState;
        float y;
        ProductLineMoveState state;
        float expected;
    };
    using S = ProductLineMoveState;
    // A shelf at 1120 behind one at 1000 has a gap of 120 and is pulled to 1105; at 1090 the gap
    // is 90 and it is pushed to 1095. The pair 400 and 399 marks the limit for the shelf ahead:
    // 600 becomes 505 at the first and stays 600 at the second.
    const std::vector<Case> cases = {
        {"too far behind", 1000, S::MoveUp, 1120, S::MoveUp, 1105},
        {"too close", 1000, S::MoveUp, 1090, S::MoveUp, 1095},
        {"within the band", 1000, S::MoveUp, 1100, S::MoveUp, 1100},
        {"at 400 the rule still holds", 400, S::MoveUp, 600, S::MoveUp, 505},
        {"shelf ahead below 400", 399, S::MoveUp, 600, S::MoveUp, 600},
        {"shelf at or below 0", 500, S::MoveUp, 0, S::MoveUp, 0},
        {"shelf ahead in another phase", 1000, S::MoveBack, 1120, S::MoveUp, 1120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->SetData();
        ShalfItemView* ahead = Shelf(9);
        ShalfItemView* self = Shelf(10);
        ahead->LastView = nullptr;  // keep the shelf ahead where the case puts it
        ahead->Trans()->setLocalPosition({0.0f, c.aheadY, 0.0f});
        ahead->MoveState = c.aheadState;
        self->Trans()->setLocalPosition({0.0f, c.y, 0.0f});
        self->MoveState = c.state;
        // A step of zero time applies the spacing rule without adding any travel, so the result is
        // the corrected position alone.
        line->Update(0.0f);
        EXPECT_FLOAT_EQ(self->Trans()->localPosition().y, c.expected);
        line->ClearData();
    }
}

// Ten simulated minutes of steady production. After three minutes the sizes of all lists are
// recorded, and at the end they must be the same: pieces are reused and none is built anew.
TEST_F(ProductLineTest, LongRunKeepsEveryListedShelfInUseAndBuildsNothingNewAfterWarmUp) {
    line->SetData();
    // Set by hand instead of through `Run()`, since products and collecting have to be fed in
    // between single frames.
    driver->line = line.get();
    // One product key for all floors: the pool then holds one kind of model, whose count follows the peak
    // number of drops in flight (several keys would each creep up to their own rarer peaks).
    const std::string name = "Mineral_1_1";
    const float floors[] = {28.6f, 26.1f, 23.3f, 20.8f, 17.4f, 14.2f, 11.9f, 8.7f, 5.3f, 2.2f};
    const double dt = 1.0 / 30.0;
    const int frames = static_cast<int>(10 * 60 / dt);  // ten minutes
    const int warm = static_cast<int>(3 * 60 / dt);
    size_t objectsAfterWarmUp = 0;
    size_t shelvesAfterWarmUp = 0, dropsAfterWarmUp = 0, carriersAfterWarmUp = 0, collectorsAfterWarmUp = 0;
    int products = 0;
    int swaps = 0;
    for (int f = 0; f < frames; ++f) {
        // Every floor finishes a product every 2 s, the floors a little out of step.
        if (f % 6 == 0) {
            // One floor every 6 frames, ten floors in turn: each floor comes round after 60
            // frames, which is 2 s at 30 frames per second.
            const int floor = (f / 6) % 10;
            // The 14th product is an antique and then one in every 97, so antiques mix in without
            // filling the shelves.
            const bool antique = products % 97 == 13;
            line->AddShalfProduct(name, {0.0f, floors[floor], 0.0f}, antique);
            ++products;
        }
        if (f % 450 == 449) {  // the player collects every 15 s
            CollectView* cur = line->curCollectView;
            line->FactoryCoinCollect();
            // A press can leave the collector where it is, so swaps are counted by the change of
            // the current collector, not by presses.
            if (line->curCollectView != cur) ++swaps;
        }
        eng->frame(dt);

        // Checked in every frame: a shelf listed twice would be moved twice per step, and one
        // already put away would still carry products.
        std::set<ShalfItemView*> unique;
        for (auto* s : line->useShalfItemViewList) {
            ASSERT_EQ(s->State, ItemState::InUse) << "frame " << f;
            ASSERT_TRUE(unique.insert(s).second) << "frame " << f;
        }
        if (f == warm) {
            objectsAfterWarmUp = SceneObjectCount();
            shelvesAfterWarmUp = line->allShalfList.size();
            dropsAfterWarmUp = line->dropProductList.size();
            carriersAfterWarmUp = line->productList.size();
            collectorsAfterWarmUp = line->collectViewList.size();
        }
    }
    driver->line = nullptr;
    // Ten minutes give about 40 presses; more than half of them must have led to a swap, or the
    // steady counts would say little about collecting.
    EXPECT_GT(swaps, 20);  // the cart filled and was carried away again and again
    EXPECT_EQ(line->allShalfList.size(), shelvesAfterWarmUp);
    EXPECT_EQ(line->dropProductList.size(), dropsAfterWarmUp);
    EXPECT_EQ(line->productList.size(), carriersAfterWarmUp);
    EXPECT_EQ(line->collectViewList.size(), collectorsAfterWarmUp);
    EXPECT_EQ(SceneObjectCount(), objectsAfterWarmUp);
    EXPECT_LE(line->allShalfList.size(), 40u);
    // Every model is either free in the pool or held by a drop in use.
    size_t models = 0;
    // Walks the whole scene, so models are counted wherever they hang: in the pool, on a shelf, on
    // a carrier or under a collector.
    std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
        if (o->name() == name + "(Clone)") ++models;
        for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
    };
    for (size_t i = 0; i < scene().rootCount(); ++i) walk(scene().root(i));
    size_t held = 0;
    for (auto& d : line->dropProductList) held += d->State == ItemState::InUse ? 1 : 0;
    // More models than this would mean that a drop was released without returning its model.
    EXPECT_EQ(models, FreeModels(name) + held);
    // Nothing was returned to the pool twice or touched after release.
    for (const auto& l : logs.lines())
        if (l.level == engine::LogLevel::Error) ADD_FAILURE() << l.text;
}

// During an attack the driver still calls the line each frame, but neither shelves nor carriers
// advance. Afterwards they go on from the same place, with no catching up of the lost time.
TEST_F(ProductLineTest, RaidAttackFreezesTheLineWhichResumesWhereItStopped) {
    line->SetData();
    AddOnShelf0("Mineral_1_1");
    // Shelf 0 needs 60 / 65 s to rise and 8 / 65 s to step back, about 1.05 s together, so 1.2 s
    // is enough for the hand-over.
    Run(1.2);  // shelf 0 has handed its load to a carrier
    ASSERT_EQ(line->productList.size(), 1u);
    LineProduct* carrier = line->productList[0].get();
    ASSERT_EQ(carrier->State, ItemState::InUse);
    std::vector<glm::vec3> before;
    for (auto* s : line->useShalfItemViewList) before.push_back(s->Trans()->localPosition());
    const float moveTime = carrier->moveTime;

    EnemyMgr::Instance().fightState = EnemyFightState::Attack;
    Run(2.0);
    // The same number of shelves, so that the positions saved by index still refer to the same
    // ones.
    ASSERT_EQ(line->useShalfItemViewList.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) expectNear(Shelf(i)->Trans()->localPosition(), before[i]);
    EXPECT_FLOAT_EQ(carrier->moveTime, moveTime);

    EnemyMgr::Instance().fightState = EnemyFightState::None;
    line->Update(kStepDt);
    // A single step of 6.5 although two seconds have passed.
    EXPECT_FLOAT_EQ(Shelf(1)->Trans()->localPosition().y, before[1].y - 6.5f);
    EXPECT_FLOAT_EQ(carrier->moveTime, moveTime + kStepDt);
}

// ---- carriers ----

TEST_F(ProductLineTest, HandOverPutsTheShelfLoadOnACarrierThatKeepsItsOwnCopy) {
    // When shelf 0 has stepped back, its whole load goes to one carrier in shelf order, including
    // a drop whose fly-in has not ended.
    line->SetData();
    DropProductView* a = AddOnShelf0("Mineral_1_1");
    DropProductView* b = AddOnShelf0("Gem_2_1");
    Settle();
    DropProductView* late = AddOnShelf0("Mineral_1_2");  // still flying in when the shelf tips
    // Ten steps up and two back; the hand-over comes with the twelfth. No engine frame runs here,
    // so the last drop is still in the air.
    StepLine(12);
    ShalfItemView* s0 = Shelf(0);
    ASSERT_EQ(line->productList.size(), 1u);
    LineProduct* carrier = line->productList[0].get();
    EXPECT_EQ(carrier->dropViewList, (std::vector<DropProductView*>{a, b, late}));
    EXPECT_TRUE(s0->dropList.empty());
    EXPECT_TRUE(s0->KeyDic.empty());
    Settle();
    for (auto* d : carrier->dropViewList) {
        EXPECT_EQ(d->ItemGO()->parent(), carrier->ItemGO());
        // Each drop moves to the carrier's own origin and loses the pose it had on the shelf, the
        // late one as well.
        expectNear(d->ItemGO()->transform().localPosition(), glm::vec3(0.0f));
        expectNear(d->ItemGO()->transform().localEuler(), glm::vec3(0.0f));
    }

    // A list sent on the bus is copied at once: its sender empties it right after.
    std::vector<DropProductView*> load = {MakeDrop("Gem_2_2", {0, 9, -8}), MakeDrop("Mineral_1_1", {0, 9, -8})};
    // Kept for the comparison, as `load` is emptied after the message.
    const std::vector<DropProductView*> sent = load;
    Send::SendMsg(SendType::CreateLineProduct, MakeArgs(&load));
    load.clear();
    // The first carrier is still on its ride, so a second one had to be built.
    ASSERT_EQ(line->productList.size(), 2u);
    EXPECT_EQ(line->productList[1]->dropViewList, sent);
}

// The first product decides whether the carrier starts half turned about its own vertical axis;
// the second one here is a plain mineral in all cases and changes nothing.
TEST_F(ProductLineTest, CarrierStartsTurnedByItsFirstProductRidesFourSecondsThenDrops) {
    struct Case {
        const char* name;
        bool turned;
    };
    // MineralReplace_1 is turned although its name begins like a mineral's, so a test on the bare
    // word would choose wrongly.
    const std::vector<Case> cases = {{"Mineral_1_1", false}, {"Gem_2_1", true}, {"MineralReplace_1", true}};
    line->SetData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropProductView* d = MakeDrop(c.name, {0, 9, -8});
        DropProductView* second = MakeDrop("Mineral_1_1", {0, 9, -8});
        LineProduct* carrier = line->CreateLineProduct({d, second});
        glm::quat expected = path->rotationAtFraction(0.0f);
        // Multiplied on the right, so the half turn is about the path frame's own y axis, not the
        // world's.
        if (c.turned) expected = expected * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
        // The absolute value is taken because a quaternion and its negative describe the same
        // rotation.
        EXPECT_GT(std::abs(glm::dot(carrier->Trans()->rotation(), expected)), 0.9999f);
        expectNear(carrier->Trans()->position(), path->pointAtFraction(0.0f));

        for (int i = 0; i < 4; ++i) line->Update(0.5f);
        // Four steps of 0.5 s are 2 s, half of the 4 s ride.
        EXPECT_FLOAT_EQ(carrier->GetMoveProgress(), 0.5f);
        expectNear(carrier->Trans()->position(), path->pointAtFraction(0.5f));
        // On the ride the drop has no rigid body; it gets one when the carrier lets go of it.
        EXPECT_EQ(d->rb(), nullptr);
        for (int i = 0; i < 4; ++i) line->Update(0.5f);
        // At the end the load falls under the physics engine and joins the pile.
        EXPECT_EQ(carrier->State, ItemState::None);
        EXPECT_FALSE(carrier->ItemGO()->selfActive());
        EXPECT_TRUE(carrier->dropViewList.empty());
        for (auto* x : {d, second}) {
            ASSERT_NE(x->rb(), nullptr);
            EXPECT_FALSE(x->rb()->isKinematic());
            EXPECT_EQ(x->ItemGO()->parent(), ObjectPool::Instance().ProductRoot()->object());
            EXPECT_TRUE(line->InPile(x));
        }
        // Releases both drops so that the next case begins with nothing in the pile.
        for (auto* x : {d, second}) x->ClearData();
    }
    // A free carrier is reused.
    EXPECT_EQ(line->productList.size(), 1u);
}

// ---- the pile and the collectors ----

TEST_F(ProductLineTest, PileTakesSixtyFourAndHidesEveryDropFromTheSixtyFifth) {
    // The pile goes on counting past 64, but drops from index 64 on are put on the hidden layer.
    // The messages are sent without `Drop()`, so no physics takes part.
    line->SetData();
    std::vector<DropProductView*> drops;
    for (int i = 0; i < 66; ++i) {
        DropProductView* d = MakeDrop("Mineral_1_1", {0.1f, 8.6f, -8.2f});
        Send::SendMsg(SendType::AddDropCount, MakeArgs(d));
        drops.push_back(d);
    }
    EXPECT_EQ(line->PileCount(), 66u);
    const int hidden = engine::layers::nameToLayer("DropHide");
    for (size_t i = 0; i < drops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drops[i]->IsHide(), i >= 64);
        // Compares two truth values, so it also fails when one of the first 64 is on the hidden
        // layer.
        EXPECT_EQ(drops[i]->rootTR()->object()->layer() == hidden, i >= 64);
    }
    Send::SendMsg(SendType::RemoveDropCount, MakeArgs(drops[3]));
    EXPECT_EQ(line->PileCount(), 65u);
    EXPECT_FALSE(line->InPile(drops[3]));
}

// Each case presses the button in a state where no swap may happen, and checks that the collector,
// its state and the number of collectors stay as they were.
TEST_F(ProductLineTest, CollectButtonNeedsAParkedCollectorAndAFinishedDropAboveGround) {
    struct Case {
        const char* name;
        std::function<void(ProductLineTest&)> setup;
        size_t pileAfter;
    };
    const std::vector<Case> cases = {
        {"empty pile", nullptr, 0},
        {"drops still falling",
         [](ProductLineTest& t) {
             // Dropped but not updated, so no falling time has been counted and none is finished,
             // though all three are already in the pile.
             for (int i = 0; i < 3; ++i) t.MakeDrop("Mineral_1_1", {0.1f, 8.6f, -8.2f})->Drop();
         },
         3},
        {"only drops on the ground (they are put away)",
         [](ProductLineTest& t) {
             // Finished, but at 7.9, under the ground's top of 8.0. The press clears them out of
             // the pile even though it swaps no collector.
             for (int i = 0; i < 2; ++i) t.FinishedDrop({0.1f, 7.9f, -8.2f});
         },
         0},
        {"collector still driving in",
         [](ProductLineTest& t) {
             t.FinishedDrop({0.1f, 8.6f, -8.2f});
             // This press empties the pile and brings in a new collector. No frame runs
             // afterwards, so that one is still on its way when the test presses again.
             t.line->FactoryCoinCollect();  // the first press sends it away; a new one drives in
             t.FinishedDrop({0.1f, 8.6f, -8.2f});
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->SetData();
        if (c.setup) c.setup(*this);
        // Read after the setup, because the last case changes the current collector there.
        CollectView* cur = line->curCollectView;
        ASSERT_NE(cur, nullptr);
        const auto state = cur->CollectViewState;
        const size_t collectors = line->collectViewList.size();
        line->FactoryCoinCollect();
        EXPECT_EQ(line->curCollectView, cur);
        EXPECT_EQ(cur->CollectViewState, state);
        EXPECT_EQ(line->collectViewList.size(), collectors);
        EXPECT_EQ(line->PileCount(), c.pileAfter);
        line->ClearData();
    }
}

// One press sorts the pile: drops resting in the cart leave with the collector, those on the
// ground go back to the pool, and a new collector drives in while the old one drives away.
TEST_F(ProductLineTest, CollectCarriesTheRestingDropsAwayAndPutsTheGroundOnesBack) {
    line->SetData();
    CollectView* first = line->curCollectView;
    ASSERT_NE(first, nullptr);
    // The first collector is parked at once at the spawn point, given in the body's parent space.
    EXPECT_EQ(first->CollectViewState, CollectViewState::Collect);
    const float spawnX = collectorTemplate->find("SpawnPoint")->transform().localPosition().x;
    EXPECT_FLOAT_EQ(first->rootTR()->localPosition().x, spawnX);

    std::vector<DropProductView*> resting, ground;
    // x runs from 0.1 to 0.4 at height 8.6, between the cart's walls and above its bed.
    for (int i = 0; i < 7; ++i) resting.push_back(FinishedDrop({0.1f + 0.05f * static_cast<float>(i), 8.6f, -8.2f}));
    for (int i = 0; i < 3; ++i) ground.push_back(FinishedDrop({0.1f, 7.9f, -8.2f}));
    ASSERT_EQ(line->PileCount(), 10u);

    // Sent as a message, so this also covers the listener; other tests call the method directly.
    Send::SendMsg(SendType::FactoryCoinCollect);
    EXPECT_EQ(line->PileCount(), 0u);
    EXPECT_EQ(first->suckList, resting);
    for (auto* d : resting) {
        EXPECT_EQ(d->ItemGO()->parent(), first->suckTR()->object());
        // The bodies are gone, so the drops follow the cart as its children and are no longer
        // moved by physics.
        EXPECT_EQ(d->rb(), nullptr);
    }
    for (auto* d : ground) EXPECT_EQ(d->State, ItemState::None);
    EXPECT_EQ(first->CollectViewState, CollectViewState::Hide);

    CollectView* next = line->curCollectView;
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_EQ(next->CollectViewState, CollectViewState::Show);
    EXPECT_FLOAT_EQ(next->rootTR()->localPosition().x, -3.0f);
    Settle(0.1);
    // The triggers need some frames to act, hence the short wait before the animators are read.
    EXPECT_EQ(first->animatorList.at(0)->state(), "Show");
    EXPECT_EQ(next->animatorList.at(0)->state(), "Show");

    Settle(0.8);  // 0.75 s to drive in
    EXPECT_EQ(next->CollectViewState, CollectViewState::Collect);
    EXPECT_FLOAT_EQ(next->rootTR()->localPosition().x, spawnX);
    EXPECT_EQ(next->animatorList.at(0)->state(), "Idle");
    // 0.9 s have passed: the new collector has arrived, and the old one, which takes 2 s, is still
    // under way with its load.
    EXPECT_EQ(first->State, ItemState::InUse);

    // Taken while the old collector still holds its seven drops; the ground drops are already back
    // and so do not count in the difference.
    const size_t freeModels = FreeModels("Mineral_1_1");
    Settle(1.2);  // 2 s to drive away
    EXPECT_EQ(first->State, ItemState::None);
    EXPECT_FALSE(first->ItemGO()->selfActive());
    EXPECT_TRUE(first->suckList.empty());
    for (auto* d : resting) EXPECT_EQ(d->State, ItemState::None);
    EXPECT_EQ(FreeModels("Mineral_1_1"), freeModels + resting.size());

    // The next swap reuses the collector that left.
    FinishedDrop({0.1f, 8.6f, -8.2f});
    // Two collectors are enough, since the one that has left is free when the next swap comes.
    line->FactoryCoinCollect();
    EXPECT_EQ(line->curCollectView, first);
    EXPECT_EQ(line->collectViewList.size(), 2u);
}

// The whole way in one go with real frames and physics, with no state set by hand: shelf, carrier,
// fall, cart, collector.
TEST_F(ProductLineTest, ProductRidesTheLineIntoTheCartAndIsCollected) {
    line->SetData();
    DropProductView* d = AddOnShelf0("Mineral_1_1");
    ASSERT_NE(d, nullptr);
    Run(1.2);  // up, back, handed over
    ASSERT_EQ(line->productList.size(), 1u);
    // The ride starts after about 1.05 s and lasts 4 s, so at 5.2 s the product has just been let
    // go and has a body.
    Run(4.0);  // the carrier's ride
    ASSERT_NE(d->rb(), nullptr);
    Run(1.8);  // the fall and the judgement
    ASSERT_EQ(d->State, ItemState::InUse);
    // Once judged, a resting drop loses its body but stays in the pile until it is collected.
    EXPECT_EQ(d->rb(), nullptr);
    const glm::vec3 p = d->rootTR()->position();
    EXPECT_GT(p.y, DropProductView::heighPos);
    EXPECT_GT(p.x, DropProductView::boundMinX);
    EXPECT_LT(p.x, DropProductView::boundMaxX);
    EXPECT_TRUE(line->InPile(d));
    CollectView* first = line->curCollectView;
    line->FactoryCoinCollect();
    EXPECT_EQ(first->suckList, std::vector<DropProductView*>{d});
}

// ---- messages, antiques, stop ----

TEST_F(ProductLineTest, TwoRunningLinesEachTakeOnlyTheirOwnDrops) {
    // While one factory slides out and the next slides in, both lines run and hear the same messages.
    engine::SceneObject* otherGO = engine::cloneObject(scene(), *lineGO, factory);
    // Both lines use the same collector template and the same message bus; what keeps them apart
    // is which drops each one made itself.
    ProductLineProxy other(otherGO, collectorTemplate);
    line->SetData();
    other.SetData();
    DropProductView* mine = MakeDrop("Mineral_1_1", {0.1f, 8.6f, -8.2f});
    std::vector<DropProductView*> load = {mine};
    Send::SendMsg(SendType::CreateLineProduct, MakeArgs(&load));
    EXPECT_EQ(line->productList.size(), 1u);
    EXPECT_TRUE(other.productList.empty());

    Send::SendMsg(SendType::AddDropCount, MakeArgs(mine));
    EXPECT_TRUE(line->InPile(mine));
    EXPECT_FALSE(other.InPile(mine));
    // Stopping one line must leave the other's drop in use and in its pile.
    other.ClearData();
    EXPECT_EQ(mine->State, ItemState::InUse);
    EXPECT_TRUE(line->InPile(mine));
}

// A running line holds one listener for each of these seven messages, and a stopped line holds
// none.
TEST_F(ProductLineTest, ListenersAreHeldExactlyWhileTheLineRuns) {
    const SendType types[] = {SendType::CreateLineProduct,  SendType::AddDropCount,     SendType::RemoveDropCount,
                              SendType::FactoryCoinCollect, SendType::ClearAntiqueView, SendType::HideAntique,
                              SendType::ShowAntique};
    std::vector<size_t> before;
    // Other parts of the game may listen too, so the counts are compared with this starting point
    // and not with zero.
    for (auto t : types) before.push_back(Send::Instance().ListenerCount(t));
    line->SetData();
    line->SetData();  // a second start restarts instead of doubling up
    EXPECT_EQ(line->useShalfItemViewList.size(), 32u);
    EXPECT_EQ(line->allShalfList.size(), 32u);
    for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(Send::Instance().ListenerCount(types[i]), before[i] + 1);
    line->ClearData();
    for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(Send::Instance().ListenerCount(types[i]), before[i]);
}

// Hide and show switch the markers of the listed antiques; clear releases one antique completely,
// from the line's list, the shelf and the pool's point of view.
TEST_F(ProductLineTest, AntiqueMarkersFollowHideShowAndClearMessages) {
    line->SetData();
    DropProductView* plain = AddOnShelf0("Mineral_1_1");
    DropProductView* a = AddOnShelf0("Gem_2_1", true);
    DropProductView* b = AddOnShelf0("Gem_2_2", true);
    Settle();
    ASSERT_EQ(line->antiqueDropView, (std::vector<DropProductView*>{a, b}));
    // Must stay alive while messages are sent, as the listener is bound to this object.
    auto recycled = Count(SendType::RecycleAntique);

    Send::SendMsg(SendType::HideAntique);
    EXPECT_FALSE(a->AntiqueGO()->selfActive());
    EXPECT_FALSE(b->AntiqueGO()->selfActive());
    Send::SendMsg(SendType::ShowAntique);
    EXPECT_TRUE(a->AntiqueGO()->selfActive());

    // The message carries the marker object, not the drop; the line finds the drop that owns it.
    // It is fetched first because the release gives the marker back to the pool.
    engine::SceneObject* marker = b->AntiqueGO();
    Send::SendMsg(SendType::ClearAntiqueView, MakeArgs(marker));
    EXPECT_EQ(b->State, ItemState::None);
    EXPECT_EQ(recycled->count, 1);
    EXPECT_EQ(FreeModels("Antique"), 1u);
    EXPECT_EQ(line->antiqueDropView, std::vector<DropProductView*>{a});
    // The shelf no longer lists the released drop, so a later taker of the view is not tipped onto a carrier.
    EXPECT_EQ(Shelf(0)->dropList, (std::vector<DropProductView*>{plain, a}));
    EXPECT_EQ(Shelf(0)->KeyDic.count("Gem_2_2"), 0u);
}

// Stops the line in the middle of its work, then starts it again: all pieces must be free after
// the stop, and the restart must take the same shelves.
TEST_F(ProductLineTest, StopReturnsEveryPieceAndAStartAfterwardsReusesThem) {
    line->SetData();
    driver->line = line.get();
    // Nine seconds let drops reach each stage. The first lands on shelf 2 at local y 200, needs 4
    // s to reach the top and 0.12 s to step back, then rides 4 s, so it falls after about 8.1 s.
    for (int f = 0; f < 60 * 9; ++f) {
        // A product every 20 frames, gem and mineral in turn, at heights from 28.6 down to 22.6.
        // Frame 100 is a multiple of 20, so its one antique is really added.
        if (f % 20 == 0) line->AddShalfProduct(f % 40 ? "Mineral_1_1" : "Gem_2_1", {0, 28.6f - (f % 7), 0}, f == 100);
        eng->frame(1.0 / 60.0);
    }
    driver->line = nullptr;
    ASSERT_FALSE(line->dropProductList.empty());
    const size_t shelves = line->allShalfList.size();

    line->ClearData();
    EXPECT_FALSE(lineGO->selfActive());
    EXPECT_TRUE(line->useShalfItemViewList.empty());
    EXPECT_EQ(line->waitShalfItemViewList.size(), shelves);
    for (auto& s : line->allShalfList) EXPECT_EQ(s->State, ItemState::None);
    for (auto& c : line->productList) EXPECT_EQ(c->State, ItemState::None);
    for (auto& c : line->collectViewList) EXPECT_EQ(c->State, ItemState::None);
    for (auto& d : line->dropProductList) EXPECT_EQ(d->State, ItemState::None);
    // Together with the states above, this shows that each drop view has been given back once.
    EXPECT_EQ(line->waitUseProductList.size(), line->dropProductList.size());
    EXPECT_EQ(line->PileCount(), 0u);
    EXPECT_TRUE(line->antiqueDropView.empty());
    EXPECT_EQ(line->curCollectView, nullptr);
    // No model is left showing.
    engine::SceneObject* products = ObjectPool::Instance().ProductRoot()->object();
    for (size_t i = 0; i < products->childCount(); ++i) EXPECT_FALSE(products->child(i)->selfActive());

    line->SetData();
    // The waiting shelves are taken again; not one is built for the restart.
    EXPECT_EQ(line->allShalfList.size(), shelves);
    EXPECT_EQ(line->useShalfItemViewList.size(), 32u);
    // A reused shelf must lose the place where it was stopped and start from the origin like a new
    // one.
    EXPECT_FLOAT_EQ(Shelf(0)->Trans()->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(Shelf(0)->Trans()->localPosition().z, 0.0f);
    EXPECT_TRUE(lineGO->selfActive());
}

}  // namespace

namespace {

// The shipped factory's line, collector and products, with the physics engine: the numbers the templates fix
// must bring a product from the top floor into the cart, resting above the ground line.
class ShippedProductLineTest : public testing_support::GameFixture {};

// Runs one product through the shipped templates, where the positions come from the assets and not
// from code, and checks that it comes to rest inside the cart's bounds.
TEST_F(ShippedProductLineTest, ProductFromTheTopFloorRestsInTheShippedCart) {
    auto factoryTpl = eng->assets().loadTemplate("Prefab/Factory/Factory_1_1");
    const std::string key = "Mineral2_35";
    // Without the shipped assets the test is skipped, not failed, and this happens before anything
    // is built.
    if (!factoryTpl || !eng->assets().loadTemplate("Prefab/Product/" + key)) GTEST_SKIP() << "no shipped templates";
    ObjectPool::Instance().Init();
    engine::SceneObject* factoryGO = engine::instantiate(scene(), factoryTpl, nullptr);
    engine::SceneObject* lineGO = factoryGO->find("EnvRoot/productLine");
    engine::SceneObject* collector = factoryGO->find("TransporRoot/Transpor");
    ASSERT_NE(lineGO, nullptr);
    ASSERT_NE(collector, nullptr);
    ProductLineProxy line(lineGO, collector);
    line.SetData();
    auto* driver = scene().createObject("LineDriver")->add<line_test::LineDriver>();
    driver->line = &line;

    // The top floor's products finish near its belt's end.
    const glm::vec3 finish{0.5f, 7.45f, -10.0f};
    // Checked on its own first, so that a height out of reach is reported here and not as an empty
    // drop list below.
    ASSERT_NE(line.GetNearShalf(finish.y), nullptr);
    line.AddShalfProduct(key, finish, false);
    ASSERT_EQ(line.dropProductList.size(), 1u);
    DropProductView* d = line.dropProductList[0].get();
    ASSERT_EQ(d->State, ItemState::InUse);
    // Up the line, onto a carrier, off its end and judged: well within half a minute.
    for (int i = 0; i < 60 * 30; ++i) {
        eng->frame(1.0 / 60.0);
        // Both halves are needed: on the shelf and the carrier the drop has no body but is not in
        // the pile, and while falling it is in the pile but has a body. In the pile without a body
        // means judged. A released drop also ends the loop, and the check after it reports that.
        if (d->State != ItemState::InUse || (line.InPile(d) && !d->rb())) break;
    }
    ASSERT_EQ(d->State, ItemState::InUse);
    EXPECT_EQ(d->rb(), nullptr);
    EXPECT_TRUE(line.InPile(d));
    const glm::vec3 p = d->rootTR()->position();
    EXPECT_GT(p.y, DropProductView::heighPos);
    EXPECT_GT(p.x, DropProductView::boundMinX);
    EXPECT_LT(p.x, DropProductView::boundMaxX);
    // The driver belongs to the scene and outlives the local `line`, so its pointer is cleared
    // before the line goes out of scope.
    driver->line = nullptr;
    line.ClearData();
}

}  // namespace
