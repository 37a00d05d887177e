// The raid on screen, on the shipped game: robber and guardian models follow the raid's rules (HP bars, taps,
// falls and revivals), bullets fly and deal their damage when they arrive, and the helicopter flies its route.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/AirSupportView.h"
#include "game/raid/BulletViewMgr.h"
#include "game/raid/DamageTipProxy.h"
#include "game/raid/EnemyView.h"
#include "game/raid/EnemyViewMgr.h"
#include "game/raid/SoldierView.h"
#include "game/raid/SoldierViewMgr.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/FloorView.h"
#include "tests/game/raid/RaidGame.h"
#include "tests/support/Ads.h"

using namespace game;
using raid_test::MsgCount;

namespace {

// Checks raid data against the scene: viewOf finds the view that draws a robber or guardian, and x
// reads the coordinate along which bullets and the helicopter are measured.
class RaidViewsTest : public raid_test::RaidGame {
protected:
    // Guardian 101 on floor 1 and a wave waiting for Fight.
    void guardedWave(const raid_test::Profile& extra = {}) {
        raid_test::Profile p = {{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}}, {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}}};
        // Appended last, so a test's value wins over the guardian's placement keys when start
        // writes them in order.
        p.insert(p.end(), extra.begin(), extra.end());
        start(p);
        toWave();
    }
    EnemyView* viewOf(EnemyInfo* e) { return EnemyViewMgr::Instance().GetViewFromInfo(e); }
    SoldierView* viewOf(SoldierInfo* s) { return SoldierViewMgr::Instance().GetViewFromInfo(s); }
    static float x(engine::SceneObject* o) { return o->transform().position().x; }
};

TEST_F(RaidViewsTest, TheWaveAndTheGuardianAreShownOnTheirModels) {
    guardedWave();
    // The default save is at raid level 1, whose wave has three robbers.
    ASSERT_EQ(wave().size(), 3u);
    for (EnemyInfo* e : wave()) {
        EnemyView* v = viewOf(e);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->ItemGO()->treeActive());
        // Raid level 1: the model "Enemy1", the first skin; full HP shows no bar.
        EXPECT_NE(v->ItemGO()->name().find("Enemy1"), std::string::npos);
        EXPECT_FALSE(v->BloodGO()->selfActive());
    }
    SoldierView* g = viewOf(&guardian(101));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->ItemGO()->treeActive());
    EXPECT_FALSE(g->BloodGO()->selfActive());
    FloorView* floor1 = FactoryViewMgr::Instance().currentFactoryView->GetFloorViewWithID(1);
    ASSERT_NE(floor1, nullptr);
    // The model must hang under the floor's own object, not merely be active somewhere in the
    // scene.
    EXPECT_TRUE(g->ItemGO()->isDescendantOf(floor1->ItemGO));
    // Built again for the same robbers (a wave made anew in place): still one model each.
    Send::SendMsg(SendType::InitEnemyView);
    // Counted by state and not by list size, since the list may also hold views that are not in
    // use.
    int shown = 0;
    for (auto& v : EnemyViewMgr::Instance().itemProxyList) shown += v->State == ItemState::InUse;
    EXPECT_EQ(shown, 3);
}

// The model name carries level % 4, while the material uses 4 where the remainder is 0. Level 6
// gives Enemy2 for both; level 8 gives a model named Enemy0 with the skin Materials/Enemy4.
TEST_F(RaidViewsTest, SkinAndJumpHeightFollowTheLevelAndTheFloor) {
    struct Case {
        int level;
        const char* material;
    };
    for (Case c : {Case{1, "Materials/Enemy1"}, Case{4, "Materials/Enemy4"}, Case{8, "Materials/Enemy4"},
                   Case{6, "Materials/Enemy2"}}) {
        // Assigning a new game to app would destroy the old one only after the new one is built,
        // so the old one is dropped first. On the first pass app is empty and this does nothing.
        app.reset();
        start({{"ENEMY_ATTACK_LEVEL", int64_t{c.level}}});
        toWave();
        EnemyView* v = viewOf(wave()[0]);
        ASSERT_NE(v, nullptr) << c.level;
        auto* skin = v->ItemGO()->find("Root/skin")->get<engine::render::MeshRenderer>();
        EXPECT_EQ(skin->materialPath, c.material) << "level " << c.level;
        EXPECT_NE(v->ItemGO()->name().find("Enemy" + std::to_string(c.level % 4)), std::string::npos);
    }
    EXPECT_FLOAT_EQ(EnemyView::JumpHeight(1), 0.49f);
    EXPECT_FLOAT_EQ(EnemyView::JumpHeight(6), 1.052f);
    // The height does not simply grow with the floor: 3 jumps lower than 1.
    EXPECT_FLOAT_EQ(EnemyView::JumpHeight(3), 0.447f);
}

TEST_F(RaidViewsTest, ABossWaveUsesTheBossModelAndItsSkin) {
    start({{"ENEMY_ATTACK_LEVEL", int64_t{5}}});
    toWave();
    // A boss comes alone, and its view is the manager's separate bossView, not an entry of
    // itemProxyList.
    ASSERT_EQ(wave().size(), 1u);
    EnemyView* v = viewOf(wave()[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, EnemyViewMgr::Instance().bossView.get());
    EXPECT_EQ(v->ItemGO()->find("Root/skin")->get<engine::render::MeshRenderer>()->materialPath, "Materials/boss1");
}

TEST_F(RaidViewsTest, ATapOnARobberHitsTheWholeWaveAndItsBarFollows) {
    // Starting from a saved count of 0 lets the end of the test expect exactly 1 after a single
    // tap.
    guardedWave({{"ENEMY_BE_TAP_COUNT", int64_t{0}}});
    fight();
    seconds(4.5);
    EnemyView* mid = viewOf(wave()[1]);
    ASSERT_NE(mid, nullptr);
    EXPECT_TRUE(mid->TapTeachGO()->selfActive());
    // The scene camera's ray through the robber's place on the screen finds its collider.
    auto* collider = mid->ItemGO()->get<engine::physics::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The x and y of this point feed the pick below; z must be positive, meaning the robber is in
    // front of the camera. The pick has to return this very collider, so anything covering the
    // robber would fail the test.
    const glm::vec3 p = engine::physics::PhysicsWorld::screenPointOf(*collider);
    ASSERT_GT(p.z, 0.0f);
    EXPECT_EQ(app->engine().physics().pickAt(app->engine().scene(), glm::vec2(p)), collider);
    // HP is noted for the whole wave because a tap on one robber must lower the others too. The
    // action's index counts from 0, so "1" is the robber behind mid.
    std::vector<int64_t> before;
    for (EnemyInfo* e : wave()) before.push_back(e->Blood());
    ASSERT_EQ(call("raid.tap", {"1"}), "");
    frames(10);
    for (size_t i = 0; i < wave().size(); ++i) {
        // The guardian may have shot one down already.
        if (before[i] <= 0) continue;
        EXPECT_LT(wave()[i]->Blood(), before[i]) << i;
        EXPECT_TRUE(viewOf(wave()[i])->BloodGO()->selfActive()) << i;
    }
    EXPECT_NEAR(mid->ImgFill()->fillAmount, wave()[1]->GetBloodProgress(), 1e-4);
    // One tap counts once, although it hurt several robbers.
    EXPECT_EQ(raid().BeTapCount(), 1);
    // Actions answer with an empty string on success and a reason on refusal; 7 lies outside a
    // wave of three.
    EXPECT_EQ(call("raid.tap", {"7"}), "no robber 7 in the wave");
}

TEST_F(RaidViewsTest, AGuardianShotFliesItsDistanceAndLandsItsDamageOnArrival) {
    guardedWave();
    EnemyInfo* robber = wave()[0];
    SoldierInfo* g = &guardian(101);
    EnemyView* rv = viewOf(robber);
    SoldierView* gv = viewOf(g);
    ASSERT_TRUE(rv && gv);
    MsgCount msgs;
    msgs.listen({SendType::SoldierHit});
    // Sent by hand while the wave still waits for Fight, so this shot is the one bullet in flight.
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(g, robber));
    auto& bullets = BulletViewMgr::Instance();
    ASSERT_EQ(bullets.BulletUseViewList.size(), 1u);
    BulletView* b = bullets.BulletUseViewList[0];
    const float dx = x(rv->BulletTR()) - x(gv->BulletTR());
    // Flight time is the distance along x at 2 units a second: 3 units take 1.5 s.
    EXPECT_NEAR(b->MoveTime(), std::fabs(dx) / 2.0f, 1e-4);
    EXPECT_TRUE(b->ItemGO()->treeActive());
    const float start = x(b->ItemGO());
    // The landing is bracketed by frames. For a 1.5 s flight this is 90: after 89 frames nothing
    // has hit, and after 92 the hit must have come.
    const int flightFrames = static_cast<int>(std::floor(b->MoveTime() / kStep));
    frames(flightFrames - 1);
    EXPECT_EQ(msgs.count(SendType::SoldierHit), 0);
    // It has moved towards its target along x.
    EXPECT_GT((x(b->ItemGO()) - start) * dx, 0.0f);
    frames(3);
    ASSERT_EQ(msgs.count(SendType::SoldierHit), 1);
    EnemyInfo* hitRobber = nullptr;
    SoldierInfo* hitGuard = nullptr;
    // The hit message carries the robber first and the guardian second, the reverse of the create
    // message.
    ASSERT_TRUE(ArgAt(msgs.seen[0].second, 0, hitRobber) && ArgAt(msgs.seen[0].second, 1, hitGuard));
    EXPECT_EQ(hitRobber, robber);
    EXPECT_EQ(hitGuard, g);
    EXPECT_TRUE(bullets.BulletUseViewList.empty());
    // The landed bullet's view is hidden rather than destroyed, so the pointer can still be read
    // here.
    EXPECT_FALSE(b->ItemGO()->selfActive());
    msgs.stop({SendType::SoldierHit});
}

// Several bullets finish in one update while another is still flying: removing the finished ones
// must neither skip a hit nor disturb the one that remains.
TEST_F(RaidViewsTest, BulletsLandingTogetherAllHitWhileLongerFlightsGoOn) {
    guardedWave();
    SoldierInfo* g = &guardian(101);
    // The wave waits staggered along its path: the last robber stands farthest from the guard post.
    EnemyInfo* near = wave()[0];
    EnemyInfo* far = wave()[0];
    for (EnemyInfo* e : wave()) {
        // Distance is taken between the BulletTR points, the same ones that set a shot's flight
        // time, so near and far also rank the flights by length.
        const float d = std::fabs(x(viewOf(e)->BulletTR()) - x(viewOf(g)->BulletTR()));
        if (d < std::fabs(x(viewOf(near)->BulletTR()) - x(viewOf(g)->BulletTR()))) near = e;
        if (d > std::fabs(x(viewOf(far)->BulletTR()) - x(viewOf(g)->BulletTR()))) far = e;
    }
    ASSERT_NE(near, far);
    MsgCount msgs;
    msgs.listen({SendType::SoldierHit});
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(g, near));
    // Same guardian and same target as the shot before, hence the same flight time and the same
    // landing frame.
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(g, near));
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(g, far));
    auto& bullets = BulletViewMgr::Instance();
    // The far shot was sent third, so it sits at index 2.
    BulletView* longest = bullets.BulletUseViewList[2];
    // This local hides the fixture's frame method, which is why the calls below go through this.
    // The limit of 600 frames is 10 s.
    int frame = 0;
    while (msgs.seen.empty() && frame++ < 600) this->frame();
    // The loop stops after the first frame that brings a hit, so two messages here mean both
    // bullets landed in that same frame.
    ASSERT_EQ(msgs.seen.size(), 2u);
    for (auto& [type, args] : msgs.seen) {
        EnemyInfo* e = nullptr;
        ASSERT_TRUE(ArgAt(args, 0, e));
        EXPECT_EQ(e, near);
    }
    ASSERT_EQ(bullets.BulletUseViewList.size(), 1u);
    EXPECT_EQ(bullets.BulletUseViewList[0], longest);
    const float at = x(longest->ItemGO());
    // One more frame must still move the remaining bullet; being in the list would not prove that
    // it flies.
    this->frame();
    EXPECT_NE(x(longest->ItemGO()), at);
    msgs.stop({SendType::SoldierHit});
}

TEST_F(RaidViewsTest, AShotWithoutAModelLandsAtOnceWithBothSides) {
    guardedWave();
    // A robber made on the spot belongs to no wave and has no view, so there is no point for a
    // bullet to fly to.
    EnemyInfo stray;
    MsgCount msgs;
    msgs.listen({SendType::SoldierHit, SendType::EnemyHit});
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(&guardian(101), &stray));
    Send::SendMsg(SendType::CreateEnemyBullet, MakeArgs(&guardian(101), &stray));
    // No frame has run since the two sends, so whatever was recorded came from within them.
    // Unregistering before the ASSERTs keeps an early return from leaving a listener on a
    // destroyed msgs.
    msgs.stop({SendType::SoldierHit, SendType::EnemyHit});
    ASSERT_EQ(msgs.seen.size(), 2u);
    for (auto& [type, args] : msgs.seen) {
        EnemyInfo* e = nullptr;
        SoldierInfo* s = nullptr;
        ASSERT_TRUE(ArgAt(args, 0, e) && ArgAt(args, 1, s));
        // Both kinds of shot were sent as guardian, robber, and both hits must report robber,
        // guardian.
        EXPECT_EQ(e, &stray);
        EXPECT_EQ(s, &guardian(101));
    }
    EXPECT_TRUE(BulletViewMgr::Instance().BulletUseViewList.empty());
}

TEST_F(RaidViewsTest, AVolleyShowsABulletPerGunAndHitsOnce) {
    guardedWave();
    std::vector<engine::Transform*> guns;
    // The model is fetched here just for its gun positions; the volley is sent by hand and no
    // helicopter flight is started.
    auto* heli = ObjectPool::Instance().Get("Fight", "AirSupport", false);
    ASSERT_NE(heli, nullptr);
    engine::SceneObject* gunRoot = heli->find("attack_heli/FirePos");
    for (size_t i = 0; i < gunRoot->childCount(); ++i) guns.push_back(&gunRoot->child(i)->transform());
    ASSERT_GE(guns.size(), 2u);
    MsgCount msgs;
    msgs.listen({SendType::AirSupportHit});
    // The message passes a pointer to guns, a local that outlives the 3 s of flight below.
    Send::SendMsg(SendType::CreateAirSupportBullet, MakeArgs(wave()[0], &guns));
    EXPECT_EQ(BulletViewMgr::Instance().BulletUseViewList.size(), guns.size());
    seconds(3.0);
    // With two guns, two bullets are drawn but the hit is sent once, so the damage does not grow
    // with the number of guns.
    EXPECT_EQ(msgs.count(SendType::AirSupportHit), 1);
    EXPECT_TRUE(BulletViewMgr::Instance().BulletUseViewList.empty());
    msgs.stop({SendType::AirSupportHit});
}

TEST_F(RaidViewsTest, AFallenGuardianShowsItsCountdownAndComesBack) {
    guardedWave();
    SoldierInfo& g = guardian(101);
    SoldierView* v = viewOf(&g);
    ASSERT_NE(v, nullptr);
    g.Death();
    frames(2);
    EXPECT_EQ(v->AnimState, SoldierAnimState::Death);
    EXPECT_TRUE(v->BtnRelive()->object()->selfActive());
    EXPECT_EQ(v->TxtTime()->text, "90s");
    // The countdown follows the wall clock, not the frames: 90 - 53 leaves 37 s. The frames after
    // it give the label time to redraw.
    wall().advance(53000);
    seconds(1.1);
    EXPECT_EQ(v->TxtTime()->text, "37s");
    // 53 + 40 = 93 s, past the 90 s of the countdown, so the guardian must be back.
    wall().advance(40000);
    seconds(1.1);
    EXPECT_EQ(g.fightState, FightState::Idle);
    EXPECT_FALSE(v->BtnRelive()->object()->selfActive());
    EXPECT_EQ(v->AnimState, SoldierAnimState::Idle);
    // A bar is hidden at full HP, so this also shows that the guardian did not come back wounded.
    EXPECT_FALSE(v->BloodGO()->selfActive());
}

TEST_F(RaidViewsTest, TheHelicopterFliesInFiresAndLeaves) {
    // Three saved taps open the air-support offer; without them the action below would be refused.
    start({{"ENEMY_BE_TAP_COUNT", int64_t{3}}});
    toWave();
    ASSERT_EQ(call("airsupport"), "");
    frames(testing_support::kAdFrames);
    fight();
    auto& air = AirSupportMgr::Instance();
    ASSERT_TRUE(air.itemView && air.itemView->ItemGO());
    engine::SceneObject* heli = air.itemView->ItemGO();
    FloorView* floor1 = FactoryViewMgr::Instance().currentFactoryView->GetFloorViewWithID(1);
    // The floor carries the hover point; the helicopter comes in from larger x and stops there.
    const glm::vec3 hover = floor1->AirSupportTR->transform().position();
    frames(1);
    EXPECT_TRUE(heli->treeActive());
    // One frame into the flight it must still be well to the side; a helicopter placed straight at
    // its hover point would fail here.
    EXPECT_GT(x(heli), hover.x + 2.5f);
    seconds(2.1);
    EXPECT_NEAR(x(heli), hover.x, 1e-3);
    EXPECT_EQ(air.itemView->State, AirSupportState::Use);
    MsgCount msgs;
    msgs.listen({SendType::CreateAirSupportBullet, SendType::AirSupportHit});
    seconds(6.0);
    msgs.stop({SendType::CreateAirSupportBullet, SendType::AirSupportHit});
    EXPECT_GT(msgs.count(SendType::CreateAirSupportBullet), 5);
    EXPECT_GT(msgs.count(SendType::AirSupportHit), 5);
    // No guardian: the helicopter alone wins, then plays its leave and flies off.
    for (int i = 0; i < 60 * 30 && raid().FightState() == EnemyFightState::Attack; ++i) frame();
    // The level goes from the default 1 to 2 when the wave is beaten, which tells a win from a
    // fight that merely ended.
    EXPECT_EQ(raid().EnemyAttackLevel(), 2);
    // Time enough for the leave animation and the flight out, after which the model is hidden.
    seconds(3.5);
    EXPECT_EQ(air.itemView->State, AirSupportState::None);
    EXPECT_FALSE(heli->selfActive());
}

TEST_F(RaidViewsTest, ADamageNumberRisesInItsBandAndGoesBackToThePoolOnce) {
    start();
    // Taken from the pool directly, so the number can be tested without a hit.
    engine::SceneObject* tip = ObjectPool::Instance().Get("Fight", "txtDamage", false);
    ASSERT_NE(tip, nullptr);
    auto* proxy = tip->get<DamageTipProxy>();
    ASSERT_NE(proxy, nullptr);
    proxy->Show(125, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(proxy->txtTip->text, "-125");
    const glm::vec2 at = proxy->rt->anchoredPosition;
    EXPECT_TRUE(at.x >= -100 && at.x <= 100 && at.y >= -250 && at.y <= -150) << at.x << "," << at.y;
    seconds(0.2);
    // Shown again while rising: it starts over from a new spot.
    proxy->Show(7, glm::vec4(1));
    // Measured from the second Show. The rise is 50 units and is over within 0.4 s; a leftover of
    // the first rise would end it early or at another height.
    const float y0 = proxy->rt->anchoredPosition.y;
    seconds(0.4);
    EXPECT_NEAR(proxy->rt->anchoredPosition.y, y0 + 50.0f, 1e-3);
    EXPECT_TRUE(proxy->isRecycle);
    EXPECT_FALSE(tip->selfActive());
}

}  // namespace
