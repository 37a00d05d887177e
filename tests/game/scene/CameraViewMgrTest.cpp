#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/ObjectPool.h"
#include "game/economy/EconomyEnums.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/scene/FactoryUI.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/economy/FactoryTestSupport.h"

using namespace game;
using econ_test::BusLog;

namespace {

constexpr double kDt = 1.0 / 32.0;  // exact in binary
constexpr float kEps = 1e-4f;
// At its lowest the camera puts the next floor's unlock panel at 40% of the screen's height: 0.1 of the
// 2 x 1.91 x tan(28 degrees) = 2.031 units the screen spans at the panels' depth below the middle.
constexpr float kAbovePanel = 0.2031128f;

// Steps the camera in the frame phase, as the start-up component does while the game runs.
class CameraStepper : public engine::Component {
    STRATA_COMPONENT(CameraStepper)
public:
    void onFrame(float) override { CameraViewMgr::Instance().Update(); }
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The factory economy of the test tables (factories of ten floors, grind rate = position; every floor of the
// second factory waits half an hour for its building permit) on a 1080 x 1920 screen, with a scene root like the
// shipped one filed in the pool as a free object.
class CameraViewMgrTest : public econ_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        standardTables({}, std::vector<float>(10, 30.0f));
        start();
        ObjectPool::Instance().Init();
        setScreen(1080, 1920);
        fileRoot();
        scene().createObject("Stepper")->add<CameraStepper>();
    }

    void setScreen(int w, int h) {
        eng->device().screenWidth = w;
        eng->device().screenHeight = h;
    }

    // "MainRoot" with its camera and light, free in the pool.
    void fileRoot() {
        auto* root = scene().createObject("MainRoot(Clone)");
        scene().createObject("Main Camera", root)->add<engine::render::Camera>();
        scene().createObject("Directional Light", root)->add<engine::render::Light>();
        ObjectPool::Instance().Recycle(root, true);
    }

    // Start-up with `unlocked` floors of the current factory built.
    void init(int unlocked = 0) {
        unlock(unlocked);
        cam().Init();
        ASSERT_NE(cam().CameraTR, nullptr);
        ASSERT_NE(cam().m_camera, nullptr);
    }
    void unlock(int count) {
        for (int id = 1; id <= count; ++id) floor(id).State = FloorState::Unlock;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) eng->frame(kDt);
    }
    void stepSeconds(double s) { step(static_cast<int>(std::lround(s / kDt))); }

    // A held drag from the screen centre by (dx, dy) pixels (bottom-left origin: +dy is up), released after.
    void drag(float dx, float dy) {
        const glm::vec2 from{540.0f, 960.0f};
        eng->input().pushPress(from);
        step();
        eng->input().pushMove(from + glm::vec2(dx, dy));
        step();
        eng->input().pushRelease(from + glm::vec2(dx, dy));
        step();
    }

    CameraViewMgr& cam() { return CameraViewMgr::Instance(); }
    glm::vec3 cameraPos() { return cam().CameraTR->position(); }
};

TEST_F(CameraViewMgrTest, SmoothDampIsACriticallyDampedApproachThatNeverOvershoots) {
    // One step as long as the smooth time: omega 10, x 2, decay 1 / 6.8.
    glm::vec3 v(0.0f);
    glm::vec3 p = SmoothDamp(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), v, 0.2f, 0.2f);
    EXPECT_NEAR(p.x, 1.0f - 3.0f / 6.8f, 1e-5f);
    EXPECT_NEAR(v.x, 20.0f / 6.8f, 1e-5f);

    // A zero step changes nothing.
    glm::vec3 v0(0.5f, 0.0f, 0.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(2.0f), glm::vec3(0.0f), v0, 0.2f, 0.0f), glm::vec3(2.0f));
    EXPECT_EQ(v0, glm::vec3(0.5f, 0.0f, 0.0f));

    // Frame by frame the approach is monotone, stays short of the target and arrives in about a second.
    glm::vec3 vel(0.0f);
    glm::vec3 pos(0.0f, 8.38f, -13.05f);
    const glm::vec3 target(0.0f, 6.0f, -13.05f);
    float last = pos.y;
    for (int i = 0; i < 60; ++i) {
        pos = SmoothDamp(pos, target, vel, 0.2f, 1.0f / 60.0f);
        ASSERT_LE(pos.y, last) << "frame " << i;
        ASSERT_GE(pos.y, target.y) << "frame " << i;
        last = pos.y;
    }
    EXPECT_NEAR(pos.y, target.y, 0.01f);
    EXPECT_EQ(pos.z, target.z);
}

TEST_F(CameraViewMgrTest, InitPlacesTheCameraAndSetsTheFieldOfViewByAspect) {
    struct Case {
        int w, h;
        float fov;
    };
    const Case cases[] = {
        {800, 1000, 55.0f},                       // 0.8
        {701, 1000, 55.0f},                       // just wide enough
        {700, 1000, 56.0f},                       // 0.7 is not wider than 0.7
        {1080, 1920, 56.0f},                      // 0.5625, the phone
        {501, 1000, 56.0f},  {500, 1000, 65.0f},  // 0.5
        {900, 2000, 65.0f},                       // 0.45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        setScreen(c.w, c.h);
        init();
        EXPECT_EQ(cam().m_camera->fieldOfView, c.fov);
        expectNear(cameraPos(), glm::vec3(-0.112f, 8.38f, -13.05f));
        // With nothing built the camera then glides down to the first floor's unlock panel, to where the
        // new-floor shortcut would take it.
        EXPECT_EQ(cam().targetPos, glm::vec3(0.17f, cam().miniPosY, -13.05f));
        EXPECT_NEAR(cam().miniPosY, cam().PanelViewHeight(7.28f), kEps);
        ObjectPool::Instance().Recycle(cam().mainRoot.get(), true);
    }
}

TEST_F(CameraViewMgrTest, LowestHeightFollowsTheUnlockedFloorsOnEachOfItsMessages) {
    struct Case {
        int unlocked;
        float nextPanel;
    };
    // Above the next floor's panel: 7.28 - 0.447 x n over the top five slots, then 0.385 lower for the panels
    // that hang below the fifth floor, down to the tenth floor's panel.
    const Case cases[] = {{0, 7.28f}, {1, 6.833f}, {4, 5.492f}, {5, 4.66f}, {8, 3.319f}, {9, 2.872f}, {10, 2.872f}};
    init();
    for (SendType message : {SendType::FloorUnlock, SendType::UnlockAllView, SendType::FactoryChange}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(engine::enumName(message)) + " with " + std::to_string(c.unlocked));
            for (int id = 1; id <= 10; ++id) floor(id).State = id <= c.unlocked ? FloorState::Unlock : FloorState::Lock;
            Send::SendMsg(message, message == SendType::FloorUnlock ? MakeArgs(1) : NoArgs());
            EXPECT_NEAR(cam().miniPosY, c.nextPanel + kAbovePanel, kEps);
        }
    }
    // Start-up computes it too.
    ObjectPool::Instance().Recycle(cam().mainRoot.get(), true);
    for (int id = 1; id <= 10; ++id) floor(id).State = id <= 3 ? FloorState::Unlock : FloorState::Lock;
    cam().Init();
    EXPECT_NEAR(cam().miniPosY, 5.939f + kAbovePanel, kEps);
}

// Wherever the stack ends, on every screen shape, the new-floor shortcut (and the lowest drag) puts the next
// floor's unlock panel in the band the heads-up display leaves free: above the collect button, whose top is at a
// quarter of the screen, and below the new-floor button at half.
TEST_F(CameraViewMgrTest, TheShortcutPutsTheNextPanelClearOfTheHeadsUpDisplay) {
    const glm::ivec2 screens[] = {{1080, 1920}, {800, 1000}, {900, 2000}};
    for (glm::ivec2 screen : screens) {
        setScreen(screen.x, screen.y);
        for (int built = 0; built < 10; ++built) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " with " + std::to_string(built) +
                         " floors");
            init(built);
            Send::SendMsg(SendType::CameraToLastLockFloor);
            stepSeconds(2.0);
            ASSERT_NEAR(cam().targetPos.y, cam().miniPosY, kEps);
            // The panel's middle and its top and bottom edges (130 canvas units at 0.002).
            const glm::vec3 panel(FactoryUI::kPanelX, FactoryUI::PanelY(built + 1), FactoryUI::kPanelZ);
            for (float dy : {-0.13f, 0.0f, 0.13f}) {
                const glm::vec3 at = cam().m_camera->worldToScreen(panel + glm::vec3(0.0f, dy, 0.0f));
                const float y = at.y / static_cast<float>(screen.y);
                EXPECT_GT(y, 0.27f) << "edge " << dy;
                EXPECT_LT(y, 0.49f) << "edge " << dy;
                EXPECT_GT(at.x, 0.0f);
                EXPECT_LT(at.x, static_cast<float>(screen.x));
            }
            ObjectPool::Instance().Recycle(cam().mainRoot.get(), true);
            for (int id = 1; id <= 10; ++id) floor(id).State = FloorState::Lock;
        }
    }
}

// A mine whose floors each need a building permit, built floor by floor without a drag: wherever the camera comes
// to rest (the new mine's first view, then after each floor is built, the ground floor by a skip of its wait) the
// whole next panel, the permit's wait with its two skips included, lies in the band the heads-up display leaves
// free and on the screen, and the new-floor shortcut keeps it there.
TEST_F(CameraViewMgrTest, EveryPanelOfAMineOfPermitsComesToRestClearOfTheHeadsUpDisplay) {
    const glm::ivec2 screens[] = {{1080, 1920}, {900, 2000}};
    for (glm::ivec2 screen : screens) {
        setScreen(screen.x, screen.y);
        init(10);
        wallet().SetGold(1e40);
        wallet().SetDiamond(1e6);
        mgr().SetCurFactoryID(2);
        for (int built = 0; built < 10; ++built) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " with " + std::to_string(built) +
                         " floors");
            stepSeconds(2.0);
            ASSERT_NEAR(cam().targetPos.y, cam().miniPosY, kEps);
            for (bool shortcut : {false, true}) {
                if (shortcut) {
                    Send::SendMsg(SendType::CameraToLastLockFloor);
                    stepSeconds(2.0);
                }
                // The panel's corners: 420 x 130 canvas units at 0.002.
                const glm::vec3 panel(FactoryUI::kPanelX, FactoryUI::PanelY(built + 1), FactoryUI::kPanelZ);
                for (glm::vec2 corner : {glm::vec2(-0.42f, -0.13f), glm::vec2(0.42f, -0.13f), glm::vec2(-0.42f, 0.13f),
                                         glm::vec2(0.42f, 0.13f)}) {
                    const glm::vec3 at = cam().m_camera->worldToScreen(panel + glm::vec3(corner, 0.0f));
                    const float y = at.y / static_cast<float>(screen.y);
                    EXPECT_GT(y, 0.27f) << "shortcut " << shortcut << " corner " << corner.x << "," << corner.y;
                    EXPECT_LT(y, 0.49f) << "shortcut " << shortcut << " corner " << corner.x << "," << corner.y;
                    EXPECT_GT(at.x, 0.0f) << "shortcut " << shortcut << " corner " << corner.x << "," << corner.y;
                    EXPECT_LT(at.x, static_cast<float>(screen.x))
                        << "shortcut " << shortcut << " corner " << corner.x << "," << corner.y;
                }
            }
            // The permit, its wait skipped (by an ad and by diamonds in turn), then the build.
            FloorInfo& next = floor(11 + built);
            ASSERT_FALSE(next.TryUnlock(false, false));
            ASSERT_EQ(next.State, FloorState::WaitCutDown);
            ASSERT_TRUE(next.TrySkipUnlockTime(built % 2 == 0 ? UnLockType::Diamond : UnLockType::AD));
            if (next.State != FloorState::Unlock) {
                ASSERT_TRUE(next.TryUnlock(false, false));
            }
            ASSERT_EQ(next.State, FloorState::Unlock);
        }
        ObjectPool::Instance().Recycle(cam().mainRoot.get(), true);
        mgr().SetCurFactoryID(1);
        for (int id = 11; id <= 20; ++id) {
            floor(id).State = FloorState::Lock;
            floor(id).SetLevel(0);
            floor(id).SetUnlockTime(0);
        }
    }
}

TEST_F(CameraViewMgrTest, DragMovesTheTargetAgainstThePointerWithinTheRange) {
    // Four floors: the lowest height is 5.492 + 0.203 = 5.695.
    struct Case {
        const char* name;
        float dx, dy;  // pixels on 1080 x 1920, +y up
        glm::vec2 target;
    };
    const Case cases[] = {
        {"up a third of the screen lowers the camera a unit", 0.0f, 640.0f, {-0.112f, 7.38f}},
        {"down a third raises it, up to the top of the stack", 0.0f, -640.0f, {-0.112f, 8.9f}},
        {"up the whole screen stops at the lowest height", 0.0f, 1920.0f, {-0.112f, 5.492f + kAbovePanel}},
        {"right a quarter moves it half a unit left", 270.0f, 0.0f, {-0.612f, 8.38f}},
        {"right half the screen stops at the left end", 540.0f, 0.0f, {-0.65f, 8.38f}},
        {"left the whole screen stops at the right end", -1080.0f, 0.0f, {1.6f, 8.38f}},
        {"both axes at once", -270.0f, 320.0f, {0.388f, 7.88f}},
    };
    init(4);
    ASSERT_NEAR(cam().miniPosY, 5.492f + kAbovePanel, kEps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam().targetPos = cam().camreaSpawnPos;
        const glm::vec2 from{540.0f, 960.0f};
        eng->input().pushPress(from);
        step();
        // The press frame has no delta yet.
        EXPECT_EQ(cam().targetPos, cam().camreaSpawnPos);
        eng->input().pushMove(from + glm::vec2(c.dx, c.dy));
        step();
        expectNear(cam().targetPos, glm::vec3(c.target, -13.05f));
        eng->input().pushRelease(from + glm::vec2(c.dx, c.dy));
        step();
    }

    // A new drag goes on from where the last one left the target.
    cam().targetPos = cam().camreaSpawnPos;
    drag(0.0f, 640.0f);
    drag(0.0f, 640.0f);
    expectNear(cam().targetPos, glm::vec3(-0.112f, 6.38f, -13.05f));
}

TEST_F(CameraViewMgrTest, CameraGlidesToTheTargetInsteadOfJumping) {
    init(5);
    const glm::vec3 start = cameraPos();
    eng->input().pushPress({540.0f, 960.0f});
    step();
    eng->input().pushMove({540.0f, 1600.0f});  // one unit down
    step();
    const float after = cameraPos().y;
    EXPECT_LT(after, start.y);
    EXPECT_GT(after, cam().targetPos.y + 0.5f) << "one frame covers only part of the way";
    eng->input().pushRelease({540.0f, 1600.0f});
    stepSeconds(2.0);
    expectNear(cameraPos(), cam().targetPos, 1e-3f);
    EXPECT_EQ(cameraPos().z, -13.05f);
}

TEST_F(CameraViewMgrTest, DragIsIgnoredWhileWindowsOrAScriptedMoveHoldTheCamera) {
    struct Case {
        const char* name;
        std::function<void()> hold;
        bool moves;
    };
    const Case cases[] = {
        {"two windows leave the drag on",
         [] {
             for (const char* w : {"MainWindow", "TopDataWindow"}) WindowMgr::Instance().openNow.push_back(w);
         },
         true},
        {"a third window stops it",
         [] {
             for (const char* w : {"MainWindow", "TopDataWindow", "RateWindow"})
                 WindowMgr::Instance().openNow.push_back(w);
         },
         false},
        {"a window that is not built yet is only a record",
         [] {
             for (const char* w : {"MainWindow", "TopDataWindow"}) WindowMgr::Instance().openNow.push_back(w);
             WindowMgr::Instance().OpenWindow("UnbuiltWindow");
         },
         true},
        {"the camera component switched off", [] { CameraViewMgr::Instance().m_camera->setEnabled(false); }, false},
        {"the debug lock", [] { Send::SendMsg(SendType::CheatCamera); }, false},
        {"a move to the oil wells", [] { Send::SendMsg(SendType::MoveToOilView); }, false},
        {"a move to a replaced floor",
         [] {
             Send::SendMsg(SendType::MoveCameraToReplace, MakeArgs(FactoryMgr::Instance().GetFloorInfoFromID(1, 2)));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        init(5);
        c.hold();
        const glm::vec3 before = cam().targetPos;
        eng->input().pushPress({540.0f, 960.0f});
        step();
        eng->input().pushMove({540.0f, 1600.0f});
        step(3);
        EXPECT_EQ(cam().targetPos != before, c.moves);
        eng->input().pushRelease({540.0f, 1600.0f});
        step();
        // Undo the hold for the next case.
        stepSeconds(1.5);
        WindowMgr::Instance().openNow.clear();
        cam().m_camera->setEnabled(true);
        cam().isCheat = false;
        ObjectPool::Instance().Recycle(cam().mainRoot.get(), true);
    }
}

TEST_F(CameraViewMgrTest, FingerHeldThroughAScriptedMoveDoesNotThrowTheCameraBack) {
    init(5);
    eng->input().pushPress({540.0f, 960.0f});
    step();
    eng->input().pushMove({540.0f, 1280.0f});
    step();
    Send::SendMsg(SendType::MoveToOilView);
    eng->input().pushMove({540.0f, 1600.0f});
    stepSeconds(1.0);  // the move ends while the finger is still down
    ASSERT_FALSE(cam().isTipOil);
    expectNear(cam().targetPos, cam().oilViewPos);
    expectNear(cameraPos(), cam().oilViewPos, 1e-3f);

    // Only a fresh press drags again, from the oil view.
    eng->input().pushRelease({540.0f, 1600.0f});
    step();
    drag(0.0f, 640.0f);
    expectNear(cam().targetPos, cam().oilViewPos - glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(CameraViewMgrTest, ScriptedMovesFlyInHalfASecondAndReportAtTheirEnds) {
    init(5);
    BusLog bus;
    bus.listen({SendType::ShowNewDrillAnim, SendType::MoveToReplaceComplete});

    // The oil wells.
    Send::SendMsg(SendType::MoveToOilView);
    EXPECT_TRUE(cam().isTipOil);
    EXPECT_EQ(cam().targetPos, cam().oilViewPos);
    stepSeconds(0.25);
    EXPECT_TRUE(cam().isTipOil);
    EXPECT_GT(cameraPos().x, cam().camreaSpawnPos.x);
    EXPECT_LT(cameraPos().x, cam().oilViewPos.x);
    stepSeconds(0.35);
    EXPECT_FALSE(cam().isTipOil);
    expectNear(cameraPos(), cam().oilViewPos);

    // The drill rig: in front of it, then the new model.
    auto* rig = scene().createObject("Drill");
    rig->transform().setPosition({0.3f, 5.9f, -8.0f});
    cam().MoveToDrill(&rig->transform());
    EXPECT_TRUE(cam().isTipNew);
    expectNear(cam().targetPos, glm::vec3(0.3f, 5.9f, -13.05f));
    stepSeconds(0.25);
    EXPECT_TRUE(cam().isTipNew);
    EXPECT_EQ(bus.count(SendType::ShowNewDrillAnim), 0);
    stepSeconds(0.35);
    EXPECT_FALSE(cam().isTipNew);
    expectNear(cameraPos(), glm::vec3(0.3f, 5.9f, -13.05f));
    EXPECT_EQ(bus.count(SendType::ShowNewDrillAnim), 1);
    ASSERT_TRUE(bus.last(SendType::ShowNewDrillAnim)->args.empty());

    // A replaced floor: only the height changes, and the floor hears back half a second after arrival.
    Send::SendMsg(SendType::MoveCameraToReplace, MakeArgs(&floor(3)));
    EXPECT_TRUE(cam().isTipNew);
    const glm::vec3 replaceView(0.3f, 8.3f - 0.447f * 3.0f, -13.05f);
    expectNear(cam().targetPos, replaceView);
    int frames = 0;
    while (cam().isTipNew && frames < 64) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 0.5, 2 * kDt);
    expectNear(cameraPos(), replaceView);
    EXPECT_EQ(bus.count(SendType::MoveToReplaceComplete), 0);
    stepSeconds(0.375);
    EXPECT_EQ(bus.count(SendType::MoveToReplaceComplete), 0) << "the floor waits half a second";
    stepSeconds(0.25);
    ASSERT_EQ(bus.count(SendType::MoveToReplaceComplete), 1);
    EXPECT_EQ(econ_test::argAt<FloorInfo*>(bus.last(SendType::MoveToReplaceComplete)->args, 0), &floor(3));
    stepSeconds(1.0);
    EXPECT_EQ(bus.count(SendType::MoveToReplaceComplete), 1);
}

TEST_F(CameraViewMgrTest, AMissingDrillRigIsLoggedAndNothingMoves) {
    init(5);
    BusLog bus;
    bus.listen({SendType::ShowNewDrillAnim});
    const glm::vec3 target = cam().targetPos;
    Send::SendMsg(SendType::MoveCameraToDrill);  // no factory view is shown, so there is no rig
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "DrillTR is null!"));
    EXPECT_FALSE(cam().isTipNew);
    EXPECT_EQ(cam().targetPos, target);
    stepSeconds(1.0);
    EXPECT_EQ(bus.count(SendType::ShowNewDrillAnim), 0);
}

TEST_F(CameraViewMgrTest, DirectTargetsAreReachedBySmoothing) {
    init(5);
    struct Case {
        SendType message;
        glm::vec3 target;
    };
    const Case cases[] = {
        {SendType::CameraToLastLockFloor, {0.17f, 4.66f + kAbovePanel, -13.05f}},
        // No raid has a target factory: the top of the stack, x kept.
        {SendType::CameraToFightFloor, {0.17f, 8.9f, -13.05f}},
        {SendType::CameraToEnmeyPos, {0.47f, 8.9f, -13.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::enumName(c.message));
        Send::SendMsg(c.message);
        expectNear(cam().targetPos, c.target);
        EXPECT_EQ(cam().IsNearEnmeyPos(), c.message == SendType::CameraToEnmeyPos);
        stepSeconds(2.0);
        expectNear(cameraPos(), c.target, 1e-3f);
    }
}

TEST_F(CameraViewMgrTest, FightHeightIsThatOfTheDeepestFloorUnderRaid) {
    init(5);
    FactoryInfo* factory = mgr().GetCurrentFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_FLOAT_EQ(cam().FightHeighOf(nullptr), 8.9f);
    EXPECT_FLOAT_EQ(cam().FightHeighOf(factory), 8.9f) << "no floor under raid";
    floor(2).SetFloorFightState(FloorFightState::Defense);
    floor(4).SetFloorFightState(FloorFightState::WaitOccupy);
    EXPECT_NEAR(cam().FightHeighOf(factory), 8.3f - 0.447f * 4.0f, kEps);
}

TEST_F(CameraViewMgrTest, FactoryChangeJumpsToTheDefaultViewWithoutGliding) {
    init(5);
    drag(300.0f, 900.0f);
    stepSeconds(0.5);
    ASSERT_GT(glm::length(cameraPos() - cam().defaultPos), 0.5f);
    unlock(9);
    Send::SendMsg(SendType::FactoryChange);
    expectNear(cameraPos(), cam().defaultPos, 1e-6f);  // at once, in the same call
    EXPECT_EQ(cam().targetPos, cam().defaultPos);
    EXPECT_EQ(cam().lastPos, cam().defaultPos);
    EXPECT_NEAR(cam().miniPosY, 2.872f + kAbovePanel, kEps);
    // Nothing of the old glide is left over.
    for (int i = 0; i < 8; ++i) {
        step();
        expectNear(cameraPos(), cam().defaultPos, 1e-6f);
    }
}

TEST_F(CameraViewMgrTest, NearBottomFlagIsSentOnlyWhenItChanges) {
    init(1);
    BusLog bus;
    bus.listen({SendType::CameraClosetChange});
    // At start-up the camera is 1.344 above the lowest height: two floors of room.
    step(5);
    EXPECT_TRUE(cam().IsClosest);
    EXPECT_TRUE(cam().ClosestLast());
    EXPECT_EQ(bus.count(SendType::CameraClosetChange), 1);
    ASSERT_NE(bus.last(SendType::CameraClosetChange), nullptr);
    ASSERT_TRUE(bus.last(SendType::CameraClosetChange)->args.empty());

    // Down to the lowest floor: no room.
    Send::SendMsg(SendType::CameraToLastLockFloor);
    step(5);
    EXPECT_FALSE(cam().IsClosest);
    EXPECT_EQ(bus.count(SendType::CameraClosetChange), 2);

    // A floor built while the camera rests at the lowest view: it follows down to the next panel, still at the
    // bottom.
    unlock(4);
    Send::SendMsg(SendType::FloorUnlock, MakeArgs(4));
    step(5);
    EXPECT_NEAR(cam().targetPos.y, cam().miniPosY, kEps);
    EXPECT_FALSE(cam().IsClosest);
    EXPECT_EQ(bus.count(SendType::CameraClosetChange), 2);

    // Back to the top of the stack: room below; a floor built from there leaves the camera where it is.
    Send::SendMsg(SendType::FactoryChange);
    step(5);
    EXPECT_TRUE(cam().IsClosest);
    EXPECT_EQ(bus.count(SendType::CameraClosetChange), 3);
    unlock(5);
    Send::SendMsg(SendType::FloorUnlock, MakeArgs(5));
    step(5);
    EXPECT_EQ(cam().targetPos, cam().defaultPos);
    EXPECT_EQ(bus.count(SendType::CameraClosetChange), 3);

    // The flag is kept even while the drag is held off.
    for (const char* w : {"MainWindow", "TopDataWindow", "RateWindow"}) WindowMgr::Instance().openNow.push_back(w);
    Send::SendMsg(SendType::CameraToLastLockFloor);
    step();
    EXPECT_FALSE(cam().IsClosest);
    EXPECT_EQ(bus.count(SendType::CameraClosetChange), 4);
}

TEST_F(CameraViewMgrTest, RobberViewFlagIsSentOnlyWhileTheRaidWaits) {
    init(5);
    BusLog bus;
    bus.listen({SendType::CameraPosChange});
    auto& enemy = EnemyMgr::Instance();

    struct Case {
        const char* name;
        EnemyFightState state;
        SendType message;
        bool closeAfter;
        int sentAfter;
    };
    const Case cases[] = {
        {"no raid: the robbers' view is not reported", EnemyFightState::None, SendType::CameraToEnmeyPos, false, 0},
        {"the wave waits: now it is", EnemyFightState::WaitAttack, SendType::CameraToEnmeyPos, true, 1},
        {"still there: nothing new", EnemyFightState::WaitAttack, SendType::CameraToEnmeyPos, true, 1},
        {"away from the robbers", EnemyFightState::WaitAttack, SendType::CameraToLastLockFloor, false, 2},
        {"in the fight nothing is reported", EnemyFightState::Attack, SendType::CameraToEnmeyPos, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemy.fightState = c.state;
        Send::SendMsg(c.message);
        step(3);
        EXPECT_EQ(cam().IsCloseEnemy, c.closeAfter);
        EXPECT_EQ(bus.count(SendType::CameraPosChange), c.sentAfter);
    }
    for (auto& e : bus.entries) EXPECT_TRUE(e.args.empty());
}

TEST_F(CameraViewMgrTest, FarmHidesTheSceneRootAndLightButTheDragStillCounts) {
    init(5);
    engine::SceneObject* root = cam().mainRoot.get();
    ASSERT_NE(root, nullptr);
    Send::SendMsg(SendType::ShowFarm, MakeArgs(true));
    EXPECT_FALSE(root->selfActive());
    EXPECT_FALSE(cam().m_light->enabled());
    // The factory camera keeps following drags while hidden; coming back shows where it was taken.
    const glm::vec3 before = cam().targetPos;
    drag(0.0f, 640.0f);
    expectNear(cam().targetPos, before - glm::vec3(0.0f, 1.0f, 0.0f));

    Send::SendMsg(SendType::ShowFarm, MakeArgs(false));
    EXPECT_TRUE(root->selfActive());
    EXPECT_TRUE(cam().m_light->enabled());
    cam().ShowCamera(false);
    EXPECT_FALSE(root->selfActive());
    cam().ShowCamera(true);
    EXPECT_TRUE(root->selfActive());
}

TEST_F(CameraViewMgrTest, ClearRemovesEveryListener) {
    init(5);
    cam().Clear();
    const glm::vec3 target = cam().targetPos;
    for (SendType t : {SendType::MoveToOilView, SendType::CameraToEnmeyPos, SendType::CameraToLastLockFloor,
                       SendType::FactoryChange, SendType::CheatCamera})
        Send::SendMsg(t);
    EXPECT_EQ(cam().targetPos, target);
    EXPECT_FALSE(cam().isTipOil);
    EXPECT_FALSE(cam().isCheat);
    cam().InitMsg();
    Send::SendMsg(SendType::CameraToEnmeyPos);
    EXPECT_TRUE(cam().IsNearEnmeyPos());
}

// A build whose assets have no scene root.
class CameraViewMgrNoRootTest : public testing_support::GameFixture {
protected:
    CameraViewMgrNoRootTest() : GameFixture(emptyAssets()) {}
    static std::string emptyAssets() {
        auto dir = std::filesystem::temp_directory_path() / "strata-camera-no-root";
        std::filesystem::create_directories(dir);
        return dir.string();
    }
};

TEST_F(CameraViewMgrNoRootTest, MissingRootIsLoggedAndTheCameraStaysStill) {
    ObjectPool::Instance().Init();
    auto& cam = CameraViewMgr::Instance();
    cam.Init();
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "MainRoot is null!"));
    EXPECT_EQ(cam.m_camera, nullptr);
    EXPECT_FALSE(cam.CanCtrl());
    EXPECT_NEAR(cam.miniPosY, 7.28f + kAbovePanel, kEps);

    // Frames, drags, moves and the farm switch all pass without a camera.
    eng->input().pushPress({540.0f, 960.0f});
    frames(1);
    cam.Update();
    eng->input().pushMove({540.0f, 1600.0f});
    frames(1);
    cam.Update();
    EXPECT_EQ(cam.targetPos, glm::vec3(0.17f, cam.miniPosY, cam.camreaSpawnPos.z));
    Send::SendMsg(SendType::MoveToOilView);
    frames(40);
    EXPECT_FALSE(cam.isTipOil);
    logs.clear();
    Send::SendMsg(SendType::ShowFarm, MakeArgs(true));
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "MainRoot is null!"));
}

}  // namespace
