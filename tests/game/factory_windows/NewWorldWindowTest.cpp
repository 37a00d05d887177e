#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/factory_windows/NewWorldWindow.h"
#include "tests/game/scene/FactoryViewTestSupport.h"

namespace {

using game::NewWorldWindow;
using game::SendType;
using game::WindowMgr;
using scene_test::BusLog;

// The factory scene on hand-made tables: world 100 = factories 1-3, world 101 = factories 4-5. The window comes
// from its shipped template.
class NewWorldWindowTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        for (const char* file : {"ui/Win_NewWorldWindow.json", "ui/Prefab/WindowMask.json", "Sound/Click.wav"})
            useShipped(file);
        addWorld(100, 1, 3);
        addWorld(101, 4, 5);
        for (int k = 1; k <= 5; ++k) addFactory(k);
        addProducts();
        writeTemplate("Prefab/Floor/Floor_1", scene_test::floorTemplate("Floor_1"));
        startEconomy();
        startViews();
    }
    void useShipped(const std::string& relPath) {
        std::ifstream in(std::string(STRATA_ASSETS_DIR) + "/" + relPath, std::ios::binary);
        write(relPath, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // The camera goes into the portal, which opens the window.
    NewWorldWindow* enterPortal() {
        game::Send::SendMsg(SendType::ShowPortal);
        return NewWorldWindow::Instance();
    }
    int clicks() const {
        int n = 0;
        for (auto& p : eng->audio().plays()) n += p.clip == "Click";
        return n;
    }
    // Which points are shown, and of those which are ticked: "+" ticked, "-" not, in order.
    static std::string points(const NewWorldWindow& w) {
        std::string out;
        for (const auto& p : w.pointList)
            if (p.ItemGO()->selfActive()) out += p.imgYes->object()->selfActive() ? "+" : "-";
        return out;
    }
    static bool coverShown(const NewWorldWindow& w) { return w.imgUnActive->object()->selfActive(); }
};

TEST_F(NewWorldWindowTest, ThePortalOpensTheWindowWithOnePointPerFactory) {
    build(2, 10);
    NewWorldWindow* win = enterPortal();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("NewWorldWindow"));
    EXPECT_TRUE(win->object()->selfActive());
    EXPECT_EQ(points(*win), "-+-");
    EXPECT_EQ(win->txtDesc->text, "COMPLETE 3 MINES\nTO ENTER\nNEW MINE!");
    EXPECT_TRUE(coverShown(*win));
    EXPECT_FALSE(win->pointPrefab->selfActive()) << "the template point stays hidden";
}

TEST_F(NewWorldWindowTest, EnterDoesNothingSilentlyWhileAFactoryIsIncomplete) {
    build(1, 10);
    build(2, 10);
    build(3, 9);
    NewWorldWindow* win = enterPortal();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(points(*win), "++-");
    const int before = clicks();
    win->btnEnter->click();
    EXPECT_EQ(clicks(), before);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("NewWorldWindow"));
    EXPECT_TRUE(mgr().InPortal);
    EXPECT_EQ(mgr().RefWorld->Index, 100);
}

// Building every floor while the window is open ticks the points at once; enter then leaves the portal for the
// next world: sound, window closed, portal left, the new world entered, NewWorld last.
TEST_F(NewWorldWindowTest, BuildingEverythingUnlocksEnterWhichGoesToTheNextWorld) {
    NewWorldWindow* win = enterPortal();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(coverShown(*win));
    mgr().UnlockAll();  // sends RefreshNewWorld
    EXPECT_EQ(points(*win), "+++");
    EXPECT_FALSE(coverShown(*win));

    BusLog log;
    struct Seen {
        SendType type;
        bool windowOpen, inPortal;
        int world;
    };
    std::vector<Seen> seen;
    log.onMessage = [&](SendType t) {
        seen.push_back({t, WindowMgr::Instance().IsOpen("NewWorldWindow"), mgr().InPortal, mgr().CurWorldID()});
    };
    log.listen({SendType::HidePortal, SendType::WorldChange, SendType::NewWorld});
    const int before = clicks();
    win->btnEnter->click();

    EXPECT_EQ(clicks(), before + 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, SendType::HidePortal);
    EXPECT_FALSE(seen[0].windowOpen);
    EXPECT_EQ(seen[0].world, 100);
    EXPECT_EQ(seen[1].type, SendType::WorldChange);
    EXPECT_FALSE(seen[1].inPortal);
    EXPECT_EQ(seen[1].world, 101);
    EXPECT_EQ(seen[2].type, SendType::NewWorld);
    EXPECT_EQ(mgr().RefWorld->Index, 101);
    EXPECT_EQ(mgr().CurFactoryID(), 4);
    EXPECT_FALSE(mgr().InPortal);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("NewWorldWindow"));
}

// The close button, or Escape (which presses it), leaves the portal even when the world could be entered.
TEST_F(NewWorldWindowTest, CloseLeavesThePortalWithoutChangingTheWorld) {
    for (int k = 1; k <= 3; ++k) build(k, 10);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        NewWorldWindow* win = enterPortal();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(mgr().InPortal);
        const int before = clicks();
        if (escape)
            EXPECT_TRUE(WindowMgr::Instance().CloseTopClosable());
        else
            win->btnClose->click();
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("NewWorldWindow"));
        EXPECT_FALSE(mgr().InPortal);
        EXPECT_TRUE(camRoot->selfActive());
        EXPECT_EQ(mgr().RefWorld->Index, 100);
        EXPECT_EQ(mgr().CurFactoryID(), 1);
        frames(30);  // the closing animation and the click sound's cooldown
    }
}

// The points are made on first need and reused; a world with fewer factories hides the rest. The row is
// centred on the template's place.
TEST_F(NewWorldWindowTest, PointsAreClonedOnNeedReusedAndHidden) {
    testing_support::addWorldRow(900, 1, 5);
    testing_support::addWorldRow(901, 1, 2);
    build(1, 10);
    NewWorldWindow* win = enterPortal();
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->pointList.size(), 3u);
    std::vector<engine::SceneObject*> first;
    for (auto& p : win->pointList) first.push_back(p.ItemGO());

    mgr().RefWorld = game::RefWorld::GetRef(900);
    win->RefreshPoint();
    ASSERT_EQ(win->pointList.size(), 5u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(win->pointList[i].ItemGO(), first[i]);
    EXPECT_EQ(points(*win), "+----");
    EXPECT_EQ(win->pointPrefab->parent()->childCount(), 6u) << "the template and five points";
    auto x = [&](size_t i) { return win->pointList[i].ItemGO()->get<engine::ui::RectTransform>()->anchoredPosition.x; };
    EXPECT_FLOAT_EQ(x(0), -2 * NewWorldWindow::kPointStep);
    EXPECT_FLOAT_EQ(x(2), 0.0f);
    EXPECT_EQ(win->txtDesc->text, "COMPLETE 5 MINES\nTO ENTER\nNEW MINE!");

    mgr().RefWorld = game::RefWorld::GetRef(901);
    win->RefreshPoint();
    EXPECT_EQ(win->pointList.size(), 5u);
    EXPECT_EQ(points(*win), "+-");
    for (size_t i = 2; i < 5; ++i) EXPECT_FALSE(win->pointList[i].ItemGO()->selfActive());
    EXPECT_FLOAT_EQ(x(0), -0.5f * NewWorldWindow::kPointStep);
    mgr().RefWorld = game::RefWorld::GetRef(100);
}

// The window only listens while open; every opening recomputes the ticks.
TEST_F(NewWorldWindowTest, TicksAreRecomputedOnEveryOpening) {
    NewWorldWindow* win = enterPortal();
    ASSERT_NE(win, nullptr);
    win->btnClose->click();
    frames(30);
    mgr().UnlockAll();
    EXPECT_EQ(points(*win), "---") << "closed: RefreshNewWorld is not heard";
    enterPortal();
    EXPECT_EQ(points(*win), "+++");
    EXPECT_FALSE(coverShown(*win));
    EXPECT_EQ(win->btnEnter->listenerCount(), 1u);
}

}  // namespace
