#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/RefFloor.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameStateMgr.h"
#include "game/core/LocalSave.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/factory_windows/FloorCardWindow.h"
#include "game/scene/FactoryUI.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/MineProxy.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/factory_windows/ModelPassCheck.h"
#include "tests/support/Ads.h"
#include "tests/support/ShippedGame.h"

namespace {

using game::CardStepType;
using game::FloorCardData;
using game::FloorCardView;
using game::FloorCardWindow;
using game::FloorState;

bool shown(const engine::SceneObject* o) { return o && o->selfActive(); }
bool shown(const engine::Ref<engine::SceneObject>& o) { return shown(o.get()); }
template <class T>
bool shown(const engine::Ref<T>& part) {
    return part && shown(part->object());
}

// The real game on the shipped assets, in the first factory, with the unlock panel driven as a player would.
class FloorCardWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(11);
        for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) frames(1);
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) app->frame(dt);
    }
    game::FactoryView* view() { return game::FactoryViewMgr::Instance().currentFactoryView; }
    game::FactoryUI* panel() { return view() ? view()->GetFactoryUI() : nullptr; }
    game::FloorInfo& floor(int floorID) {
        return *game::FactoryMgr::Instance().GetFloorInfoFromID((floorID - 1) / 10 + 1, floorID);
    }
    int rewardAds() { return game::ZarnGames::AdManager::Instance()->rewardRequests; }

    // Closes whatever the last build opened on top of the HUD, so that taps reach the card window.
    void closeOtherWindows() {
        auto& windows = game::WindowMgr::Instance();
        const std::vector<std::string> open = windows.openNow;
        for (const auto& name : open)
            if (name != "MainWindow" && name != "TopDataWindow") windows.CloseWindow(name);
        frames(40);
    }
    void waitForDrill() {
        for (int i = 0; i < 300 && view() && !view()->IsDrillOver(); ++i) frames(1, 0.1);
        ASSERT_TRUE(view()->IsDrillOver());
    }

    // Drives the unlock panel until it offers `floorID` at its price button: every floor below is built (a card
    // floor by claiming its free card) and permits are bought and their waits skipped by an ad on the way.
    void offer(int floorID) {
        for (int step = 0; step < 60; ++step) {
            game::CurrencyMgr::Instance().SetGold(1e18);
            waitForDrill();
            closeOtherWindows();
            game::FactoryUI* ui = panel();
            ASSERT_NE(ui, nullptr);
            game::FloorInfo* f = ui->GetFloorInfo();
            ASSERT_NE(f, nullptr);
            if (f->State == FloorState::Lock && f->TotalUnlockTime > 0.0f) ui->btnBuilding->click();
            if (f->State == FloorState::WaitCutDown) {
                ui->btnAD->click();
                frames(testing_support::kAdFrames);
            }
            if (f->RefFloor->FloorID == floorID) {
                ASSERT_TRUE(f->State == FloorState::CompleteCutDown ||
                            (f->State == FloorState::Lock && f->TotalUnlockTime <= 0.0f));
                return;
            }
            ui->btnUnlock->click();
            if (FloorCardWindow::IsOpen()) {
                FloorCardWindow* win = FloorCardWindow::Instance();
                win->SelectCard(win->view1List[0].get());
                win->OnClaimClick();
            }
            ASSERT_EQ(f->State, FloorState::Unlock);
        }
        FAIL() << "floor " << floorID << " is never offered";
    }

    // Presses the price button of the offered card floor: the card window opens for it.
    FloorCardWindow* openFor(int floorID) {
        offer(floorID);
        panel()->btnUnlock->click();
        frames(20);  // the opening fade
        EXPECT_TRUE(FloorCardWindow::IsOpen());
        FloorCardWindow* win = FloorCardWindow::Instance();
        EXPECT_NE(win, nullptr);
        if (win) {
            EXPECT_EQ(win->cardInfo, game::FloorCardMgr::Instance().GetInfo(floorID));
        }
        return win;
    }

    // A tap routed through the event system, as a player's: it has to land on the object.
    void tap(engine::SceneObject* target) {
        ASSERT_NE(target, nullptr);
        auto report = app->engine().ui().clickObject(target);
        ASSERT_TRUE(report.ok) << "the tap lands on " << report.hitPath;
        frames(3);
    }
    void tap(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button);
        tap(button->object());
    }
    void tap(FloorCardView& view) { tap(view.btnClick); }
    // The ad button: the pick comes once the ad has paid, frames later.
    void tapAd(FloorCardWindow* win) {
        tap(win->btnAd);
        frames(testing_support::kAdFrames);
    }

    std::vector<FloorCardData>& cards(FloorCardWindow* win) { return win->cardInfo->cardList; }
    int indexOf(FloorCardWindow* win, const FloorCardData* card) {
        for (size_t i = 0; i < cards(win).size(); ++i)
            if (&cards(win)[i] == card) return static_cast<int>(i);
        return -1;
    }
    std::string key(FloorCardWindow* win, const FloorCardData& card) {
        return engine::enumText(win->cardInfo->productType) + "_" + std::to_string(card.cardID);
    }
    // The model a slot shows (models of earlier openings stay parked, hidden, where they were last shown).
    static engine::SceneObject* shownModel(const FloorCardView& v) {
        engine::SceneObject* anchor = v.animalModel.get();
        for (size_t i = 0; anchor && i < anchor->childCount(); ++i)
            if (anchor->child(i)->treeActive()) return anchor->child(i);
        return nullptr;
    }
    // A slot shows its card face up: the model anchor instead of the face-down label.
    static bool faceUp(const FloorCardView& v) { return shown(v.animalModel) && !shown(v.txtTitle); }

    int windowsInScene() {
        int n = 0;
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
            if (o->get<FloorCardWindow>()) ++n;
            for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        auto& scene = app->engine().scene();
        for (size_t i = 0; i < scene.rootCount(); ++i) walk(scene.root(i));
        return n;
    }

    engine::LogCapture logs;
    std::unique_ptr<game::GameApp> app;
};

// Stage one deals four face-down cards; the first tap, on whichever slot, turns the floor's own product at +0 %
// (no bonus text) and moves to stage two with the other candidates face down beside it, their bonuses shown.
TEST_F(FloorCardWindowTest, FirstTapOnAnySlotTurnsTheOwnProductWithoutBonus) {
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        FloorCardWindow* win = openFor(6);
        ASSERT_NE(win, nullptr);
        ASSERT_EQ(win->view1List.size(), 4u);
        ASSERT_EQ(win->view2List.size(), 3u);
        ASSERT_EQ(cards(win).size(), 4u);
        EXPECT_EQ(win->curStep, CardStepType::Random);
        EXPECT_TRUE(shown(win->stage1));
        EXPECT_FALSE(shown(win->stage2));
        for (auto& v : win->view1List) {
            EXPECT_EQ(v->floorCardData, nullptr);
            EXPECT_TRUE(shown(v->txtTitle));
            EXPECT_EQ(v->txtTitle->text, "?");
            EXPECT_FALSE(shown(v->animalModel));
            EXPECT_FALSE(shown(v->txtProfit));
        }
        for (auto& c : cards(win)) EXPECT_FALSE(c.open);

        tap(*win->view1List[slot]);

        EXPECT_EQ(win->chooseCount, 1);
        EXPECT_EQ(win->curStep, CardStepType::Claim);
        EXPECT_FALSE(shown(win->stage1));
        EXPECT_TRUE(shown(win->stage2));
        const FloorCardData* own = &cards(win)[0];
        EXPECT_EQ(own->cardID, floor(6).RefFloor->ProductID);
        EXPECT_FLOAT_EQ(own->profit, 0.0f);
        EXPECT_TRUE(own->open);
        EXPECT_EQ(win->view1List[slot]->floorCardData, own);
        EXPECT_EQ(win->selectView->floorCardData, own);
        EXPECT_TRUE(faceUp(*win->selectView));
        EXPECT_FALSE(shown(win->selectView->txtProfit));
        // The others in list order, face down, each with its bonus showing.
        for (size_t j = 0; j < win->view2List.size(); ++j) {
            FloorCardView& v = *win->view2List[j];
            EXPECT_EQ(v.floorCardData, &cards(win)[j + 1]);
            EXPECT_TRUE(shown(v.txtTitle));
            EXPECT_FALSE(shown(v.animalModel));
            EXPECT_TRUE(shown(v.txtProfit));
            EXPECT_EQ(v.txtProfit->text, "+" + std::to_string((j + 1) * 20) + "%");
        }
        EXPECT_TRUE(shown(win->btnAd));
        EXPECT_TRUE(shown(win->btnClaim));

        game::WindowMgr::Instance().CloseWindow<FloorCardWindow>();
        frames(30);
    }
}

// Each ad goes back to stage one for one more pick of a random face-down card, until all four are turned; the
// ad button then hides. Stage two always lists the candidates other than the selected one in list order.
TEST_F(FloorCardWindowTest, AdsBuyRandomPicksUntilEveryCardIsTurned) {
    FloorCardWindow* win = openFor(6);
    ASSERT_NE(win, nullptr);
    tap(*win->view1List[0]);
    std::set<int> turned = {0};

    for (int slot = 1; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        const int ads = rewardAds();
        tapAd(win);
        EXPECT_EQ(rewardAds(), ads + 1);
        EXPECT_EQ(game::ZarnGames::AdManager::Instance()->lastAdType, game::ZarnGames::AdType::FloorCard);
        EXPECT_TRUE(win->hasWatchAD);
        EXPECT_EQ(win->curStep, CardStepType::Random);
        EXPECT_TRUE(shown(win->stage1));
        EXPECT_FALSE(shown(win->stage2));
        // The slots turned before still show their cards.
        for (int s = 0; s < slot; ++s) EXPECT_TRUE(faceUp(*win->view1List[s])) << s;

        if (slot == 1) {
            // A turned stage-one slot selects its card again and the window stays in stage one.
            const int count = win->chooseCount;
            tap(*win->view1List[0]);
            EXPECT_EQ(win->chooseCount, count + 1);
            EXPECT_EQ(win->curStep, CardStepType::Random);
            EXPECT_TRUE(shown(win->stage1));
            EXPECT_EQ(win->selectView->floorCardData, &cards(win)[0]);
        }

        tap(*win->view1List[slot]);
        const FloorCardData* picked = win->selectView->floorCardData;
        const int index = indexOf(win, picked);
        ASSERT_GE(index, 1);
        EXPECT_TRUE(turned.insert(index).second) << "card " << index << " was turned already";
        EXPECT_EQ(win->view1List[slot]->floorCardData, picked);
        EXPECT_EQ(win->curStep, CardStepType::Claim);
        EXPECT_TRUE(shown(win->stage2));
        EXPECT_TRUE(shown(win->selectView->txtProfit));
        EXPECT_EQ(win->selectView->txtProfit->text, "+" + std::to_string(index * 20) + "%");

        std::vector<int> others;
        for (int i = 0; i < 4; ++i)
            if (i != index) others.push_back(i);
        for (size_t j = 0; j < win->view2List.size(); ++j) {
            SCOPED_TRACE(j);
            FloorCardView& v = *win->view2List[j];
            ASSERT_EQ(indexOf(win, v.floorCardData), others[j]);
            EXPECT_EQ(faceUp(v), turned.count(others[j]) == 1);
            // Bonus text on every card with a bonus, turned or not.
            EXPECT_EQ(shown(v.txtProfit), others[j] > 0);
        }
        EXPECT_EQ(shown(win->btnAd), turned.size() < 4);
    }
    EXPECT_EQ(turned.size(), 4u);
    EXPECT_FALSE(win->cardInfo->CanPickAgain());

    // With every card turned a stage-one tap finds nothing to turn and only redraws.
    win->OnAdClick();
    frames(testing_support::kAdFrames);
    win->view1List[3]->Reset();
    const FloorCardData* selected = win->selectView->floorCardData;
    const int count = win->chooseCount;
    win->SelectCard(win->view1List[3].get());
    EXPECT_EQ(win->chooseCount, count + 1);
    EXPECT_EQ(win->curStep, CardStepType::Random);
    EXPECT_EQ(win->view1List[3]->floorCardData, nullptr);
    EXPECT_EQ(win->selectView->floorCardData, selected);
    EXPECT_TRUE(shown(win->view1List[3]->txtTitle));
}

// In stage two a face-down card cannot be chosen (the tap still counts) and the large card ignores taps; a
// turned card beside it becomes the selection.
TEST_F(FloorCardWindowTest, StageTwoOnlyChoosesTurnedCards) {
    FloorCardWindow* win = openFor(6);
    ASSERT_NE(win, nullptr);
    tap(*win->view1List[2]);
    const FloorCardData* own = win->selectView->floorCardData;

    tap(*win->selectView);
    EXPECT_EQ(win->chooseCount, 1);
    EXPECT_EQ(win->selectView->floorCardData, own);

    tap(*win->view2List[0]);
    EXPECT_EQ(win->chooseCount, 2);
    EXPECT_EQ(win->selectView->floorCardData, own);
    EXPECT_EQ(win->curStep, CardStepType::Claim);
    EXPECT_TRUE(shown(win->view2List[0]->txtTitle));

    // Turn one more, then choose the free card again from beside the large one.
    tapAd(win);
    tap(*win->view1List[0]);
    const FloorCardData* second = win->selectView->floorCardData;
    ASSERT_NE(second, own);
    ASSERT_EQ(win->view2List[0]->floorCardData, own);
    tap(*win->view2List[0]);
    EXPECT_EQ(win->selectView->floorCardData, own);
    // The card turned by the ad now stands beside it, face up, at its place in the list.
    FloorCardView& beside = *win->view2List[indexOf(win, second) - 1];
    EXPECT_EQ(beside.floorCardData, second);
    EXPECT_TRUE(faceUp(beside));
}

// Claiming saves the card, closes the window and builds the floor; the build is marked as ad-chosen when any ad
// was watched in this opening, whichever card is claimed. Without a selection the claim button does nothing.
TEST_F(FloorCardWindowTest, ClaimBuildsTheFloorAndTellsWhetherAnAdWasWatched) {
    struct Case {
        const char* name;
        int floorID;
        bool watchAd;
        bool claimFreeCard;
    };
    const std::vector<Case> cases = {
        {"free card, no ad", 6, false, true},
        {"free card after an ad", 7, true, true},
        {"card bought with an ad", 8, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloorCardWindow* win = openFor(c.floorID);
        ASSERT_NE(win, nullptr);
        game::FloorCardInfo* info = win->cardInfo;
        const double gold = game::CurrencyMgr::Instance().Gold();

        win->OnClaimClick();  // nothing selected yet
        EXPECT_TRUE(FloorCardWindow::IsOpen());
        EXPECT_EQ(floor(c.floorID).State, FloorState::CompleteCutDown);

        tap(*win->view1List[1]);
        if (c.watchAd) {
            tapAd(win);
            tap(*win->view1List[2]);
            if (c.claimFreeCard) tap(*win->view2List[0]);
        }
        const FloorCardData chosen = *win->selectView->floorCardData;
        EXPECT_EQ(chosen.profit == 0.0f, c.claimFreeCard);
        tap(win->btnClaim);

        EXPECT_FALSE(FloorCardWindow::IsOpen());
        EXPECT_EQ(win->btnClaim->listenerCount(), 0u);
        EXPECT_EQ(floor(c.floorID).State, FloorState::Unlock);
        EXPECT_EQ(floor(c.floorID).IsAdUnlock, c.watchAd);
        EXPECT_LT(game::CurrencyMgr::Instance().Gold(), gold);
        EXPECT_EQ(info->FloorCardID(), chosen.cardID);
        EXPECT_FLOAT_EQ(info->FloorCardProfit(), chosen.profit);
        EXPECT_EQ(game::LocalSave::GetInt(std::to_string(c.floorID) + "_FloorCardID", 0), chosen.cardID);
    }
}

// Closed without a claim (by the game, or by a tap outside the cards) the floor stays unbuilt and nothing is
// charged; the next opening deals the cards face down again and forgets the ad.
TEST_F(FloorCardWindowTest, ClosingWithoutAClaimLeavesTheFloorUnbuilt) {
    struct Case {
        const char* name;
        bool tapOutside;
    };
    for (const Case c : std::vector<Case>{{"closed by the game", false}, {"tap outside", true}}) {
        SCOPED_TRACE(c.name);
        FloorCardWindow* win = openFor(6);
        ASSERT_NE(win, nullptr);
        const double gold = game::CurrencyMgr::Instance().Gold();
        tap(*win->view1List[0]);
        tapAd(win);
        tap(*win->view1List[1]);
        ASSERT_FALSE(win->modleDic.empty());

        if (c.tapOutside) {
            ASSERT_TRUE(win->emptyClose);
            // Beside the large card, level with it: only the tap-outside area lies there.
            const glm::vec2 screen = engine::render::Camera::screenSize();
            const glm::vec2 outside(screen.x * 0.03f, screen.y * 0.55f);
            engine::SceneObject* hit = app->engine().ui().raycast(outside).object;
            ASSERT_TRUE(hit && (hit == win->emptyClose.get() || hit->isDescendantOf(win->emptyClose.get())))
                << (hit ? hit->path() : "nothing");
            app->engine().input().pushPress(outside);
            app->engine().input().pushRelease(outside);
            frames(3);
        } else {
            game::WindowMgr::Instance().CloseWindow<FloorCardWindow>();
        }
        frames(30);

        EXPECT_FALSE(FloorCardWindow::IsOpen());
        EXPECT_FALSE(win->object()->selfActive());
        EXPECT_EQ(floor(6).State, FloorState::CompleteCutDown);
        EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), gold);
        EXPECT_TRUE(win->productList.empty());
        for (auto& [k, models] : win->modleDic)
            for (auto& model : models) EXPECT_FALSE(shown(model.get())) << k;

        win = openFor(6);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->chooseCount, 0);
        EXPECT_FALSE(win->hasWatchAD);
        EXPECT_EQ(win->curStep, CardStepType::Random);
        EXPECT_TRUE(shown(win->stage1));
        EXPECT_EQ(win->selectView->floorCardData, nullptr);
        for (auto& v : win->view1List) EXPECT_EQ(v->floorCardData, nullptr);
        for (auto& card : cards(win)) EXPECT_FALSE(card.open);
        game::WindowMgr::Instance().CloseWindow<FloorCardWindow>();
        frames(30);
    }
    // The ads of those openings do not mark the floor.
    FloorCardWindow* win = openFor(6);
    ASSERT_NE(win, nullptr);
    tap(*win->view1List[0]);
    tap(win->btnClaim);
    EXPECT_EQ(floor(6).State, FloorState::Unlock);
    EXPECT_FALSE(floor(6).IsAdUnlock);
}

// A turned card's product model is drawn on the "UI" layer by the window's model camera, placed by the product
// placement table ("Mineral3_" products share the "Mineral3_1" entry) and kept over its slot on screen; its one
// cached object follows the card to the slot of the visible stage.
TEST_F(FloorCardWindowTest, TurnedCardShowsItsModelOnTheUILayerOverItsSlot) {
    struct Case {
        int floorID;
        const char* placement;
    };
    for (const Case c : std::vector<Case>{{6, ""}, {8, "Mineral3_1"}}) {
        SCOPED_TRACE(c.floorID);
        FloorCardWindow* win = openFor(c.floorID);
        ASSERT_NE(win, nullptr);
        ASSERT_NE(win->modelCamera.get(), nullptr);
        tap(*win->view1List[1]);
        frames(2);

        const std::string k = key(win, cards(win)[0]);
        const std::string placement = *c.placement ? c.placement : k;
        ASSERT_TRUE(win->modleDic.count(k)) << k;
        engine::SceneObject* model = shownModel(*win->selectView);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), k + "(Clone)");

        auto checkOver = [&](FloorCardView& slot) {
            ASSERT_EQ(model->parent(), slot.animalModel.get());
            EXPECT_TRUE(model->treeActive());
            EXPECT_EQ(model->transform().localPosition(), glm::vec3(0.0f));
            EXPECT_EQ(model->transform().localScale(), glm::vec3(1.0f));
            const auto& entry = game::FactoryViewMgr::Instance().ShowProductDataDic.at(placement);
            engine::SceneObject* inner = model->child(0);
            ASSERT_NE(inner, nullptr);
            EXPECT_EQ(inner->transform().localPosition(), entry.Pos);
            EXPECT_EQ(inner->transform().localScale(), entry.Scale);

            // Drawn by the window's camera only, and over the slot on screen.
            std::vector<engine::render::MeshRenderer*> renderers;
            model->getAllBelow(renderers, false);
            ASSERT_FALSE(renderers.empty());
            const engine::render::Camera* cam = win->modelCamera.get();
            const engine::render::Camera* mainCam = engine::render::Camera::main();
            for (auto* r : renderers) {
                EXPECT_EQ(r->object()->layer(), engine::layers::UI);
                EXPECT_TRUE(r->isVisible()) << r->object()->path();
                EXPECT_TRUE(cam->seesLayer(r->object()->layer()));
                if (mainCam) {
                    EXPECT_FALSE(mainCam->seesLayer(r->object()->layer()));
                }
            }
            const glm::vec3 onScreen = cam->worldToScreen(model->transform().position());
            auto* rect = slot.go->get<engine::ui::RectTransform>();
            ASSERT_NE(rect, nullptr);
            EXPECT_TRUE(rect->screenRect().contains(glm::vec2(onScreen))) << onScreen.x << ", " << onScreen.y;
        };
        checkOver(*win->selectView);
        // Nothing of it reacts to the scene: its pose keeper and its clickable parts are off.
        if (auto* proxy = model->get<game::MineProxy>()) {
            EXPECT_FALSE(proxy->enabled());
        }
        for (auto* collider : model->child(0)->getAll<engine::physics::Collider>()) EXPECT_FALSE(collider->enabled());

        // Back in stage one the same object sits in the stage-one slot.
        tapAd(win);
        frames(2);
        checkOver(*win->view1List[1]);
        EXPECT_EQ(shownModel(*win->view1List[1]), model);
        EXPECT_FALSE(logs.contains(" is Error"));

        tap(*win->view1List[2]);
        tap(win->btnClaim);
        frames(30);
        EXPECT_FALSE(shown(model));
    }
}

// The models are drawn over the interface right after the window: over what lies below, the shared dim mask and
// the card faces (a turned card has an opaque face under its model), and under what lies above (a window opened
// later, the higher layers).
TEST_F(FloorCardWindowTest, ModelsAreDrawnOverTheWindowAndUnderAWindowOpenedAbove) {
    FloorCardWindow* win = openFor(6);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->modelCamera.get(), nullptr);
    tap(*win->view1List[1]);
    frames(2);
    ASSERT_TRUE(faceUp(*win->selectView));
    auto& windows = game::WindowMgr::Instance();
    windows.OpenWindow("NewDrillWindow");
    game::BaseWindow* above = windows.GetWindow("NewDrillWindow");
    ASSERT_NE(above, nullptr);
    frames(30);

    const engine::render::SceneDrawList& scene = app->engine().sceneRenderer().build();
    ASSERT_EQ(scene.overInterface.size(), 1u) << "the model camera, and only it, is drawn over the interface";
    const engine::render::InterfacePass& pass = scene.overInterface[0];
    EXPECT_EQ(pass.after, win->object());
    EXPECT_EQ(pass.pass.clear, engine::render::CameraPass::Clear::Depth);
    EXPECT_FALSE(pass.pass.opaque.empty()) << "the turned card's model";

    const engine::ui::DrawList ui = app->engine().ui().buildDrawList();
    const glm::vec2 face = win->selectView->btnClick->object()->get<engine::ui::RectTransform>()->screenRect().center();
    const testing_support::ModelPassSides sides = testing_support::sortAroundModelPass(ui, win->object(), face);
    EXPECT_GT(sides.below, 0);
    EXPECT_GT(sides.mask, 0) << "the shared dim mask lies behind the window";
    EXPECT_GT(sides.above, 0);
    EXPECT_TRUE(sides.opaquePanelAtPoint);
}

// The neighbouring factory often makes the same product: two face-up cards of one product each show a model.
TEST_F(FloorCardWindowTest, TwoTurnedCardsOfOneProductEachShowAModel) {
    FloorCardWindow* win = openFor(6);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(key(win, cards(win)[2]), key(win, cards(win)[0]));
    tap(*win->view1List[0]);
    for (int slot = 1; slot < 4 && !cards(win)[2].open; ++slot) {
        tapAd(win);
        tap(*win->view1List[slot]);
    }
    ASSERT_TRUE(cards(win)[2].open);
    if (win->selectView->floorCardData != &cards(win)[2]) tap(*win->view2List[1]);
    ASSERT_EQ(win->selectView->floorCardData, &cards(win)[2]);
    ASSERT_EQ(win->view2List[0]->floorCardData, &cards(win)[0]);
    frames(2);

    engine::SceneObject* large = shownModel(*win->selectView);
    engine::SceneObject* beside = shownModel(*win->view2List[0]);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(beside, nullptr);
    EXPECT_NE(large, beside);
    EXPECT_EQ(large->name(), beside->name());
}

// A product without a placement entry logs "<key> is Error" and shows no model; one without a model template
// shows none either. Picking and claiming work all the same.
TEST_F(FloorCardWindowTest, AProductWithoutPlacementOrModelStillPicksAndClaims) {
    struct Case {
        const char* name;
        bool dropPlacement;
    };
    int floorID = 6;
    for (const Case c : std::vector<Case>{{"no placement", true}, {"no model template", false}}) {
        SCOPED_TRACE(c.name);
        offer(floorID);
        const std::string k = "Mineral2_" + std::to_string(c.dropPlacement ? 36 : 97);
        if (c.dropPlacement)
            game::FactoryViewMgr::Instance().ShowProductDataDic.erase(k);
        else
            game::RefFloor::cacheMap().find(floorID)->ProductID = 97;
        logs.clear();
        FloorCardWindow* win = openFor(floorID);
        ASSERT_NE(win, nullptr);
        ASSERT_EQ(key(win, cards(win)[0]), k);

        tap(*win->view1List[0]);
        EXPECT_EQ(logs.contains(k + " is Error"), c.dropPlacement);
        if (c.dropPlacement) {
            ASSERT_EQ(win->modleDic[k].size(), 1u);
            EXPECT_FALSE(shown(win->modleDic[k][0].get()));
        } else {
            EXPECT_FALSE(win->modleDic.count(k));
        }
        EXPECT_EQ(shownModel(*win->selectView), nullptr);
        EXPECT_EQ(win->curStep, CardStepType::Claim);

        tap(win->btnClaim);
        EXPECT_FALSE(FloorCardWindow::IsOpen());
        EXPECT_EQ(floor(floorID).State, FloorState::Unlock);
        EXPECT_EQ(win->cardInfo->FloorCardID(), c.dropPlacement ? 36 : 97);
        ++floorID;
    }
}

// Asking whether the window is open does not build it.
TEST_F(FloorCardWindowTest, IsOpenFollowsTheWindowWithoutCreatingIt) {
    EXPECT_FALSE(FloorCardWindow::IsOpen());
    EXPECT_EQ(windowsInScene(), 0);
    FloorCardWindow* win = openFor(6);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(FloorCardWindow::IsOpen());
    EXPECT_EQ(windowsInScene(), 1);
    game::WindowMgr::Instance().CloseWindow<FloorCardWindow>();
    EXPECT_FALSE(FloorCardWindow::IsOpen());
}

}  // namespace
