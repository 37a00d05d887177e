/*
 * Exercises the view of one factory floor, from its placement and looks to its belt, gain pop-ups,
 * guard post and oil well. A test changes the floor or a manager and then calls the view method
 * that redraws the part in question. Products go from the floor's list through RefreshProductView
 * into productUseList and productDic, move along the belt in Update, and on ProductComplete leave
 * as a message while their view waits in productWaitList for reuse. Pop-ups pass through a similar
 * pair of lists. ShelfProbe records the messages sent out, and timed effects are advanced with
 * frames.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/core/Send.h"
#include "game/economy/OilInfo.h"
#include "game/economy/ProductInfo.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldierClickProxy.h"
#include "game/raid/SoldierDataWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/scene/FloorUI.h"
#include "game/scene/FxEarnProxy.h"
#include "game/scene/ProductView.h"
#include "game/scene/Txt3DModule.h"
#include "game/scene/VisibleProxy.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/scene/FloorSceneFixture.h"

using namespace game;

namespace {

// Compares component by component with an absolute tolerance, so a single axis that is off by more
// than eps makes it false.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Keeps the products handed to the product line.
struct ShelfProbe {
    struct Entry {
        std::string key;
        glm::vec3 pos{0.0f};
        bool isAntique = false;
    };
    std::vector<Entry> entries;
    int hideFlyReward = 0;
    void OnCreate(const Args& a) {
        // The arguments come in the order key, position, antique flag. ASSERT_TRUE returns from
        // this method at the first one that does not match, so a half-read entry is not stored.
        Entry e;
        ASSERT_TRUE(ArgAt(a, 0, e.key));
        ASSERT_TRUE(ArgAt(a, 1, e.pos));
        ASSERT_TRUE(ArgAt(a, 2, e.isAntique));
        entries.push_back(e);
    }
    void OnHideFly(const Args&) { ++hideFlyReward; }
};

class FloorViewTest : public scene_test::FloorSceneFixture {
protected:
    void SetUp() override {
        FloorSceneFixture::SetUp();
        // The probe is a member of the fixture, so it stays alive through the test body that
        // triggers these messages.
        Send::RegisterMsg(SendType::CreateShalfProduct, Listener<&ShelfProbe::OnCreate>(&probe));
        Send::RegisterMsg(SendType::HideFlyReward, Listener<&ShelfProbe::OnHideFly>(&probe));
    }

    // n new products on the floor, given views.
    std::vector<ProductInfo*> produce(FloorInfo& f, FloorView& v, int n) {
        std::vector<ProductInfo*> made;
        for (int i = 0; i < n; ++i) {
            f.Produce();
            // Relies on Produce putting the new product at the end of the list.
            made.push_back(f.ProductInfoList().back());
        }
        // One refresh for the whole batch, so several new products get their views in the same
        // pass; the antique test depends on that.
        v.RefreshProductView();
        return made;
    }
    // The product reaches the end of its belt, as the economy reports it.
    void arrive(FloorView& v, ProductInfo* p) {
        // The order matters: the view is told while the product still has its data, and ClearData
        // comes afterwards.
        v.ProductComplete(p);
        p->ClearData();
    }
    // Runs the boosts with these multiples (none: no boost runs).
    void boosts(std::vector<float> multiples) {
        auto& timers = BoostMgr::Instance().timerList;
        for (size_t i = 0; i < timers.size(); ++i) {
            // The first timers take the multiples and the rest are switched off, so no boost from
            // an earlier call stays in the total. Multiples beyond the number of timers are
            // ignored.
            timers[i]->inUse = i < multiples.size();
            if (i < multiples.size()) timers[i]->multiple = multiples[i];
        }
        // The total is worked out from the timers, so it has to be renewed after they change.
        BoostMgr::Instance().SetTotalMul();
    }
    static std::vector<std::string> glyphs(FxEarnProxy* p) {
        std::vector<std::string> out;
        // A glyph whose object is gone gets a placeholder name, so the comparison fails instead of
        // reading through a null handle.
        for (auto& g : p->txtEarn->tempList) out.push_back(g ? g->name() : "<dead>");
        return out;
    }
    // Looks at direct children and counts inactive ones too, so parked and pooled objects are
    // included.
    int objectsNamed(const engine::SceneObject* under, const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < under->childCount(); ++i) n += under->child(i)->name() == name;
        return n;
    }

    ShelfProbe probe;
};

// ---------------------------------------------------------------------------------------------------------------
// Placement and looks

TEST_F(FloorViewTest, FloorsStackDownFromTheTopWithAnExtraGapBelowTheFifth) {
    // Neighbours are 0.447 apart, except between the fifth and the sixth floor, where 5.602 - 4.55
    // is 1.052, a gap larger by 0.605.
    const float expectedY[] = {7.39f, 6.943f, 6.496f, 6.049f, 5.602f, 4.55f, 4.103f, 3.656f, 3.209f, 2.762f};
    for (int i = 0; i < 10; ++i) {
        FloorView& v = bind(floor(i + 1));
        EXPECT_TRUE(near(v.Trans->localPosition(), {0.156f, expectedY[i], -10.014f})) << "floor index " << i;
        EXPECT_EQ(v.State, ItemState::InUse);
        EXPECT_TRUE(shown(v.ItemGO));
    }
}

TEST_F(FloorViewTest, AppearingAnimationOnlyWhenAsked) {
    // Without the flag the animator is off, so the scale has to be 1 already; no animation would
    // bring it there.
    FloorView& quiet = bind(floor(1));
    EXPECT_FALSE(quiet.floorAnim->enabled());
    EXPECT_TRUE(near(quiet.Trans->localScale(), glm::vec3(1.0f)));

    FloorView& shownAnim = bind(floor(2), true);
    EXPECT_TRUE(shownAnim.floorAnim->enabled());
}

TEST_F(FloorViewTest, LevelStepModelAndStarsFollowTheLevel) {
    struct Case {
        int level;
        size_t step;
    };
    // Steps change at multiples of five: level 4 is still step 1, level 5 is step 2, and 15 and 16
    // are both step 4. By the same count level 25 would be step 6, but it is held at 5, the number
    // of models and stars.
    const Case cases[] = {{0, 1}, {4, 1}, {5, 2}, {15, 4}, {16, 4}, {25, 5}};
    FloorInfo& f = floor(2);
    FloorView& v = bind(f);
    ASSERT_EQ(v.stepModelList.size(), 5u);
    ASSERT_EQ(v.floorUI->starList.size(), 5u);
    for (const auto& c : cases) {
        f.SetLevel(c.level);
        v.Refresh();
        // The models replace one another while the stars add up: at step 4 the fourth model alone
        // is active, but the first four stars are lit.
        for (size_t i = 0; i < v.stepModelList.size(); ++i)
            EXPECT_EQ(v.stepModelList[i]->selfActive(), i + 1 == c.step) << "level " << c.level << " model " << i + 1;
        for (size_t i = 0; i < v.floorUI->starList.size(); ++i)
            EXPECT_EQ(v.floorUI->starList[i]->selfActive(), i < c.step) << "level " << c.level << " star " << i + 1;
    }
}

TEST_F(FloorViewTest, BeltSpeedAndStop) {
    struct Case {
        bool boost;
        float conveyor;
        float speed;
    };
    // Without the boost the speed is the conveyor multiple. With it the speed is 3 whatever the
    // multiple is; the last row rules out a boost that merely doubles, which 1.5 x 2 = 3 would let
    // pass.
    const Case cases[] = {{false, 1.0f, 1.0f}, {false, 1.5f, 1.5f}, {true, 1.5f, 3.0f}, {true, 0.5f, 3.0f}};
    FloorInfo& f = floor(1);
    FloorView& v = bind(f);
    for (const auto& c : cases) {
        FactoryMgr::Instance().BoostOpen = c.boost;
        f.ConveyorSpeedMul = c.conveyor;
        v.RefreshAnimSpeed();
        EXPECT_FLOAT_EQ(v.animPlane->speed, c.speed) << "boost " << c.boost << " conveyor " << c.conveyor;
    }

    // SetPlaneAnim takes the fight state of the moment it is called, so the call has to be
    // repeated after the state changes for the belt to stop or run again.
    EnemyMgr::Instance().fightState = EnemyFightState::Attack;
    v.SetPlaneAnim();
    EXPECT_FALSE(v.animPlane->enabled());
    EnemyMgr::Instance().fightState = EnemyFightState::WaitAttack;
    v.SetPlaneAnim();
    EXPECT_TRUE(v.animPlane->enabled());

    // A floor under raid is bound with its belt stopped.
    FloorInfo& raided = floor(4);
    // Set before binding, because bind alone must pick the state up with no further call from the
    // test.
    raided.SetFloorFightState(FloorFightState::Defense);
    EXPECT_FALSE(bind(raided).animPlane->enabled());
}

TEST_F(FloorViewTest, OffScreenFloorHidesItsContents) {
    FloorView& v = bind(floor(1));
    ASSERT_NE(v.visibleProxy, nullptr);
    // The callback is called by hand in place of the engine. The second call matters as much as
    // the first, since the contents have to come back.
    v.visibleProxy->onVisibilityChange(false);
    EXPECT_FALSE(shown(v.Root));
    v.visibleProxy->onVisibilityChange(true);
    EXPECT_TRUE(shown(v.Root));
}

// ---------------------------------------------------------------------------------------------------------------
// Products on the belt

TEST_F(FloorViewTest, ProductViewsFollowProgressAndAreReused) {
    FloorInfo& f = floor(1);
    FloorView& v = bind(f);
    auto made = produce(f, v, 2);
    ASSERT_EQ(v.productUseList.size(), 2u);
    v.RefreshProductView();
    EXPECT_EQ(v.productUseList.size(), 2u) << "a product is given one view only";

    ProductView* first = v.productDic.at(made[0]);
    engine::SceneObject* model = first->ItemGO;
    EXPECT_EQ(model->name(), "Mineral_31(Clone)");
    EXPECT_EQ(first->SID, made[0]->SID);
    for (auto* c : first->colliderList) EXPECT_FALSE(c->enabled()) << "belt models do not collide";

    const glm::vec3 start = v.startPoint->transform().position();
    const glm::vec3 target = v.targetPoint->transform().position();
    // The model stands at start + (target - start) x Progress, so 0.25 puts it a quarter of the
    // way along. A progress of 1.6 is held to 1 and gives the target itself.
    made[0]->Progress = 0.25f;
    v.Update();
    EXPECT_TRUE(near(model->transform().position(), start + (target - start) * 0.25f));
    made[0]->Progress = 1.6f;
    v.Update();
    EXPECT_TRUE(near(model->transform().position(), target)) << "progress past the end stays at the end";

    arrive(v, made[0]);
    EXPECT_EQ(v.productUseList.size(), 1u);
    ASSERT_EQ(v.productWaitList.size(), 1u);
    EXPECT_EQ(v.productWaitList[0], first);
    EXPECT_EQ(first->State, ItemState::None);
    EXPECT_TRUE(near(model->transform().position(), {0, 100, 0})) << "finished products are parked";
    // A parked model stays active and is just moved far away, in contrast to ClearData on the
    // view, which deactivates the models.
    EXPECT_TRUE(model->selfActive());

    // The next product takes the free view and its model; the pool makes no third model.
    auto next = produce(f, v, 1);
    EXPECT_EQ(v.productDic.at(next[0]), first);
    EXPECT_EQ(first->ItemGO, model);
    EXPECT_TRUE(v.productWaitList.empty());
    EXPECT_EQ(objectsNamed(v.productsTR, "Mineral_31(Clone)"), 2);
}

TEST_F(FloorViewTest, OnlyTheNextNewProductCarriesTheAntique) {
    FloorInfo& f = floor(1);
    FloorView& v = bind(f);
    // A one-shot request: the first view made in the next refresh takes the antique and the flag
    // is reset. The second product of that batch and one from a later refresh must both stay
    // plain.
    v.IsShowAntique = true;
    auto made = produce(f, v, 2);
    made.push_back(produce(f, v, 1)[0]);

    ProductView* carrier = v.productDic.at(made[0]);
    ASSERT_NE(carrier->AntiqueGO, nullptr);
    EXPECT_EQ(carrier->AntiqueGO->parent(), carrier->ItemGO);
    EXPECT_TRUE(near(carrier->AntiqueGO->transform().localPosition(), glm::vec3(0.0f)));
    EXPECT_FALSE(carrier->rootTR->selfActive()) << "the antique rides in place of the product";
    for (size_t i = 1; i < made.size(); ++i) {
        ProductView* plain = v.productDic.at(made[i]);
        EXPECT_EQ(plain->AntiqueGO, nullptr) << "product " << i;
        EXPECT_TRUE(plain->rootTR->selfActive()) << "product " << i;
    }
    EXPECT_FALSE(v.IsShowAntique);
    EXPECT_EQ(v.antiqueProductView, std::vector<ProductView*>{carrier});

    v.HideAntique();
    EXPECT_FALSE(carrier->AntiqueGO->selfActive());
    v.ShowAntique();
    EXPECT_TRUE(carrier->AntiqueGO->selfActive());
}

TEST_F(FloorViewTest, CompletingHandsTheProductToTheLineWithItsShelfKey) {
    struct Case {
        int floorAntique;
        bool carriesAntique;
        const char* key;
    };
    // The key follows the floor's antique: 0 gives the mineral's own key and 7 gives
    // MineralReplace_7. A carried antique changes the flag in the message but not the key.
    const Case cases[] = {{0, false, "Mineral_31"}, {0, true, "Mineral_31"}, {7, false, "MineralReplace_7"}};
    for (const auto& c : cases) {
        probe.entries.clear();
        FloorInfo& f = floor(1);
        f.SetFloorAntique(c.floorAntique);
        FloorView& v = bind(f);
        v.IsShowAntique = c.carriesAntique;
        auto made = produce(f, v, 1);
        ProductView* view = v.productDic.at(made[0]);
        made[0]->Progress = 1.0f;
        v.Update();
        // Read before arrive, which parks the model at (0, 100, 0); the message must carry the end
        // of the belt and not the parking place.
        const glm::vec3 end = view->ItemGO->transform().position();

        arrive(v, made[0]);
        ASSERT_EQ(probe.entries.size(), 1u) << c.key;
        EXPECT_EQ(probe.entries[0].key, c.key);
        EXPECT_TRUE(near(probe.entries[0].pos, end));
        EXPECT_EQ(probe.entries[0].isAntique, c.carriesAntique);
        EXPECT_TRUE(v.antiqueProductView.empty());
        EXPECT_EQ(view->AntiqueGO, nullptr) << "the antique went back to the pool";
        v.ClearData();
    }
}

TEST_F(FloorViewTest, ProductCompleteIgnoresProductsTheViewDoesNotShow) {
    FloorInfo& f = floor(1);
    FloorInfo& other = floor(2);
    FloorView& v = bind(f);
    produce(f, v, 1);
    other.Produce();
    ProductInfo* foreign = other.ProductInfoList().back();

    // This product belongs to floor 2, so it has no view here. Like null, it must leave both lists
    // as they are and send no message.
    v.ProductComplete(foreign);
    v.ProductComplete(nullptr);
    EXPECT_EQ(v.productUseList.size(), 1u);
    EXPECT_TRUE(v.productWaitList.empty());
    EXPECT_TRUE(probe.entries.empty());
}

TEST_F(FloorViewTest, ClearingAnAntiqueClearsEveryCarrierOfIt) {
    FloorInfo& f = floor(1);
    FloorView& v = bind(f);
    v.IsShowAntique = true;
    auto made = produce(f, v, 2);
    ProductView* a = v.productDic.at(made[0]);
    ProductView* b = v.productDic.at(made[1]);
    // Both carriers show the same antique object.
    b->AntiqueGO = a->AntiqueGO;
    // A refresh gives the antique to one view, so the second carrier is put together by hand with
    // the same object, the flag and an entry in the list.
    b->IsAntique = true;
    v.antiqueProductView.push_back(b);
    engine::SceneObject* antique = a->AntiqueGO;

    // Two carriers are cleared, but the object they share may go to the pool just once; filed
    // twice, it could be handed to two users at the same time.
    v.ClearAntique(antique);
    EXPECT_EQ(a->State, ItemState::None);
    EXPECT_EQ(b->State, ItemState::None);
    EXPECT_TRUE(v.antiqueProductView.empty());
    EXPECT_EQ(ObjectPool::Instance().FreeCount("Antique(Clone)"), 1u) << "the antique is filed once";
    EXPECT_FALSE(antique->selfActive());
}

TEST_F(FloorViewTest, ReplacementModelsForViewsInUseAndFree) {
    FloorInfo& f = floor(3);
    FloorView& v = bind(f);
    auto made = produce(f, v, 2);
    ProductView* used = v.productDic.at(made[1]);
    ProductView* freed = v.productDic.at(made[0]);
    // Leaves one view in use and one waiting, the two kinds that SetReplaceProduct has to handle.
    arrive(v, made[0]);
    // No Update follows, so SetReplaceProduct itself has to put the new model halfway along the
    // belt.
    made[1]->Progress = 0.5f;

    f.SetFloorAntique(33);
    v.SetReplaceProduct();
    for (ProductView* view : {used, freed}) {
        EXPECT_EQ(view->ItemGO->name(), "MineralReplace_33(Clone)");
        EXPECT_EQ(view->ProductType, ProductType::MineralReplace);
        // References into the old model must be renewed along with it. A rootTR or collider left
        // over would point into an object that is already back in the pool.
        EXPECT_EQ(view->rootTR, view->ItemGO->child(0));
        EXPECT_EQ(view->colliderList.size(), 1u);
    }
    EXPECT_EQ(ObjectPool::Instance().FreeCount("Mineral_33(Clone)"), 2u) << "both old models went back";
    const glm::vec3 start = v.startPoint->transform().position();
    const glm::vec3 target = v.targetPoint->transform().position();
    EXPECT_TRUE(near(used->ItemGO->transform().position(), start + (target - start) * 0.5f));
    EXPECT_TRUE(near(freed->ItemGO->transform().position(), {0, 100, 0}));
    EXPECT_EQ(objectsNamed(ObjectPool::Instance().PoolTrans()->object(), "fx_smoke(Clone)"), 1)
        << "smoke only where a product is on the belt";

    // The next product of the floor reuses the free view with its new model.
    auto next = produce(f, v, 1);
    EXPECT_EQ(v.productDic.at(next[0]), freed);
}

// ---------------------------------------------------------------------------------------------------------------
// Gain pop-ups

TEST_F(FloorViewTest, GainPopUpShowsGainAndBoostForOneSecond) {
    FloorView& v = bind(floor(1));
    // The multiples of running boosts are added, not multiplied: 2 + 4 gives x6, where a product
    // would give x8.
    boosts({2.0f, 4.0f});
    v.ShowEarn(1000.0, false);
    ASSERT_EQ(v.earnProxyList.size(), 1u);
    FxEarnProxy* p = v.earnProxyList[0].get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->txtEarn->Text, "+1K x6");
    // Six characters give five glyphs, because the space has none.
    EXPECT_EQ(glyphs(p), (std::vector<std::string>{"+(Clone)", "1(Clone)", "K(Clone)", "x(Clone)", "6(Clone)"}));
    const glm::vec3 offset = p->transform().position() - v.animEarn->transform().position();
    // The sideways shift may fall anywhere from 0.18 to 0.26, so a range is checked; 1e-5 allows
    // for float rounding.
    EXPECT_GE(offset.x, 0.18f - 1e-5f);
    EXPECT_LE(offset.x, 0.26f + 1e-5f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-5f);

    // Three frames of 0.25 s make 0.75 s, when the pop-up is still in use. The fourth reaches 1 s
    // and frees it.
    frames(3, 0.25);
    EXPECT_EQ(p->State, ItemState::InUse);
    frames(1, 0.25);
    EXPECT_EQ(p->State, ItemState::None);
    EXPECT_TRUE(near(p->transform().position(), {0, 100, 0}));
    EXPECT_TRUE(v.earnProxyList.empty());
    ASSERT_EQ(v.waitEarnProxyList.size(), 1u);

    // The free pop-up is the next one shown; an unchanged text keeps its glyphs.
    const auto before = p->txtEarn->tempList;
    v.ShowEarn(1000.0, false);
    ASSERT_EQ(v.earnProxyList.size(), 1u);
    EXPECT_EQ(v.earnProxyList[0].get(), p);
    EXPECT_TRUE(v.waitEarnProxyList.empty());
    EXPECT_EQ(p->txtEarn->tempList, before);
}

TEST_F(FloorViewTest, PopUpTextDropsTheMultiplierWhenTheBoostEnds) {
    FloorView& v = bind(floor(1));
    boosts({2.0f});
    v.ShowEarn(10.0, false);
    FxEarnProxy* p = v.earnProxyList[0].get();
    EXPECT_EQ(p->txtEarn->Text, "+10 x2");
    // This makes 1.25 s, past the life of a pop-up, so the next ShowEarn takes the same one and
    // must replace its old text.
    frames(5, 0.25);

    boosts({});
    v.ShowEarn(10.0, false);
    ASSERT_EQ(v.earnProxyList[0].get(), p);
    EXPECT_EQ(p->txtEarn->Text, "+10");
}

TEST_F(FloorViewTest, OilGainPopsUpAtTheWell) {
    FloorView& v = bind(floor(3));
    // The second argument chooses the well: the pop-up stands exactly at oilPosTR, without the
    // sideways shift of an ordinary gain, and the well's coin effect plays.
    v.ShowEarn(5.0, true);
    FxEarnProxy* p = v.earnProxyList.at(0).get();
    EXPECT_TRUE(near(p->transform().position(), v.oilPosTR->transform().position()));
    EXPECT_EQ(v.psOilCoin->plays(), 1);
}

TEST_F(FloorViewTest, ClearingTheViewFreesEveryPopUpAndProduct) {
    FloorInfo& f = floor(1);
    FloorView& v = bind(f);
    SoldierInfo guardian;
    f.UseSoldierInfo = &guardian;
    v.SetGuard();
    auto made = produce(f, v, 2);
    for (double g : {1.0, 2.0, 3.0}) v.ShowEarn(g, false);
    ASSERT_EQ(v.earnProxyList.size(), 3u);
    // ClearData empties earnProxyList, so raw pointers are kept to look at the pop-ups afterwards.
    // They live on, owned through waitEarnProxyList.
    std::vector<FxEarnProxy*> popUps;
    for (auto& r : v.earnProxyList) popUps.push_back(r.get());

    v.ClearData();
    EXPECT_TRUE(v.earnProxyList.empty());
    EXPECT_EQ(v.waitEarnProxyList.size(), 3u);
    for (auto* p : popUps) {
        EXPECT_EQ(p->State, ItemState::None);
        EXPECT_FALSE(p->object()->selfActive());
    }
    EXPECT_TRUE(v.productUseList.empty());
    EXPECT_TRUE(v.productDic.empty());
    EXPECT_EQ(v.productWaitList.size(), 2u);
    for (auto* view : v.productWaitList) EXPECT_FALSE(view->ItemGO->selfActive());
    EXPECT_EQ(v.State, ItemState::None);
    EXPECT_FALSE(v.ItemGO->selfActive());
    EXPECT_TRUE(near(v.Trans->localPosition(), glm::vec3(0.0f)));
    EXPECT_EQ(v.btnClickProxy->ShownSoldier(), nullptr);
    EXPECT_EQ(v.FloorInfo, &f) << "the view keeps its floor for reuse";

    // Bound again, the floor's products take the free views.
    v.SetData(&f, 0.447f, nullptr, false);
    // The view let go of the products but the floor did not: its two are still listed, so binding
    // takes both waiting views into use again.
    EXPECT_EQ(v.productUseList.size(), 2u);
    EXPECT_TRUE(v.productWaitList.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Guard post and oil well

TEST_F(FloorViewTest, GuardPostOpensTheGuardianWindows) {
    FloorInfo& f = floor(1);
    FloorView& v = bind(f);
    EXPECT_FALSE(shown(v.platformGO)) << "no post before the first guardian is unlocked";
    // This switch belongs to SoldierMgr and not to the floor, so the view has to look at it again
    // through RefreshClick.
    SoldierMgr::Instance().m_isFirstUnlockSoldier = false;
    v.RefreshClick();
    EXPECT_TRUE(shown(v.platformGO));
    EXPECT_TRUE(shown(v.btnClickProxy));

    // Bare windows: the floor view only hands them their data.
    for (const char* name : {"ChooseSoldierWindow", "SoldierDataWindow"})
        writeTemplate(std::string("ui/Win_") + name, std::string(R"({"name": "Win_)") + name +
                                                         R"(", "components": [{"type": "RectTransform"}, {"type": ")" +
                                                         name + R"("}, {"type": "WindowInfo"}]})");
    auto& windows = WindowMgr::Instance();
    // What the click opens depends on the guardian: with none it is the choice of a soldier, with
    // one it is that soldier's data. Both send HideFlyReward, hence the count of 1 here and 2
    // further down.
    v.btnClickProxy->onColliderClick();
    ASSERT_NE(ChooseSoldierWindow::Instance(), nullptr);
    EXPECT_EQ(ChooseSoldierWindow::Instance()->floorInfo, &f);
    ASSERT_FALSE(windows.opened.empty());
    EXPECT_EQ(windows.opened.back(), "ChooseSoldierWindow");
    EXPECT_EQ(probe.hideFlyReward, 1);

    SoldierInfo guardian;
    f.UseSoldierInfo = &guardian;
    v.SetGuard();
    EXPECT_FALSE(shown(v.btnClickProxy->btnGO)) << "the post shows the guardian instead of its button";
    v.btnClickProxy->onColliderClick();
    EXPECT_EQ(windows.opened.back(), "SoldierDataWindow");
    ASSERT_NE(SoldierDataWindow::Instance(), nullptr);
    EXPECT_EQ(SoldierDataWindow::Instance()->SoldierInfo, &guardian);
    EXPECT_EQ(SoldierDataWindow::Instance()->EnterFloorInfo, &f);
    EXPECT_EQ(probe.hideFlyReward, 2);

    // The reverse step: a null guardian followed by SetGuard brings the button back to the post.
    f.UseSoldierInfo = nullptr;
    v.SetGuard();
    EXPECT_TRUE(shown(v.btnClickProxy->btnGO));
}

TEST_F(FloorViewTest, OilPartsFollowTheWellState) {
    struct Case {
        OilState state;
        bool lock, unlock, sphere;
    };
    // The lock part stays on through WaitUnlock and gives way to the unlocked part from
    // WaitDrilling on. The sphere is added in Unlock alone, so an Empty well shows the unlocked
    // part without it.
    const Case cases[] = {{OilState::Lock, true, false, false},
                          {OilState::WaitUnlock, true, false, false},
                          {OilState::WaitDrilling, false, true, false},
                          {OilState::Unlock, false, true, true},
                          {OilState::Empty, false, true, false}};
    FloorView& v = bind(floor(3));
    ASSERT_NE(v.OilInfo, nullptr);
    EXPECT_EQ(v.OilInfo, OilMgr::Instance().GetOilInfoFromFloor(1, 3));
    for (const auto& c : cases) {
        v.OilInfo->SetState(c.state);
        v.RefreshOilUI();
        EXPECT_EQ(v.OilLock->selfActive(), c.lock) << engine::enumText(c.state);
        EXPECT_EQ(v.OilUnlock->selfActive(), c.unlock) << engine::enumText(c.state);
        EXPECT_EQ(v.animGO->selfActive(), c.sphere) << engine::enumText(c.state);
    }
    EXPECT_FALSE(v.oilPipleGO->selfActive()) << "the pipe belongs to the deepest well";

    FloorView& dry = bind(floor(2));
    // Without a well both parts are hidden, unlike in the table above, where one of the two is on
    // in each row.
    EXPECT_EQ(dry.OilInfo, nullptr);
    EXPECT_FALSE(dry.OilLock->selfActive());
    EXPECT_FALSE(dry.OilUnlock->selfActive());
    EXPECT_TRUE(bind(floor(9)).oilPipleGO->selfActive());
}

TEST_F(FloorViewTest, OilJarFillsAndEmptiesWhenFull) {
    OilInfo* well = OilMgr::Instance().GetOilInfoFromFloor(1, 3);
    well->SetState(OilState::Unlock);
    // With an earn time of 0 the jar is hidden, not shown with zero height.
    well->SetOilEarnTime(0);
    FloorView& empty = bind(floor(3));
    EXPECT_FALSE(empty.oilJar->selfActive());
    // Floor 3 is bound again below, so its first view is released beforehand.
    empty.ClearData();

    // The height is 0.8 for each unit of earn time: 2 gives 1.6, and 3 gives 2.4 further down.
    // Binding sets it at once, with no frames in between.
    well->SetOilEarnTime(2);
    FloorView& v = bind(floor(3));
    EXPECT_TRUE(v.oilJar->selfActive());
    EXPECT_FLOAT_EQ(v.oilJar->transform().localScale().z, 1.6f);

    well->SetOilEarnTime(3);
    v.RefreshOilJar();
    // After RefreshOilJar the jar takes time to reach its new height, so 0.75 s pass before it is
    // read.
    frames(3, 0.25);
    EXPECT_TRUE(v.oilJar->selfActive());
    EXPECT_FLOAT_EQ(v.oilJar->transform().localScale().z, 2.4f);

    // At 5 the jar is full. Right after the call it is still shown, and once the time has passed
    // it is hidden with height 0. The x scale stays 1, because the fill is carried by the z axis.
    well->SetOilEarnTime(5);
    v.RefreshOilJar();
    EXPECT_TRUE(v.oilJar->selfActive()) << "the jar rises to the top before it empties";
    frames(3, 0.25);
    EXPECT_FALSE(v.oilJar->selfActive());
    EXPECT_FLOAT_EQ(v.oilJar->transform().localScale().z, 0.0f);
    EXPECT_FLOAT_EQ(v.oilJar->transform().localScale().x, 1.0f);
}

TEST_F(FloorViewTest, FlyResetMedalFliesIntoThePanelMedal) {
    FloorView& v = bind(floor(2, 25, 1));
    // The goal of the flight. The floor is bound with prestige 1, a stage at which the panel has a
    // medal.
    engine::SceneObject* medal = v.floorUI->imgMedal->object();
    v.ShowFlyEffect({0.0f, 9.0f, -10.0f});
    engine::SceneObject* fly = nullptr;
    auto* effects = ObjectPool::Instance().EffectRoot()->object();
    for (size_t i = 0; i < effects->childCount(); ++i)
        if (effects->child(i)->name() == "flyReset(Clone)") fly = effects->child(i);
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(near(fly->transform().position(), {0.0f, 9.0f, -10.0f}));
    EXPECT_TRUE(near(fly->transform().localScale(), glm::vec3(0.0f)));

    frames(4, 0.25);
    EXPECT_TRUE(fly->selfActive());
    // Ends as soon as the medal is put away. The limit of 80 frames, or 20 s, turns a medal that
    // does not arrive into a failed check instead of an endless loop.
    for (int i = 0; i < 80 && fly->selfActive(); ++i) frames(1, 0.25);
    EXPECT_FALSE(fly->selfActive()) << "the medal goes back to the pool when it arrives";
    // Read after the return to the pool, so the last position and scale must survive it. The
    // flight ends 0.035 along x from the panel medal, and the scale has grown from 0 to 0.0284.
    EXPECT_TRUE(near(fly->transform().position(), medal->transform().position() + glm::vec3(0.035f, 0.0f, 0.0f)));
    EXPECT_TRUE(near(fly->transform().localScale(), glm::vec3(0.0284f)));
}

}  // namespace
