/*
 * Drives the new-floor window in a running game and checks the product model it shows, where that
 * model falls in the draw order, what OK leads to, and how bad input is handled. The window gets
 * its floor through SetData, which takes the product's model, hangs it under ProductModleTR,
 * places it from the entry in ShowProductDataDic and keeps it in modleDic. Rows of a table mostly
 * share one game, so they settle between steps and undo or overwrite what they changed in floors,
 * managers and counters.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/factory_windows/NewFloorWindow.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/MineProxy.h"
#include "tests/game/factory_windows/ModelPassCheck.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

using namespace game;

namespace {

using factory_windows_test::BusProbe;

// Adds to the shared fixture a way to open the window on a chosen floor and a few checks on the
// model's layer and display place.
class NewFloorWindowTest : public factory_windows_test::ShippedWindowFixture {
protected:
    // Opens the window for a floor as the drill run does (open, then the data).
    NewFloorWindow* open(FloorInfo* f, int position) {
        // The window has to be opened first, since SetData is called on the instance that opening
        // brings up. A null floor is passed on as it is, which the error test relies on.
        WindowMgr::Instance().OpenWindow<NewFloorWindow>();
        NewFloorWindow* win = NewFloorWindow::Instance();
        if (win) win->SetData(f, position);
        return win;
    }
    // A single descendant on another layer fails the whole tree. The check has to go down to the
    // children because a camera's cull mask is matched against the layer of the object being
    // drawn, not that of its parent.
    static bool onLayerBelow(engine::SceneObject* o, int layer) {
        if (o->layer() != layer) return false;
        for (size_t i = 0; i < o->childCount(); ++i)
            if (!onLayerBelow(o->child(i), layer)) return false;
        return true;
    }
    // Returns a reference into the live table, so a test can change a display place before the
    // window reads it. A missing key throws from at().
    static ShowProductData& place(const std::string& key) {
        return FactoryViewMgr::Instance().ShowProductDataDic.at(key);
    }
};

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }
// The same turn as these Euler angles (angles have more than one way of writing).
bool sameTurn(const engine::Transform& t, const glm::vec3& degrees) {
    // A quaternion and its negative are the same rotation, so the dot product of equal turns is 1
    // or -1 and the sign is dropped. The margin of 1e-5 lets through a difference of about half a
    // degree.
    return std::abs(glm::dot(t.localRotation(), engine::Transform::eulerToQuat(degrees))) > 1.0f - 1e-5f;
}

TEST_F(NewFloorWindowTest, DrillRunOpensItWithTheProductSeenOnlyThroughTheWindowCamera) {
    FloorInfo* first = floor(1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->TryUnlock(true, false));
    // Stops at the first frame with the window open. After 600 frames without it the loop just
    // ends, and the assertion below reports the failure.
    for (int i = 0; i < 600 && !isOpen("NewFloorWindow"); ++i) frames(1);
    ASSERT_TRUE(isOpen("NewFloorWindow"));
    NewFloorWindow* win = NewFloorWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->floorInfo, first);
    EXPECT_EQ(win->FloorID, 1);
    frames(30);  // the opening animation

    // productGO is the child inside the pooled product, not its root: the "(Clone)" object is the
    // parent, and ProductModleTR is one step above that. Layer and proxy are therefore checked on
    // the parent, position, turn and scale on the child.
    engine::SceneObject* model = win->productGO.get();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->parent(), nullptr);
    EXPECT_EQ(model->parent()->name(), "Mineral_31(Clone)");
    EXPECT_EQ(&model->parent()->parent()->transform(), win->ProductModleTR);
    EXPECT_TRUE(model->treeActive());
    EXPECT_TRUE(onLayerBelow(model->parent(), engine::layers::Miner));
    ASSERT_NE(model->parent()->get<MineProxy>(), nullptr);
    EXPECT_FALSE(model->parent()->get<MineProxy>()->enabled()) << "the proxy would put the model back";
    const ShowProductData& p = place("Mineral_31");
    EXPECT_TRUE(near(model->transform().localPosition(), p.Pos));
    EXPECT_TRUE(sameTurn(model->transform(), p.Angle));
    EXPECT_TRUE(near(model->transform().localScale(), p.Scale));

    // The window camera draws only that layer, into the model view's rect; the factory camera leaves it out.
    engine::render::Camera* cam = win->floorCamera;
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->cullMask, engine::layers::bit(engine::layers::Miner));
    EXPECT_TRUE(cam->orthographic);
    ASSERT_NE(engine::render::Camera::main(), nullptr);
    EXPECT_FALSE(engine::render::Camera::main()->seesLayer(engine::layers::Miner));
    ASSERT_NE(win->modelRect, nullptr);
    const engine::ui::Rect r = win->modelRect->screenRect();
    const glm::vec2 screen = engine::render::Camera::screenSize();
    // The viewport is in fractions of the screen, so pixels are divided by the screen size: a rect
    // 540 wide on a screen of 1080 gives 0.5.
    EXPECT_NEAR(cam->viewport.x, r.min.x / screen.x, 1e-4f);
    EXPECT_NEAR(cam->viewport.y, r.min.y / screen.y, 1e-4f);
    EXPECT_NEAR(cam->viewport.z, r.width() / screen.x, 1e-4f);
    EXPECT_NEAR(cam->viewport.w, r.height() / screen.y, 1e-4f);
    // Without this, an empty rect and an empty viewport would agree with each other and pass the
    // four checks above.
    EXPECT_GT(cam->viewport.z, 0.3f);
    EXPECT_GT(cam->depth, engine::render::Camera::main()->depth) << "drawn after the factory";
    auto* body = model->get<engine::render::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    // A correct viewport still shows nothing if the model stands outside the camera's volume, so
    // its bounds are tested as well.
    EXPECT_TRUE(cam->sees(body->worldBounds()));
    EXPECT_TRUE(body->isVisible());

    // OK on the ground floor: the click, no interstitial, closed, the model put away.
    const int clicksBefore = clicks();
    const int adsBefore = interstitials();
    tap(win->btnOK);
    EXPECT_EQ(clicks() - clicksBefore, 1);
    EXPECT_EQ(interstitials(), adsBefore);
    EXPECT_FALSE(isOpen("NewFloorWindow"));
    settle();
    EXPECT_FALSE(win->object()->selfActive());
    // The model is switched off and not destroyed, which is why the pointer taken before closing
    // can still be read here. The window itself drops its references to the model and the floor.
    EXPECT_FALSE(model->selfActive());
    EXPECT_EQ(win->productGO.get(), nullptr);
    EXPECT_EQ(win->floorInfo, nullptr);
}

// The model is drawn over the interface right after the window: over what lies below (the factory's panels, the
// windows opened before), the shared dim mask and the window's own panel (which has no hole under the model), and
// under what lies above (a window opened later, the higher layers).
TEST_F(NewFloorWindowTest, TheModelIsDrawnOverItsWindowAndUnderAWindowOpenedAbove) {
    NewFloorWindow* win = open(floor(1, 1), 1);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->floorCamera, nullptr);
    // Opened second so that it lies above the tested window; it gives the count of items drawn
    // above something to find.
    WindowMgr::Instance().OpenWindow<NewDrillWindow>();
    BaseWindow* above = NewDrillWindow::Instance();
    ASSERT_NE(above, nullptr);
    frames(30);

    const engine::render::SceneDrawList& scene = app->engine().sceneRenderer().build();
    ASSERT_EQ(scene.overInterface.size(), 1u) << "the window camera, and only it, is drawn over the interface";
    const engine::render::InterfacePass& pass = scene.overInterface[0];
    EXPECT_EQ(pass.after, win->object());
    // Clearing depth alone keeps the interface already drawn on screen, while nothing drawn
    // earlier can hide the model by its depth.
    EXPECT_EQ(pass.pass.clear, engine::render::CameraPass::Clear::Depth);
    EXPECT_EQ(pass.pass.viewport, win->floorCamera->pixelViewport());

    const engine::ui::DrawList ui = app->engine().ui().buildDrawList();
    const glm::vec2 centre = win->modelRect->screenRect().center();
    // Besides counting, this call itself fails for an item that is on the wrong side of the
    // camera's place in the list.
    const testing_support::ModelPassSides sides = testing_support::sortAroundModelPass(ui, win->object(), centre);
    EXPECT_GT(sides.below, 0);
    EXPECT_GT(sides.mask, 0) << "the shared dim mask lies behind the window";
    EXPECT_GT(sides.above, 0);
    EXPECT_TRUE(sides.opaquePanelAtPoint);
}

// Each row opens the window on one floor, taps OK and looks at both possible follow-ups, so a row
// that expects one of them also proves that the other stayed away.
TEST_F(NewFloorWindowTest, OkPointsANeverClearedGameToTheOilWellAndTheNewDrill) {
    struct Case {
        const char* name;
        int factoryID, floorID, position, resetLevel;
        bool oilView, drillWindow;
    };
    // In the first factory the floor id equals the position, so the last row separates them: floor
    // 13 is at position 3 of factory 2 and must not point to the oil well, although the reset
    // level is 0.
    const std::vector<Case> cases = {
        {"floor 3 before any world reset", 1, 3, 3, 0, true, false},
        {"floor 3 after a world reset", 1, 3, 3, 1, false, false},
        {"floor 5 before any world reset", 1, 5, 5, 0, false, true},
        {"floor 5 after a world reset", 1, 5, 5, 2, false, false},
        {"another floor", 1, 4, 4, 0, false, false},
        {"the third floor of the second factory", 2, 13, 3, 0, false, false},
    };
    BusProbe bus;
    bus.listen({SendType::MoveToOilView});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorldMgr::Instance().ResetWorldLevel = c.resetLevel;
        // The probe outlives the rows, so a message from an earlier row would otherwise be counted
        // again.
        bus.seen.clear();
        NewFloorWindow* win = open(floor(c.factoryID, c.floorID), c.position);
        ASSERT_NE(win, nullptr);
        settle();
        tap(win->btnOK);
        EXPECT_EQ(bus.count(SendType::MoveToOilView), c.oilView ? 1 : 0);
        EXPECT_FALSE(isOpen("NewFloorWindow"));
        EXPECT_EQ(isOpen("NewDrillWindow"), c.drillWindow);
        if (c.drillWindow) {
            NewDrillWindow* drill = NewDrillWindow::Instance();
            ASSERT_NE(drill, nullptr);
            EXPECT_EQ(drill->nextDrillInfo, DrillMgr::Instance().GetNextDrill());
            ASSERT_NE(drill->nextDrillInfo, nullptr);
            EXPECT_EQ(drill->nextDrillInfo->State, DrillState::Lock);
            EXPECT_EQ(drill->txtBtnDes->text, "Start");
            EXPECT_TRUE(drill->txtDes->object()->selfActive());
            EXPECT_FALSE(drill->unlockRT->object()->selfActive());
            EXPECT_FALSE(drill->btnUnlock->object()->selfActive());
            EXPECT_EQ(drill->sureRT->anchoredPosition, glm::vec2(0.0f, 123.0f));
            // Left open, this window would make the next row's check that no drill window is shown
            // fail.
            WindowMgr::Instance().CloseWindow<NewDrillWindow>();
        }
        settle();
    }
}

// The table pins both sides of the limit: position 1 shows no interstitial and position 2 shows
// one, while the ad flag brings positions 2 and 10 back to none.
TEST_F(NewFloorWindowTest, InterstitialFromTheSecondPositionOnButNeverForAnAdChosenCard) {
    struct Case {
        int position;
        bool adChosenCard;
        int interstitials;
    };
    const std::vector<Case> cases = {{1, false, 0},  {2, false, 1}, {7, false, 1},
                                     {10, false, 1}, {2, true, 0},  {10, true, 0}};
    ResetWorldMgr::Instance().ResetWorldLevel = 1;  // no pointing at the oil well or the drill
    for (const auto& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + (c.adChosenCard ? " ad card" : ""));
        // Position doubles as floor id here, which holds in the first factory only.
        FloorInfo* f = floor(1, c.position);
        ASSERT_NE(f, nullptr);
        f->IsAdUnlock = c.adChosenCard;
        NewFloorWindow* win = open(f, c.position);
        settle();
        // The counter runs on across the rows, so just the difference made by this tap is
        // compared.
        const int before = interstitials();
        tap(win->btnOK);
        EXPECT_EQ(interstitials() - before, c.interstitials);
        // The floor belongs to the running game and keeps the flag, and floors 2 and 10 are used
        // in two rows each.
        f->IsAdUnlock = false;
        settle();
    }
}

TEST_F(NewFloorWindowTest, WithoutAFloorAPlaceOrAModelChildItLogsShowsNothingAndOkStillCloses) {
    struct Case {
        const char* name;
        // Called when its row is reached, not when the table is built, so the erased display place
        // and the pooled childless model do not disturb earlier rows.
        std::function<FloorInfo*()> prepare;
        const char* error;
        const char* key;  // the key a model would be cached under
    };
    const std::vector<Case> cases = {
        {"no floor", [] { return static_cast<FloorInfo*>(nullptr); }, "FloorInfo is null!", nullptr},
        {"no display place for the product",
         [this] {
             FactoryViewMgr::Instance().ShowProductDataDic.erase("Mineral_32");
             return floor(1, 2);
         },
         "modlePosDic is Error Mineral_32", "Mineral_32"},
        {"a product model without a child",
         [this] {
             // A childless model waiting in the pool is what the window takes for this product.
             engine::SceneObject* bare = app->engine().scene().createObject("Mineral_33(Clone)");
             ObjectPool::Instance().Recycle(bare, true);
             return floor(1, 3);
         },
         "Mineral_33child is null!", "Mineral_33"},
    };
    // With a world reset behind it, floor 3 in the last row does not send the player to the oil
    // well, so the final count of 0 holds for that row too.
    ResetWorldMgr::Instance().ResetWorldLevel = 1;
    BusProbe bus;
    bus.listen({SendType::MoveToOilView});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloorInfo* f = c.prepare();
        // Cleared after the preparation and before opening, so the error found below comes from
        // this row's window.
        logs.clear();
        NewFloorWindow* win = open(f, 4);
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(logs.contains(engine::LogLevel::Error, c.error));
        EXPECT_EQ(win->productGO.get(), nullptr);
        if (c.key) {
            // A model that could not be shown must not stay in the cache, where a later request
            // for the same product would find it.
            EXPECT_EQ(win->modleDic.count(c.key), 0u);
        }
        // Looks at what hangs under the model parent and not just at productGO, so a model left
        // visible by a failed attempt is caught.
        for (size_t i = 0; i < win->ProductModleTR->object()->childCount(); ++i)
            EXPECT_FALSE(win->ProductModleTR->object()->child(i)->selfActive())
                << win->ProductModleTR->object()->child(i)->name();
        settle();
        EXPECT_TRUE(isOpen("NewFloorWindow"));

        const int clicksBefore = clicks();
        const int adsBefore = interstitials();
        tap(win->btnOK);
        EXPECT_EQ(clicks() - clicksBefore, 1);
        EXPECT_FALSE(isOpen("NewFloorWindow"));
        // Position 4 would bring an interstitial for an ordinary floor, but without a floor there
        // is none. The rows that do have a floor leave the ad count unchecked.
        if (!f) {
            EXPECT_EQ(interstitials(), adsBefore);
        }
        settle();
    }
    EXPECT_EQ(bus.count(SendType::MoveToOilView), 0);
}

// Floors 8 to 10 of the first factory make Mineral3_38..40: all at the display place of Mineral3_1, each with
// its own model, one shown at a time, and built once.
TEST_F(NewFloorWindowTest, Mineral3ProductsShareOnePlaceButKeepTheirOwnModels) {
    ShowProductData& shared = place("Mineral3_1");
    // Nine different numbers, so a swapped axis or a mix-up of position, angle and scale cannot
    // pass unnoticed.
    shared.Pos = {0.1f, 0.2f, 0.3f};
    shared.Angle = {10.0f, 20.0f, 30.0f};
    shared.Scale = {4.0f, 5.0f, 6.0f};
    WindowMgr::Instance().OpenWindow<NewFloorWindow>();
    NewFloorWindow* win = NewFloorWindow::Instance();
    ASSERT_NE(win, nullptr);
    std::vector<engine::SceneObject*> models;
    for (int id : {8, 9, 10}) {
        SCOPED_TRACE(id);
        // Turned away on purpose before each call; otherwise the check for zero angles would pass
        // even if SetData never reset them.
        win->ProductModleTR->setLocalEuler({0.0f, 45.0f, 0.0f});
        win->SetData(floor(1, id), id);
        EXPECT_EQ(win->ProductModleTR->localEuler(), glm::vec3(0.0f));
        engine::SceneObject* m = win->productGO.get();
        ASSERT_NE(m, nullptr);
        // The product number is the floor id plus 30: floor 8 gives Mineral3_38(Clone).
        EXPECT_EQ(m->parent()->name(), "Mineral3_" + std::to_string(30 + id) + "(Clone)");
        EXPECT_TRUE(near(m->transform().localPosition(), shared.Pos));
        EXPECT_TRUE(sameTurn(m->transform(), shared.Angle));
        EXPECT_TRUE(near(m->transform().localScale(), shared.Scale));
        // Models from earlier rounds have to be hidden, since they share one place and would
        // overlap the new one.
        for (auto* earlier : models) EXPECT_FALSE(earlier->selfActive());
        models.push_back(m);
    }
    // Three entries although there is one display place: the cache goes by product, the placement
    // by the shared key.
    EXPECT_EQ(win->modleDic.size(), 3u);
    EXPECT_NE(models[0], models[1]);
    EXPECT_NE(models[1], models[2]);

    const size_t children = win->ProductModleTR->object()->childCount();
    // Going back to floor 8 must reuse the first model. The unchanged child count shows that no
    // second copy was made, and the last model gives way to it.
    win->SetData(floor(1, 8), 8);
    EXPECT_EQ(win->productGO.get(), models[0]) << "the kept model comes back";
    EXPECT_EQ(win->ProductModleTR->object()->childCount(), children);
    EXPECT_TRUE(models[0]->selfActive());
    EXPECT_FALSE(models[2]->selfActive());
}

TEST_F(NewFloorWindowTest, WideScreensShowTheModelSmaller) {
    struct Case {
        int width, height;
        float orthoSize;
    };
    // 1.6 is the template's size.
    const std::vector<Case> cases = {{1080, 1920, 1.6f}, {1400, 2000, 1.6f}, {1500, 2000, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Releases the running game before the next is built; assigning directly would create the
        // new one while the old still existed.
        app.reset();
        app = testing_support::makeShippedGame(7);
        // The screen size is set before the first frame runs, so the game starts up with it
        // already in place.
        app->engine().device().screenWidth = c.width;
        app->engine().device().screenHeight = c.height;
        // Runs until the main state is reached, giving up after 120 frames.
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
        NewFloorWindow* win = WindowMgr::Instance().GetWindow<NewFloorWindow>();
        ASSERT_NE(win, nullptr);
        ASSERT_NE(win->floorCamera, nullptr);
        EXPECT_FLOAT_EQ(win->floorCamera->orthographicSize, c.orthoSize);
    }
}

}  // namespace
