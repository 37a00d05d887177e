// A factory producing for minutes must not keep adding to the scene: product views, pop-ups, drops, shelves,
// carriers and collectors are all reused. The one thing allowed to grow is the pool of product models, and only
// on demand: models are pooled per kind, so when more products of one kind are in flight at once than ever
// before, one more model of that kind is made (while models of other kinds may lie free). What keeps that
// honest: every model is held by a view or lies free, and every drop in use is somewhere on the line.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/factory_windows/NewFloorWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/CollectView.h"
#include "game/scene/DropProductView.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/FloorView.h"
#include "game/scene/LineProduct.h"
#include "game/scene/ProductLineProxy.h"
#include "game/scene/ProductView.h"
#include "game/scene/ShalfItemView.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// Long frames keep the run short; the physics still takes every fixed step (five a frame at most).
constexpr double kStep = 0.1;
constexpr int kFloors = 4;
constexpr double kWarmUp = 90.0;
constexpr double kStretch = 150.0;

// Counts the products the floors hand to the line and the collects.
struct ProductionProbe {
    int handedOver = 0;
    int collects = 0;
    void OnHandOver(const Args&) { ++handedOver; }
    void OnCollect(const Args&) { ++collects; }
};

// The scene in one walk: product models by kind (a model is counted once, its parts not at all), every other
// object by name.
struct Census {
    size_t others = 0;
    std::map<std::string, int> otherNames;
    std::map<std::string, int> models;
};

void take(const engine::SceneObject& o, const std::set<std::string>& modelKinds, Census& c) {
    // The tip panel makes a button the first time that many tips are out at once (five at most) and reuses it
    // after, and the gift clock drops a pooled antique on the line every few minutes once the second floor has
    // opened tips: both grow with the tips offered, not with production.
    if (o.name() == "tip(Clone)" || o.name() == "Antique(Clone)") return;
    if (modelKinds.count(o.name())) {
        ++c.models[o.name()];
        return;
    }
    ++c.others;
    ++c.otherNames[o.name()];
    for (size_t i = 0; i < o.childCount(); ++i) take(*o.child(i), modelKinds, c);
}

std::string differences(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
    std::ostringstream out;
    std::set<std::string> keys;
    for (auto& [k, v] : before) keys.insert(k);
    for (auto& [k, v] : after) keys.insert(k);
    for (auto& k : keys) {
        const int a = before.count(k) ? before.at(k) : 0;
        const int b = after.count(k) ? after.at(k) : 0;
        if (a != b) out << " " << k << " " << a << "->" << b;
    }
    return out.str();
}

int occurrences(const std::vector<DropProductView*>& list, const DropProductView* drop) {
    return static_cast<int>(std::count(list.begin(), list.end(), drop));
}

struct Case {
    const char* name;
    double collectEvery;  // seconds between two taps on collect; 0: never (the pile fills and overflows)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Frame times print as tenths of a second.
double seconds(double t) { return std::round(t * 10.0) / 10.0; }

class SteadyProductionTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(7);
        for (int i = 0; i < 200 && GameStateMgr::Instance().curState != GameState::Main; ++i) app->frame(1.0 / 60.0);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        Send::RegisterMsg(SendType::CreateShalfProduct, Listener<&ProductionProbe::OnHandOver>(&probe));
        Send::RegisterMsg(SendType::FactoryCoinCollect, Listener<&ProductionProbe::OnCollect>(&probe));
    }
    void TearDown() override {
        Send::UnregisterMsg(SendType::CreateShalfProduct, Listener<&ProductionProbe::OnHandOver>(&probe));
        Send::UnregisterMsg(SendType::FactoryCoinCollect, Listener<&ProductionProbe::OnCollect>(&probe));
    }

    FactoryView* view() const { return FactoryViewMgr::Instance().currentFactoryView; }
    ProductLineProxy* line() const { return view() ? view()->GetProductLine() : nullptr; }

    // The first floors of the first factory, each bought as its unlock panel buys it: the drill bores its layer,
    // then the new-floor window is closed.
    void buildFloors() {
        CurrencyMgr::Instance().SetGold(1e40);
        FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
        ASSERT_NE(factory, nullptr);
        ASSERT_NE(view(), nullptr);
        for (int id = 1; id <= kFloors; ++id) {
            FloorInfo* floor = factory->GetFloorInfoFromID(id);
            ASSERT_NE(floor, nullptr);
            ASSERT_TRUE(floor->TryUnlock(true, false)) << "floor " << id;
            for (int i = 0; i < 300 && !view()->IsDrillOver(); ++i) frame();
            ASSERT_TRUE(view()->IsDrillOver()) << "floor " << id;
            WindowMgr::Instance().CloseWindow("NewFloorWindow");
        }
        ASSERT_EQ(factory->GetUnlockFloorCount(), kFloors);
    }

    // One frame, a tap on collect when one is due, and the kinds of the product models now held.
    void frame() {
        app->frame(kStep);
        clock += kStep;
        if (GetParam().collectEvery > 0.0 && clock >= nextCollect) {
            nextCollect = clock + GetParam().collectEvery;
            EXPECT_EQ(PlayerActions::Call("collect", {}), "");
        }
        for (auto& [kind, n] : heldModels()) modelKinds.insert(kind);
    }

    // Product models held by the drops of the line, the product views of the floors and the new-floor window, by
    // kind.
    std::map<std::string, int> heldModels() const {
        std::map<std::string, int> held;
        if (ProductLineProxy* l = line())
            for (auto& drop : l->dropProductList)
                if (drop->State == ItemState::InUse && drop->ItemGO()) ++held[drop->ItemGO()->name()];
        if (FactoryView* v = view())
            for (auto& [id, floorView] : v->floorViewDic)
                for (auto* list : {&floorView->productUseList, &floorView->productWaitList})
                    for (ProductView* pv : *list)
                        if (pv->ItemGO) ++held[pv->ItemGO->name()];
        // The new-floor window keeps one model of each product it has shown.
        if (NewFloorWindow* win = NewFloorWindow::Instance())
            for (auto& [key, shown] : win->modleDic)
                if (shown && shown->parent()) ++held[shown->parent()->name()];
        return held;
    }

    Census census() const {
        Census c;
        const engine::Scene& scene = app->engine().scene();
        for (size_t i = 0; i < scene.rootCount(); ++i) take(*scene.root(i), modelKinds, c);
        return c;
    }

    // Every product model in the scene is held by a view or lies free in the pool, exactly once; empty when so.
    std::string unaccountedModels(const Census& c) const {
        const std::map<std::string, int> held = heldModels();
        std::ostringstream out;
        for (const std::string& kind : modelKinds) {
            const int inScene = c.models.count(kind) ? c.models.at(kind) : 0;
            const int inUse = held.count(kind) ? held.at(kind) : 0;
            const int free = static_cast<int>(ObjectPool::Instance().FreeCount(kind));
            if (inScene != inUse + free)
                out << " " << kind << ": " << inScene << " in the scene, " << inUse << " held, " << free << " free";
        }
        return out.str();
    }

    // Every drop in use is in exactly one place: on a shelf (resting or flying in), on a carrier, in the pile
    // (falling into the cart, resting there, or falling through to vanish) or in a leaving collector's load.
    // A drop in none of them would never be released. Empty when so.
    std::string misplacedDrops() const {
        const ProductLineProxy* l = line();
        std::ostringstream out;
        for (const auto& drop : l->dropProductList) {
            if (drop->State != ItemState::InUse) continue;
            const DropProductView* d = drop.get();
            int places = l->InPile(d) ? 1 : 0;
            for (const auto& shelf : l->allShalfList)
                places += occurrences(shelf->dropList, d) + occurrences(shelf->hideList, d);
            for (const auto& carrier : l->productList) places += occurrences(carrier->dropViewList, d);
            for (const auto& collector : l->collectViewList) places += occurrences(collector->suckList, d);
            if (places != 1)
                out << " " << (d->ItemGO() ? d->ItemGO()->path() : std::string("a drop without a model")) << " in "
                    << places << " places";
        }
        return out.str();
    }

    // Drops at rest in the collector's cart; the pile turns away the drop that would fill it.
    size_t restingInPile() const {
        const ProductLineProxy* l = line();
        return static_cast<size_t>(std::count_if(l->waitSuckDic.begin(), l->waitSuckDic.end(),
                                                 [](const auto& entry) { return entry.first->rb() == nullptr; }));
    }

    engine::LogCapture logs;
    std::unique_ptr<GameApp> app;
    ProductionProbe probe;
    std::set<std::string> modelKinds;
    double clock = 0.0;
    double nextCollect = 0.0;
};

TEST_P(SteadyProductionTest, NothingButOnDemandProductModelsIsAddedToTheScene) {
    ASSERT_NO_FATAL_FAILURE(buildFloors());
    // A raid wave brings its robber models and takes them away again: this census is of the production alone.
    EnemyMgr::Instance().SetIsShowEnemy(false);
    nextCollect = clock + GetParam().collectEvery;
    while (clock < kWarmUp) frame();

    const Census settled = census();
    ASSERT_EQ(unaccountedModels(settled), "");
    ASSERT_EQ(misplacedDrops(), "");
    const int handedBefore = probe.handedOver;
    const int collectsBefore = probe.collects;
    size_t fullestPile = 0;
    logs.clear();

    const double end = clock + kStretch;
    while (clock < end) {
        frame();
        const Census now = census();
        ASSERT_EQ(now.others, settled.others)
            << "at " << seconds(clock) << " s:" << differences(settled.otherNames, now.otherNames);
        ASSERT_EQ(unaccountedModels(now), "") << "at " << seconds(clock) << " s";
        ASSERT_EQ(misplacedDrops(), "") << "at " << seconds(clock) << " s";
        ASSERT_LT(restingInPile(), ProductLineProxy::suckCount) << "at " << seconds(clock) << " s";
        fullestPile = std::max(fullestPile, line()->PileCount());
    }

    // The stretch was production, not a stalled line: products kept coming, reached the pile and (when the
    // player collects) left with the collectors.
    EXPECT_GT(probe.handedOver - handedBefore, kFloors * 30);
    EXPECT_GE(fullestPile, 15u);
    if (GetParam().collectEvery > 0.0)
        EXPECT_GE(probe.collects - collectsBefore, static_cast<int>(kStretch / GetParam().collectEvery) - 1);
    else
        EXPECT_GE(line()->PileCount(), ProductLineProxy::suckCount - 1);
    for (const auto& l : logs.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Collecting, SteadyProductionTest,
                         ::testing::Values(Case{"CollectedEveryTwentySeconds", 20.0}, Case{"NeverCollected", 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
