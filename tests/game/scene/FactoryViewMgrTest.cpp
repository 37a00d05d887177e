/*
 * Drives the factory view manager mostly through the message bus and checks what is left on screen
 * and what is kept for later. Tests that need a view call start(), which brings up the economy and
 * then the views. They then send messages or call the manager directly and read the result back
 * through current(), viewOf() and the manager's dictionaries. Views that leave the screen stay in
 * factoryViewDic in state None, so pointers taken early in a test can be compared after several
 * switches. Clones are also counted by name in the scene, which exposes extra objects that the
 * dictionaries would not show.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/render/Material.h"
#include "game/raid/SoldierClickProxy.h"
#include "game/raid/SoldierInfo.h"
#include "game/scene/FactoryMCView.h"
#include "game/scene/FloorView.h"
#include "tests/game/scene/FactoryViewTestSupport.h"

namespace {

using game::FactoryType;
using game::SendType;
using scene_test::BusLog;

// The tests rely on the layout of the standard tables: factories 1 and 2 are neighbours in the
// starting world and factory 3 comes first in the next one. Floor 1 belongs to factory 1 and floor
// 11 to factory 2.
class FactoryViewMgrTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        standardTables();
        // The portal opens the real new-world window.
        for (const char* file : {"ui/Win_NewWorldWindow.json", "ui/Prefab/WindowMask.json"}) {
            // Binary mode copies the bytes as they are, without newline translation.
            std::ifstream in(std::string(STRATA_ASSETS_DIR) + "/" + file, std::ios::binary);
            write(file, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    // The economy has to come first because the views are built for its current factory. The
    // argument is the number of Init runs, which is 1 except in the test for the doubled start-up.
    void start(int inits = 1) {
        startEconomy();
        startViews(inits);
    }
    // Gives null until the portal has been shown once. The lookup uses find, because operator[]
    // would add an empty entry to the dictionary that the test is only meant to observe.
    engine::SceneObject* portal() {
        auto it = views().portalDic.find("Transitions");
        return it == views().portalDic.end() ? nullptr : it->second.get();
    }
};

// Which kind of view a factory gets and from which template.
TEST_F(FactoryViewMgrTest, CreateViewPicksTheKindAndTemplateFromTheMapRow) {
    // mapRow says whether the factory gets a row in the map table. The expected view class and
    // clone name follow from that row and the type.
    struct Case {
        int factoryID;
        FactoryType type;
        bool mapRow;
        bool mc;
        const char* objectName;
    };
    // Factory 7 is the fallback case: without a map row it still gets a plain view, built from the
    // template Factory_1_1 and not from one named after its own id.
    const std::vector<Case> cases = {
        {5, FactoryType::Mining, true, false, "Factory_5(Clone)"},
        {6, FactoryType::MC, true, true, "Factory_6(Clone)"},
        {7, FactoryType::Mining, false, false, "Factory_1_1(Clone)"},
    };
    // The rows are added before start(), so the economy comes up with these factories already in
    // its tables.
    for (const auto& c : cases) addFactory(c.factoryID, c.type, {}, c.mapRow);
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factoryID);
        game::FactoryView* view = views().CreateView(&factory(c.factoryID), c.factoryID, false, false, {});
        ASSERT_NE(view, nullptr);
        // Compares both ways: an MC factory has to give the derived class, and the other two must
        // not.
        EXPECT_EQ(dynamic_cast<game::FactoryMCView*>(view) != nullptr, c.mc);
        EXPECT_EQ(view->ItemGO()->name(), c.objectName);
        EXPECT_EQ(viewOf(c.factoryID), view);
        EXPECT_EQ(view->State(), game::ItemState::InUse);
        EXPECT_EQ(view->GetFactoryInfo(), &factory(c.factoryID));
    }
}

// A request for the factory on screen (a FactoryChange without a switch) builds and binds nothing.
TEST_F(FactoryViewMgrTest, ShowingTheFactoryOnScreenAgainDoesNothing) {
    start();
    game::FactoryView* first = current();
    ASSERT_NE(first, nullptr);
    // Null here means that there was nothing to build, not that building failed, so callers must
    // not take it for an error.
    EXPECT_EQ(views().CreateView(&factory(1), 1, false, false, {}), nullptr);
    game::Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(current(), first);
    EXPECT_EQ(views().factoryViewDic.size(), 1u);
    // The dictionary holds one entry per id and could hide a second clone, so the scene itself is
    // counted too.
    EXPECT_EQ(countNamed("Factory_1(Clone)"), 1);
}

// Start-up runs Init twice: still one view, one listener per message, and (kept as it is) a second hidden fog.
TEST_F(FactoryViewMgrTest, DoubleInitLeavesOneViewAndOneRegistrationPerListener) {
    start(2);
    EXPECT_EQ(views().factoryViewDic.size(), 1u);
    EXPECT_EQ(countNamed("Factory_1(Clone)"), 1);
    // The messages the manager has to listen to. A new listener in the manager needs an entry
    // here, or its registration and removal go unchecked.
    const std::vector<SendType> heard = {SendType::GoldChange,
                                         SendType::FactoryChange,
                                         SendType::FloorEarnCoin,
                                         SendType::DiamondChange,
                                         SendType::FloorUnlock,
                                         SendType::FloorUpgrade,
                                         SendType::CheckUnlockTimeChange,
                                         SendType::FactoryCoinChange,
                                         SendType::ProductInfoChange,
                                         SendType::SpeedBoostOpen,
                                         SendType::HidePortal,
                                         SendType::WorldChange,
                                         SendType::ShowPortal,
                                         SendType::NextFactory,
                                         SendType::PreFactory,
                                         SendType::ShowNewFloor,
                                         SendType::RefreshFloorView,
                                         SendType::UnlockFloorSuccess,
                                         SendType::CreateShalfProduct,
                                         SendType::UnlockAllView,
                                         SendType::ShowDrillAnim,
                                         SendType::TryCreateFloorView,
                                         SendType::LangChange,
                                         SendType::FloorPrestigeUpgrade,
                                         SendType::TryShowFlyReset,
                                         SendType::FloorInfoSoldierChange,
                                         SendType::FirstSoldierReward,
                                         SendType::EnemyFightStateChange,
                                         SendType::RefreshFloorViewIncome,
                                         SendType::ChangeFactoryEnemy,
                                         SendType::FactoryHideChange,
                                         SendType::RefreshOilProgress,
                                         SendType::RefreshOilUnlockTime,
                                         SendType::RefreshOilState,
                                         SendType::ShowOilEarn,
                                         SendType::RefreshOilEarnTime,
                                         SendType::CreateAntique,
                                         SendType::HideAntique,
                                         SendType::ShowAntique,
                                         SendType::ClearAntiqueView,
                                         SendType::ShowNewDrillAnim,
                                         SendType::MoveToReplaceComplete,
                                         SendType::RefreshAllFloorGain};
    // Exactly 1 catches both mistakes: 0 means that a listener was lost, and 2 means that the
    // second Init registered it again and one message would be handled twice.
    for (SendType t : heard) EXPECT_EQ(game::Send::Instance().ListenerCount(t), 1u) << game::SendTypeName(t);
    EXPECT_EQ(countNamed("fog(Clone)"), 2);
    // Both runs hand out the one shared material.
    EXPECT_EQ(views().earnMat, eng->assets().loadMaterial("Materials/White"));
    ASSERT_NE(views().fogGO.get(), nullptr);
    EXPECT_FALSE(views().fogGO->selfActive());

    // One ClearMsg has to undo both Init runs, leaving no handler behind for a later message to
    // call.
    views().ClearMsg();
    for (SendType t : heard) EXPECT_EQ(game::Send::Instance().ListenerCount(t), 0u) << game::SendTypeName(t);
}

// Materials handed out by name are the shared assets; a missing one is logged and yields nothing.
TEST_F(FactoryViewMgrTest, PooledMaterialsAreTheSharedAssets) {
    auto& pool = game::ObjectPool::Instance();
    auto first = pool.GetObj<engine::render::Material>("Materials", "platform_up1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, eng->assets().loadMaterial("Materials/platform_up1"));
    // The name carries the (Clone) suffix although the pointer is the shared asset, so the suffix
    // is no proof of a private copy. A change made through this pointer shows wherever the
    // material is used.
    EXPECT_EQ(first->name, "platform_up1(Clone)");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.GetObj<engine::render::Material>("Materials", "platform_up1"), first);
    EXPECT_EQ(pool.GetObj<engine::render::Material>("Materials", "nothing"), nullptr);
    EXPECT_TRUE(logs.contains("Failed Load_Asset from Materials/nothing"));
}

// The two keys differ only in where the underscore stands, Mineral_31 and Mineral3_1, and must
// remain separate entries with their own placement.
TEST_F(FactoryViewMgrTest, ProductPlacementTableReadsTheTemplateAndALaterKeyWins) {
    start();
    auto& dic = views().ShowProductDataDic;
    ASSERT_EQ(dic.size(), 2u);
    const game::ShowProductData& m = dic.at("Mineral_31");
    EXPECT_EQ(m.Pos, glm::vec3(7, 8, 9));
    EXPECT_EQ(m.Angle, glm::vec3(0, 270, 0));
    EXPECT_EQ(m.Scale, glm::vec3(3, 3, 3));
    EXPECT_EQ(dic.at("Mineral3_1").Pos, glm::vec3(4, 5, 6));
    // The copy read for the table does not stay in the scene.
    frames(1);
    // Counted after a frame has run, so a copy whose removal waits for the frame step is gone too.
    EXPECT_EQ(countNamed("ProductPos(Clone)"), 0);
}

// Next and previous switch views; the old view is put away and kept, the id becomes current, and the switch
// lock is released every time.
TEST_F(FactoryViewMgrTest, SwitchingFactoriesKeepsViewsAndAlwaysReleasesTheLock) {
    start();
    game::FactoryView* one = current();
    game::Send::SendMsg(SendType::NextFactory);
    game::FactoryView* two = current();
    ASSERT_NE(two, one);
    EXPECT_EQ(mgr().CurFactoryID(), 2);
    EXPECT_EQ(two->GetFactoryInfo(), &factory(2));
    EXPECT_EQ(one->State(), game::ItemState::None);
    EXPECT_FALSE(one->ItemGO()->selfActive());
    EXPECT_TRUE(two->ItemGO()->selfActive());

    // Starts on factory 2, so even steps go back to 1 and odd steps forward to 2. The last step,
    // 19, ends on 2. A lock left set by one switch would block the next and fail the id check.
    for (int i = 0; i < 20; ++i) {
        game::Send::SendMsg(i % 2 == 0 ? SendType::PreFactory : SendType::NextFactory);
        EXPECT_FALSE(views().inChange) << "switch " << i;
        EXPECT_EQ(mgr().CurFactoryID(), i % 2 == 0 ? 1 : 2);
        EXPECT_EQ(current(), i % 2 == 0 ? one : two);
    }
    // After 21 switches there is still one view per factory, because each return finds the kept
    // one.
    EXPECT_EQ(views().factoryViewDic.size(), 2u);

    // No neighbour: nothing changes.
    game::Send::SendMsg(SendType::NextFactory);
    game::Send::SendMsg(SendType::NextFactory);
    // Factory 2 is the last of its world. Factory 3 is reached by a world change and not by
    // NextFactory, so both requests leave the view on screen.
    EXPECT_EQ(mgr().CurFactoryID(), 2);
    EXPECT_EQ(current(), two);
    EXPECT_TRUE(two->ItemGO()->selfActive());
}

// Sets inChange by hand to stand for a switch in progress. The request is refused before any work:
// the id stays 1, the old view stays visible and no view is built for factory 2.
TEST_F(FactoryViewMgrTest, SwitchWhileAnotherIsRunningIsIgnored) {
    start();
    game::FactoryView* one = current();
    views().inChange = true;
    game::Send::SendMsg(SendType::NextFactory);
    EXPECT_EQ(mgr().CurFactoryID(), 1);
    EXPECT_EQ(current(), one);
    EXPECT_TRUE(one->ItemGO()->selfActive());
    EXPECT_EQ(views().factoryViewDic.size(), 1u);
}

// Entering: camera hidden and the portal shown before FactoryChange goes out, the window opened after it.
// Leaving by a switch button only leaves the portal.
TEST_F(FactoryViewMgrTest, PortalEnterAndLeaveOrder) {
    start();
    BusLog log;
    // A snapshot taken while FactoryChange is being delivered. Checks made after SendMsg returns
    // would see only the final state and could not prove the order.
    struct Seen {
        bool camera, portal, window;
    };
    std::vector<Seen> atChange;
    // The portal needs its null check because nothing has been taken into the dictionary before
    // the first ShowPortal.
    log.onMessage = [&](SendType t) {
        if (t == SendType::FactoryChange)
            atChange.push_back({camRoot->selfActive(), portal() && portal()->selfActive(),
                                game::WindowMgr::Instance().IsOpen("NewWorldWindow")});
    };
    log.listen({SendType::FactoryChange});

    game::Send::SendMsg(SendType::ShowPortal);
    EXPECT_TRUE(mgr().InPortal);
    ASSERT_EQ(atChange.size(), 1u);
    EXPECT_FALSE(atChange[0].camera);
    EXPECT_TRUE(atChange[0].portal);
    EXPECT_FALSE(atChange[0].window);
    EXPECT_TRUE(game::WindowMgr::Instance().IsOpen("NewWorldWindow"));
    // The portal does not replace the factory view: factory 1 stays current behind it, which is
    // why leaving needs no rebuild.
    EXPECT_EQ(current(), viewOf(1));

    game::Send::SendMsg(SendType::NextFactory);
    EXPECT_FALSE(mgr().InPortal);
    // The button is used up by leaving the portal, so the id stays 1 although factory 2 is a valid
    // neighbour.
    EXPECT_EQ(mgr().CurFactoryID(), 1);
    ASSERT_EQ(atChange.size(), 2u);
    EXPECT_TRUE(atChange[1].camera);
    EXPECT_FALSE(atChange[1].portal);
    // The window is still open at this moment and closes only after the message, so listeners to
    // FactoryChange must not take an open window to mean that the player is still in the portal.
    EXPECT_TRUE(atChange[1].window);
    EXPECT_FALSE(game::WindowMgr::Instance().IsOpen("NewWorldWindow"));
    EXPECT_FALSE(views().inChange);

    // HidePortal outside the portal changes nothing; inside, it leaves the same way.
    game::Send::SendMsg(SendType::HidePortal);
    EXPECT_EQ(atChange.size(), 2u);
    game::Send::SendMsg(SendType::ShowPortal);
    game::Send::SendMsg(SendType::HidePortal);
    EXPECT_FALSE(mgr().InPortal);
    EXPECT_TRUE(camRoot->selfActive());
    EXPECT_FALSE(portal()->selfActive());
    // Four messages: ShowPortal, NextFactory, ShowPortal and the HidePortal sent inside. The
    // HidePortal sent outside adds none.
    EXPECT_EQ(log.count(SendType::FactoryChange), 4);
    // The portal object is taken once and reused.
    EXPECT_EQ(countNamed("Transitions(Clone)"), 1);
}

// A world change puts every view away and keeps it; the FactoryChange that follows shows the new world's first
// factory.
TEST_F(FactoryViewMgrTest, WorldChangeThenFactoryChangeShowsTheNewWorld) {
    start();
    // Visits factory 2 first, so the world change has two views to put away, one already hidden
    // and one on screen.
    game::Send::SendMsg(SendType::NextFactory);
    game::FactoryView* one = viewOf(1);
    game::FactoryView* two = viewOf(2);
    game::Send::SendMsg(SendType::ShowPortal);

    // This one call sends the messages itself, and the new view is in place when it returns.
    mgr().EnterNextWorld();
    EXPECT_EQ(mgr().CurFactoryID(), 3);
    game::FactoryView* three = viewOf(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(current(), three);
    EXPECT_EQ(three->State(), game::ItemState::InUse);
    EXPECT_EQ(three->GetFactoryInfo(), &factory(3));
    for (game::FactoryView* old : {one, two}) {
        EXPECT_EQ(old->State(), game::ItemState::None);
        EXPECT_FALSE(old->ItemGO()->selfActive());
    }
    // Factories 1, 2 and 3: the views of the old world are kept and not destroyed.
    EXPECT_EQ(views().factoryViewDic.size(), 3u);
    EXPECT_FALSE(portal()->selfActive());
}

// Gain pop-ups only over a floor on screen of the factory shown; a payload without its values is refused.
TEST_F(FactoryViewMgrTest, FloorEarnCoinNeedsTheFloorOnScreen) {
    start();
    game::FloorView* floorView = current()->GetFloorViewWithID(1);
    ASSERT_NE(floorView, nullptr);
    ASSERT_NE(floorView->Root, nullptr);
    struct Case {
        const char* what;
        int floorID;
        bool rootShown;
        size_t popUps;
    };
    // Only the first case gives a pop-up. Floor 11 belongs to factory 2, and floor 5 belongs to
    // the factory shown but has not been built, so it has no view.
    const std::vector<Case> cases = {
        {"on screen", 1, true, 1},
        {"scrolled away", 1, false, 0},
        {"floor of another factory", 11, true, 0},
        {"floor without a view", 5, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        floorView->Root->setActive(c.rootShown);
        // Measured anew for each case: no frame runs inside the loop, so the pop-up of the first
        // case is still in the list during the later ones.
        const size_t before = floorView->earnProxyList.size();
        views().FloorEarnCoin(c.floorID, 25.0);
        EXPECT_EQ(floorView->earnProxyList.size() - before, c.popUps);
    }
    // Eight frames of 0.25 s make 2 s, twice the lifetime, so the list is empty before the bus is
    // tried.
    frames(8, 0.25);  // pop-ups live one second
    floorView->Root->setActive(true);
    ASSERT_TRUE(floorView->earnProxyList.empty());
    // Cleared so that the count of 1 below belongs to the bare message alone.
    logs.clear();
    game::Send::SendMsg(SendType::FloorEarnCoin);
    EXPECT_TRUE(floorView->earnProxyList.empty());
    EXPECT_EQ(logs.count("error FloorEarnCoin arg 0"), 1);
    game::Send::SendMsg(SendType::FloorEarnCoin, game::MakeArgs(1, 25.0));
    EXPECT_EQ(floorView->earnProxyList.size(), 1u);
}

// A guardian change reaches the factory's kept view even while another factory is shown; whichever view shows
// the floor next shows its guardian.
TEST_F(FactoryViewMgrTest, GuardianChangeFollowsTheFloorsOwnFactoryView) {
    start();
    // Factory 2 needs a built floor, or its view would have no floor view to carry the guardian of
    // floor 11.
    build(2, 1);
    // Going there and back creates the view of factory 2 and then puts it away, which is the kept
    // state this test needs.
    game::Send::SendMsg(SendType::NextFactory);
    game::Send::SendMsg(SendType::PreFactory);
    ASSERT_EQ(current(), viewOf(1));
    game::FactoryView* kept = viewOf(2);
    ASSERT_NE(kept, nullptr);

    game::SoldierInfo onShown, onKept;
    floor(1).AddSoldier(&onShown);
    floor(11).AddSoldier(&onKept);
    // Passes a missing floor view on as null, so the assertion reports it instead of the test
    // crashing.
    auto post = [](game::FloorView* v) { return v ? v->btnClickProxy : nullptr; };
    ASSERT_NE(post(current()->GetFloorViewWithID(1)), nullptr);
    EXPECT_EQ(post(current()->GetFloorViewWithID(1))->ShownSoldier(), &onShown);
    // The kept view shows nothing while it is away...
    EXPECT_EQ(kept->GetFloorViewWithID(11), nullptr);
    // Floor views that are put away cannot be found by floor id, so they are reached through
    // floorViewList, where they wait for reuse.
    for (game::FloorView* v : kept->floorViewList) EXPECT_EQ(post(v)->ShownSoldier(), nullptr);
    // ... and the new guardian once it is back.
    game::Send::SendMsg(SendType::NextFactory);
    ASSERT_NE(kept->GetFloorViewWithID(11), nullptr);
    // The guardian was added while the view was away, so it can appear only if showing the floor
    // again reads it from the floor's own data.
    EXPECT_EQ(post(kept->GetFloorViewWithID(11))->ShownSoldier(), &onKept);
    // The first factory's floor took its guardian off screen.
    EXPECT_EQ(post(viewOf(1)->floorViewList.front())->ShownSoldier(), nullptr);
}

// Messages that reach the view when nothing is shown change nothing and do not fail.
TEST_F(FactoryViewMgrTest, MessagesWithoutAViewAreHarmless) {
    // Only the economy is started, so no factory view exists. The calls made directly on the
    // manager below reach its handlers without depending on a registered listener.
    startEconomy();
    for (SendType t : {SendType::GoldChange, SendType::FloorUpgrade, SendType::UnlockAllView,
                       SendType::TryCreateFloorView, SendType::CreateAntique, SendType::ShowNewDrillAnim,
                       SendType::EnemyFightStateChange, SendType::RefreshAllFloorGain})
        game::Send::SendMsg(t);
    views().MoveComplete(1, "1", nullptr);
    views().FloorEarnCoin(1, 10.0);
    views().HideSoild();
    EXPECT_EQ(views().GetDrillTR(), nullptr);
    // Both lookups answer with null when there is no view, so their callers have to check the
    // result.
    EXPECT_EQ(views().GetFactoryViewFromID(1), nullptr);
    EXPECT_TRUE(logs.contains("factory ID is null!"));
    EXPECT_TRUE(logs.contains("current Factory View is null!"));
}

}  // namespace
