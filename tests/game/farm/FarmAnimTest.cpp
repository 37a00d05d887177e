#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/farm/DustProxy.h"
#include "game/farm/FarmChain.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmFactoryInfo.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmMineView.h"
#include "game/farm/FarmMinerItemView.h"
#include "game/farm/FarmTrunkView.h"
#include "game/farm/FarmViewMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/FarmStep.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60;

// The real game on the shipped assets with the farm open and its first site unlocked.
class FarmAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testing_support::startAtTheFarmStep(app));
        ASSERT_TRUE(FarmViewMgr::Instance().IsBuilt());
        site = FarmMgr::Instance().GetFarmFactoryInfoFromID(1);
        ASSERT_NE(site, nullptr);
        site->SetState(FarmFactoryState::Unlcok);
        ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
        frames(2);
        view = FarmViewMgr::Instance().GetMineView(site);
        chain = FarmChainMgr::Instance().GetChain(site);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(chain, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void upgrade(const char* track) {
        CurrencyMgr::Instance().AddDiamond(1e6);
        ASSERT_EQ(PlayerActions::Call("farm.upgrade", {"1", track}), "");
        frames(1);
    }
    engine::SceneObject* levelModel(const char* part, int level) {
        return siteObject()->find(std::string(part) + "/Lv" + std::to_string(level + 1));
    }
    engine::SceneObject* siteObject() { return view->object(); }

    std::unique_ptr<GameApp> app;
    FarmFactoryInfo* site = nullptr;
    FarmMineView* view = nullptr;
    FarmChain* chain = nullptr;
};

TEST_F(FarmAnimTest, TheDrillAndFactoryAnimationsPlayAtThreeQuartersOfTheirTracksSpeed) {
    struct Track {
        const char* name;
        FactoryUpgradeType type;
        size_t animators;  // the drill drives its "Conveyor/Root"; the factory every animator of its model
    };
    for (const Track& track :
         {Track{"Drill", FactoryUpgradeType::Drill, 1}, Track{"Factory", FactoryUpgradeType::Factory, 2}}) {
        for (int level = 0; level < 5; ++level) {
            SCOPED_TRACE(std::string(track.name) + " level " + std::to_string(level));
            if (level > 0) upgrade(track.name);
            ASSERT_EQ(site->GetUpgradeLevel(track.type), level);
            const auto anims = view->PartAnimators(track.type);
            ASSERT_EQ(anims.size(), track.animators);
            const float speed = (1.0f + 0.5f * static_cast<float>(level)) * 0.75f;
            for (auto* a : anims) {
                EXPECT_FLOAT_EQ(a->speed, speed);
                EXPECT_TRUE(a->activeAndEnabled()) << "the model shown is the one that moves";
                // It runs at that speed: one frame moves its clock by the frame times the speed (within a loop).
                const float before = a->time();
                frames(1);
                const float length = a->controllerAsset()->states[0].length;
                EXPECT_NEAR(std::fmod(a->time() - before + length, length), kFrame * speed, 1e-4);
            }
        }
    }
    // The car's load follows the car's own clocks, not a playback speed.
    upgrade("Car");
    ASSERT_NE(view->CarDust(), nullptr);
    EXPECT_FLOAT_EQ(view->CarDust()->anim->speed, 1.0f);
}

TEST_F(FarmAnimTest, ALevelModelWithoutItsAnimatorLeavesTheSpeedOfItsAnimationsAlone) {
    auto* first = view->PartAnimators(FactoryUpgradeType::Drill).at(0);
    ASSERT_FLOAT_EQ(first->speed, 0.75f);
    // The next drill model lost the animator on "Conveyor/Root"; it has another one elsewhere.
    auto* next = levelModel("Drill/Model/Level", 1);
    ASSERT_NE(next, nullptr);
    auto* root = next->find("Conveyor/Root");
    ASSERT_NE(root, nullptr);
    app->engine().scene().destroy(root->get<engine::Animator>());
    auto* other = next->add<engine::Animator>();
    other->speed = 2.0f;
    // The next factory model lost one of its two.
    auto* factoryNext = levelModel("factory/Level", 1);
    ASSERT_NE(factoryNext, nullptr);
    app->engine().scene().destroy(factoryNext->get<engine::Animator>());
    frames(1);

    upgrade("Drill");
    upgrade("Factory");
    EXPECT_TRUE(view->PartAnimators(FactoryUpgradeType::Drill).empty());
    EXPECT_FLOAT_EQ(other->speed, 2.0f) << "only the expected animator follows the drill";
    EXPECT_FLOAT_EQ(first->speed, 0.75f) << "the model left behind keeps its speed";
    const auto factory = view->PartAnimators(FactoryUpgradeType::Factory);
    ASSERT_EQ(factory.size(), 1u);
    EXPECT_FLOAT_EQ(factory[0]->speed, 1.5f * 0.75f);

    // The level after it has its animator again and follows.
    upgrade("Drill");
    ASSERT_EQ(view->PartAnimators(FactoryUpgradeType::Drill).size(), 1u);
    EXPECT_FLOAT_EQ(view->PartAnimators(FactoryUpgradeType::Drill)[0]->speed, 2.0f * 0.75f);
}

// Over whole rounds of the car, every frame: the load is on the car exactly while the chain says it is loaded;
// it grows in at the share of the loading time behind the car, tips off at the share of the unloading time, stays
// full while driving loaded and goes back to idle once the car leaves the factory.
TEST_F(FarmAnimTest, TheCarsLoadFollowsItsLoadingAndUnloadingAndIdlesWhileDrivingBack) {
    for (int carLevel : {0, 2}) {
        SCOPED_TRACE("car level " + std::to_string(carLevel));
        while (site->GetUpgradeLevel(FactoryUpgradeType::Car) < carLevel) upgrade("Car");
        DustProxy* dust = view->CarDust();
        ASSERT_NE(dust, nullptr);
        ASSERT_TRUE(dust->anim && dust->dustGO);
        engine::Animator* anim = dust->anim.get();
        ASSERT_TRUE(anim->activeAndEnabled());
        // Keep the mound stocked so that the car loads at once, and start at its next arrival at the mound.
        auto stepStocked = [this] {
            site->ProductCount = std::max(site->ProductCount, 3);
            frames(1);
        };
        for (int f = 0; f < 60 * 60 && chain->CarState() != FarmCarState::MoveEnter; ++f) stepStocked();
        for (int f = 0; f < 60 * 60 && chain->CarState() == FarmCarState::MoveEnter; ++f) stepStocked();
        ASSERT_EQ(chain->CarState(), FarmCarState::WaitProduct);
        FarmCarState last = chain->CarState();
        int leaving = 0;  // frames since the car left the factory
        int rounds = 0;
        int seen[4] = {0, 0, 0, 0};
        for (int f = 0; f < 90 * 60 && rounds < 2; ++f) {
            stepStocked();
            const FarmCarState state = chain->CarState();
            const bool loaded = chain->CarLoaded();
            ++seen[static_cast<int>(state)];
            ASSERT_EQ(dust->dustGO->selfActive(), loaded) << "frame " << f;
            if (state == FarmCarState::WaitProduct) {
                ASSERT_EQ(anim->state(), "show") << "frame " << f;
                ASSERT_NEAR(anim->time(), chain->CarWaitTime() / FarmChain::UpTime, 1e-4) << "frame " << f;
            } else if (state == FarmCarState::waitTransport) {
                ASSERT_EQ(anim->state(), "Up") << "frame " << f;
                ASSERT_NEAR(anim->time(), chain->CarWaitTime() / FarmChain::DownTime, 1e-4) << "frame " << f;
            } else if (state == FarmCarState::MoveBack) {
                ASSERT_TRUE(loaded) << "frame " << f;
                ASSERT_EQ(anim->state(), "show") << "frame " << f << ": driving loaded, the load stays on";
                ASSERT_FLOAT_EQ(anim->time(), 1.0f) << "frame " << f;
            } else if (++leaving > 1) {
                // The trigger set as it leaves takes the animator to idle at its next step.
                ASSERT_EQ(anim->state(), "Idle") << "frame " << f << ": it drives back to the mound with its bed down";
            }
            if (state != FarmCarState::MoveEnter) leaving = 0;
            if (last == FarmCarState::MoveEnter && state == FarmCarState::WaitProduct) ++rounds;
            last = state;
        }
        EXPECT_EQ(rounds, 2);
        for (int s = 0; s < 4; ++s) EXPECT_GT(seen[s], 0) << "car state " << s;
    }
}

TEST_F(FarmAnimTest, ACarUpgradedWhileLoadedCarriesTheLoadOnItsNewModel) {
    site->ProductCount = 5;
    for (int f = 0; f < 5 * 60 && chain->CarState() != FarmCarState::MoveBack; ++f) frames(1);
    ASSERT_EQ(chain->CarState(), FarmCarState::MoveBack);
    ASSERT_TRUE(chain->CarLoaded());
    upgrade("Car");
    DustProxy* dust = view->CarDust();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->object(), levelModel("Car/Root", 1));
    EXPECT_TRUE(dust->dustGO->selfActive());
    frames(1);
    EXPECT_EQ(dust->anim->state(), "Idle") << "a new model driving shows its load at rest";
}

TEST_F(FarmAnimTest, ATrucksWheelsTurnWhileItDrivesAndStandStillAtThePile) {
    auto& views = FarmViewMgr::Instance();
    // The wheels' state and whether they turned over a few frames.
    auto wheels = [this](FarmTrunkView* truck, std::string& state) {
        const auto& anims = truck->Animators();
        EXPECT_FALSE(anims.empty());
        auto* wheel = truck->object()->find("Wheel0");
        EXPECT_NE(wheel, nullptr);
        if (anims.empty() || !wheel) return false;
        const float before = wheel->transform().localEuler().z;
        frames(3);
        state = std::string(anims[0]->state());
        for (auto& a : anims) EXPECT_EQ(a->state(), state);
        return wheel->transform().localEuler().z != before;
    };
    auto fill = [](FarmTrunkView* truck, std::vector<std::unique_ptr<FarmMinerItemView>>& minerals) {
        for (int i = 0; i < FarmTrunkView::COLLECT_COUNT; ++i) {
            minerals.push_back(std::make_unique<FarmMinerItemView>(nullptr, 10.0f));
            minerals.back()->SetData();
            truck->AddMine(minerals.back().get());
        }
    };
    std::vector<std::unique_ptr<FarmMinerItemView>> minerals;
    std::string state;

    FarmTrunkView* parked = views.CurrentTrunk();
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(wheels(parked, state)) << "the truck waiting when the farm opens";
    EXPECT_EQ(state, "Idle");

    fill(parked, minerals);
    ASSERT_EQ(parked->CollectViewState, FarmTrunkState::Hide);
    EXPECT_TRUE(wheels(parked, state)) << "a full truck drives off";
    EXPECT_EQ(state, "Show");
    FarmTrunkView* next = views.CurrentTrunk();
    ASSERT_NE(next, parked);
    EXPECT_TRUE(wheels(next, state)) << "the next one drives in";
    EXPECT_EQ(state, "Show");

    seconds(3.1);
    ASSERT_EQ(next->CollectViewState, FarmTrunkState::Collect);
    EXPECT_FALSE(wheels(next, state)) << "parked at the pile";
    EXPECT_EQ(state, "Idle");

    fill(next, minerals);
    EXPECT_TRUE(wheels(next, state)) << "full, it drives off too";
    EXPECT_EQ(state, "Show");
}

}  // namespace
