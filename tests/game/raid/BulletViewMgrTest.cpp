// Shots land with both sides of the shot, in firing order, all of them when several land in one frame; shots
// fired by the hits themselves land on the next frame.
#include "game/raid/BulletViewMgr.h"
#include "tests/game/raid/RaidGame.h"

using namespace game;
using raid_test::MsgCount;

namespace {

class BulletViewMgrTest : public raid_test::RaidGame {};

// Fires a guardian shot back whenever a robber shot lands.
struct ShootBack {
    SoldierInfo* guardian = nullptr;
    EnemyInfo* robber = nullptr;
    void OnHit(const Args&) { Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(guardian, robber)); }
};

TEST_F(BulletViewMgrTest, ShotsLandWithBothSidesInFiringOrder) {
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}}, {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}}});
    toWave();
    EnemyInfo* a = wave()[0];
    EnemyInfo* b = wave()[1];
    SoldierInfo* g = &guardian(101);
    MsgCount msgs;
    msgs.listen({SendType::SoldierHit, SendType::EnemyHit, SendType::AirSupportHit});
    ShootBack back{g, a};
    Send::RegisterMsg(SendType::EnemyHit, Listener<&ShootBack::OnHit>(&back));
    Send::SendMsg(SendType::CreateEnemyBullet, MakeArgs(g, b));
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(g, a));
    std::vector<engine::Transform*> guns;
    Send::SendMsg(SendType::CreateAirSupportBullet, MakeArgs(b, &guns));
    BulletViewMgr::Instance().Update();
    Send::UnregisterMsg(SendType::EnemyHit, Listener<&ShootBack::OnHit>(&back));
    ASSERT_EQ(msgs.seen.size(), 3u);
    EXPECT_EQ(msgs.seen[0].first, SendType::EnemyHit);
    EXPECT_EQ(msgs.seen[1].first, SendType::SoldierHit);
    EXPECT_EQ(msgs.seen[2].first, SendType::AirSupportHit);
    EnemyInfo* robber = nullptr;
    SoldierInfo* shooter = nullptr;
    ASSERT_TRUE(ArgAt(msgs.seen[1].second, 0, robber));
    ASSERT_TRUE(ArgAt(msgs.seen[1].second, 1, shooter));
    EXPECT_EQ(robber, a);
    EXPECT_EQ(shooter, g);
    // The shot fired back by the first hit is still in flight.
    ASSERT_EQ(BulletViewMgr::Instance().InFlight().size(), 1u);
    BulletViewMgr::Instance().Update();
    EXPECT_EQ(msgs.count(SendType::SoldierHit), 2);
    msgs.stop({SendType::SoldierHit, SendType::EnemyHit, SendType::AirSupportHit});
}

}  // namespace
