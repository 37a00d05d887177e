#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/DrillInfo.h"
#include "game/factory_windows/NewFloorWindow.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/FightStartWindow.h"
#include "game/scene/ColorProxy.h"
#include "game/scene/DrillView.h"
#include "game/scene/FactoryMCView.h"
#include "game/scene/FactoryUI.h"
#include "game/scene/FloorView.h"
#include "game/scene/OilProxy.h"
#include "game/scene/OilView.h"
#include "tests/game/scene/FactoryViewTestSupport.h"

namespace {

using game::FactoryType;
using game::SendType;

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->selfActive(); }
template <class T>
bool shownC(const engine::Ref<T>& c) {
    return c && c->object()->selfActive();
}

class FactoryViewTest : public scene_test::SceneFixture {
protected:
    void SetUp() override { SceneFixture::SetUp(); }

    void start(int built, FactoryType type = FactoryType::Mining) {
        addWorld(100, 1, 2);
        addWorld(101, 3, 4);
        addFactory(1, type);
        for (int k = 2; k <= 4; ++k) addFactory(k);
        addProducts();
        writeTemplate("Prefab/Floor/Floor_1", scene_test::floorTemplate("Floor_1"));
        startEconomy(built);
        game::CurrencyMgr::Instance().SetGold(1e15);
        startViews();
        ASSERT_NE(current(), nullptr);
    }
    // Frames with the view manager's step, as the start-up component runs it.
    void run(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) {
            eng->frame(dt);
            views().Update();
        }
    }
    // Runs until the drill rests (at most `limit` seconds).
    void finishDrill(double limit = 10.0) {
        for (double t = 0; t < limit && !current()->IsDrillOver(); t += 0.1) run(1);
    }
    // The game's own new-floor window in the test's assets folder, so the drill run opens the real window.
    void useShippedNewFloorWindow() {
        std::ifstream in(std::string(STRATA_ASSETS_DIR) + "/ui/Win_NewFloorWindow.json", std::ios::binary);
        write("ui/Win_NewFloorWindow.json", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    static float expectedDrillY(int index) {
        return 8.7f - (static_cast<float>(index) * 0.447f + (index > 4 ? 0.61f : 0.0f)) - 0.65f;
    }
};

// Which soil shows, and where the drill and its parts are, for the deepest built floor.
TEST_F(FactoryViewTest, SoilAndDrillFollowTheLastBuiltFloor) {
    start(1);
    game::FactoryView* v = current();
    ASSERT_EQ(v->soilDic.size(), 10u);
    struct Case {
        int built;
        int index;  // drill place
    };
    for (const Case c : std::vector<Case>{{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {10, 10}}) {
        SCOPED_TRACE("built " + std::to_string(c.built));
        build(1, c.built);
        v->RefreshSoild();
        for (int i = 0; i < 10; ++i) {
            const bool full = c.built > 0 ? i > c.built : i != 0;
            const bool half = c.built > 0 ? i == c.built : i == 0;
            EXPECT_EQ(shown(v->soilDic.at(i)), full) << "full " << i;
            EXPECT_EQ(shown(v->soilHalfDic.at(i)), half) << "half " << i;
        }
        EXPECT_EQ(shown(v->drillTop), c.built == 0);
        EXPECT_EQ(shown(v->drill2GO), c.index == 4 || c.index == 5);
        if (c.built > 0) {
            EXPECT_FLOAT_EQ(v->drillDustTR->transform().localPosition().y, c.built == 10 ? 2.0f : 0.0f);
        }
        EXPECT_TRUE(near(v->GetDrillPos()->position(), v->GetDrillTargetPos(c.index)));
    }
    // The cap comes back at full size.
    EXPECT_EQ(v->drillTop->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(FactoryViewTest, DrillTargetsGoDownLayerByLayerWithAGapBelowTheFifth) {
    start(1);
    game::FactoryView* v = current();
    struct Case {
        int index;
        float y;
    };
    for (const Case c : std::vector<Case>{{0, 8.05f}, {4, 6.262f}, {5, 5.205f}, {10, 2.97f}}) {
        SCOPED_TRACE(c.index);
        const glm::vec3 p = v->GetDrillTargetPos(c.index);
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_NEAR(p.y, expectedDrillY(c.index), 1e-5f);
        // EnvRoot at x 0.5; the drill authored at z -10.2.
        EXPECT_NEAR(p.x, 0.666f, 1e-5f);
        EXPECT_NEAR(p.z, -10.2f, 1e-5f);
    }
}

// Buying floor 2 drills from layer 1 to 2 in 0.447 × 2 / 0.442 s; at the end the new-floor window opens for the
// floor and its layer, the floor view is built, and the soil of layer 2 is open.
TEST_F(FactoryViewTest, DrillRunOpensTheNewFloorWindowWhenItArrives) {
    useShippedNewFloorWindow();
    start(1);
    game::FactoryView* v = current();
    const float T = 0.447f * 2.0f / 0.442f;
    EXPECT_NEAR(v->DrillDuration(v->GetDrillTargetPos(2)), T, 1e-4f);

    ASSERT_TRUE(floor(2).TryUnlock(false, false));
    EXPECT_FALSE(v->IsDrillOver());
    EXPECT_FLOAT_EQ(v->effctSpeed, 5.0f);
    EXPECT_TRUE(shownC(v->effectDrill));
    EXPECT_FALSE(shownC(v->effectIdle));

    run(20);  // 1.9 s of tween time: the first frame only starts it
    EXPECT_FALSE(opened("NewFloorWindow"));
    EXPECT_EQ(v->GetFloorViewWithID(2), nullptr);
    EXPECT_FALSE(shown(v->soilHalfDic.at(1)));  // the half layer above goes first, in 0.2 s
    EXPECT_TRUE(shown(v->soilDic.at(2)));

    run(2);
    EXPECT_TRUE(v->IsDrillOver());
    EXPECT_TRUE(game::WindowMgr::Instance().IsOpen("NewFloorWindow"));
    game::NewFloorWindow* win = game::NewFloorWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->floorInfo, &floor(2));
    EXPECT_EQ(win->FloorID, 2);
    ASSERT_NE(v->GetFloorViewWithID(2), nullptr);
    EXPECT_EQ(v->GetFloorViewWithID(2)->State, game::ItemState::InUse);
    EXPECT_FALSE(shown(v->soilDic.at(2)));
    EXPECT_TRUE(shown(v->soilHalfDic.at(2)));
    EXPECT_TRUE(near(v->GetDrillPos()->position(), v->GetDrillTargetPos(2)));
    EXPECT_FLOAT_EQ(v->effctSpeed, 1.0f);
    EXPECT_TRUE(shownC(v->effectIdle));
    EXPECT_FALSE(shownC(v->effectDrill));
    // The panel moved on to the next floor.
    EXPECT_EQ(v->GetFactoryUI()->GetFloorInfo(), &floor(3));
    EXPECT_TRUE(v->GetFactoryUI()->ItemGO()->selfActive());
}

// A view put away during a run never opens the window; shown again it has the new floor and a calm drill.
TEST_F(FactoryViewTest, PuttingAwayDuringARunOpensNoWindow) {
    start(1);
    game::FactoryView* v = current();
    ASSERT_TRUE(floor(2).TryUnlock(false, false));
    run(5);
    game::Send::SendMsg(SendType::NextFactory);
    ASSERT_NE(current(), v);
    EXPECT_TRUE(v->IsDrillOver());
    run(40);
    EXPECT_FALSE(opened("NewFloorWindow"));

    game::Send::SendMsg(SendType::PreFactory);
    ASSERT_EQ(current(), v);
    EXPECT_NE(v->GetFloorViewWithID(2), nullptr);
    EXPECT_FLOAT_EQ(v->effctSpeed, 1.0f);
    EXPECT_TRUE(shownC(v->effectIdle));
    EXPECT_FALSE(shownC(v->effectDrill));
    EXPECT_TRUE(near(v->GetDrillPos()->position(), v->GetDrillTargetPos(2)));
    run(40);
    EXPECT_FALSE(opened("NewFloorWindow"));
}

// A layer flattened by an earlier run is shown at its authored height when a factory is shown from the start
// again (a world reset brings the same factory ids back).
TEST_F(FactoryViewTest, DrilledLayerShownAgainHasItsHeightBack) {
    start(1);
    game::FactoryView* v = current();
    ASSERT_TRUE(floor(2).TryUnlock(false, false));
    finishDrill();
    EXPECT_FLOAT_EQ(v->soilDic.at(2)->transform().localScale().z, 0.0f);
    EXPECT_FLOAT_EQ(v->soilHalfDic.at(1)->transform().localScale().z, 0.0f);
    build(1, 0);
    v->RefreshSoild();
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(shown(v->soilDic.at(i)));
        EXPECT_FLOAT_EQ(v->soilDic.at(i)->transform().localScale().z, 0.5f) << i;
    }
    build(1, 1);
    v->RefreshSoild();
    EXPECT_FLOAT_EQ(v->soilHalfDic.at(1)->transform().localScale().z, 0.5f);
}

// Floor views are built from the pool once and taken back by the same floor after a switch.
TEST_F(FactoryViewTest, KeptFloorViewsAreReusedForTheSameFloor) {
    start(3);
    game::FactoryView* v = current();
    std::vector<game::FloorView*> before;
    for (int id = 1; id <= 3; ++id) before.push_back(v->GetFloorViewWithID(id));
    for (auto* f : before) ASSERT_NE(f, nullptr);
    EXPECT_EQ(v->GetFactoryDicCount(), 3);

    game::Send::SendMsg(SendType::NextFactory);
    EXPECT_EQ(v->GetFactoryDicCount(), 0);
    EXPECT_EQ(v->floorViewList.size(), 3u);
    for (auto* f : before) EXPECT_EQ(f->State, game::ItemState::None);
    game::Send::SendMsg(SendType::PreFactory);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(v->GetFloorViewWithID(id), before[id - 1]) << id;
        EXPECT_EQ(before[id - 1]->FloorInfo, &floor(id));
        EXPECT_EQ(before[id - 1]->State, game::ItemState::InUse);
    }
    EXPECT_TRUE(v->floorViewList.empty());
    EXPECT_EQ(countNamed("Floor_1(Clone)"), 3);

    // A newly built floor gets a new view; the platform material goes by the floor's product id.
    build(1, 4);
    game::Send::SendMsg(SendType::TryCreateFloorView);
    ASSERT_NE(v->GetFloorViewWithID(4), nullptr);
    EXPECT_EQ(countNamed("Floor_1(Clone)"), 4);
    ASSERT_NE(v->matUp, nullptr);
    ASSERT_NE(v->matDown, nullptr);
    EXPECT_NE(v->matUp, v->matDown);
}

// Debris: one particle every 2 s of effect time; effect time runs five times faster while drilling.
TEST_F(FactoryViewTest, DebrisCadenceAtRestAndWhileDrilling) {
    start(1);
    game::FactoryView* v = current();
    struct Case {
        const char* what;
        float speed;
        double dt;
        int frames;
        int particles;
    };
    const std::vector<Case> cases = {{"at rest", 1.0f, 0.25, 40, 5}, {"drilling", 5.0f, 0.2, 20, 10}};
    int total = countNamed("block(Clone)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v->effectTime = 0.0f;
        v->effctSpeed = c.speed;
        run(c.frames, c.dt);
        const int now = countNamed("block(Clone)");
        EXPECT_EQ(now - total, c.particles);
        total = now;
    }
    // A hidden drill makes no debris.
    v->effctSpeed = 1.0f;
    v->drillGO->setActive(false);
    run(40, 0.25);
    EXPECT_EQ(countNamed("block(Clone)"), total);
}

// A view kept while the player changed drills shows the new drill's effects when it comes back.
TEST_F(FactoryViewTest, KeptViewTakesTheNewDrillsEffects) {
    start(1);
    game::FactoryView* v = current();
    ASSERT_EQ(v->effectIdleList.size(), 2u);
    EXPECT_TRUE(shownC(v->effectIdleList[0]));
    game::Send::SendMsg(SendType::NextFactory);

    auto& drills = game::DrillMgr::Instance();
    drills.CurDrillInfo = drills.GetDrillFromID(1);
    ASSERT_NE(drills.CurDrillInfo, nullptr);
    drills.CurDrillInfo->TryADUnlock();
    ASSERT_EQ(drills.GetUnlockIndex(), 1);

    game::Send::SendMsg(SendType::PreFactory);
    ASSERT_EQ(current(), v);
    ASSERT_NE(v->curDrillView, nullptr);
    EXPECT_EQ(v->curDrillView->Index, 1);
    EXPECT_FALSE(shownC(v->effectIdleList[0]));
    EXPECT_TRUE(shownC(v->effectIdleList[1]));
    EXPECT_EQ(v->effectIdle.get(), v->effectIdleList[1].get());
    EXPECT_EQ(v->effectDrill.get(), v->effectDrillList[1].get());
}

// The fight button shows the raid level only for the raid's target while the raid waits to attack.
TEST_F(FactoryViewTest, FightButtonOnlyForTheWaitingTarget) {
    start(1);
    game::FactoryView* v = current();
    auto& enemy = game::EnemyMgr::Instance();
    enemy.m_enemyAttackLevel = 3;
    struct Case {
        const char* what;
        int target;
        game::EnemyFightState state;
        int built;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"target waiting", 1, game::EnemyFightState::WaitAttack, 1, true},
        {"target attacking", 1, game::EnemyFightState::Attack, 1, false},
        {"no raid", 1, game::EnemyFightState::None, 1, false},
        {"other factory", 2, game::EnemyFightState::WaitAttack, 1, false},
        {"target not open", 1, game::EnemyFightState::WaitAttack, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(1, c.built);
        enemy.fightState = c.state;
        v->RefreshFightBtnFor(&factory(c.target));
        EXPECT_EQ(shownC(v->btnFight), c.shows);
        if (c.shows) {
            EXPECT_EQ(v->txtLevel->text, "Level3");
        }
    }
    // A click opens the fight window. Without a raid target the button stays hidden.
    writeTemplate("ui/Win_FightStartWindow",
                  R"({"name": "Win_FightStartWindow", "components": [{"type": "RectTransform"},
                      {"type": "FightStartWindow"}, {"type": "WindowInfo"}]})");
    build(1, 1);
    enemy.fightState = game::EnemyFightState::WaitAttack;
    v->RefreshFightBtnFor(&factory(1));
    v->btnFight->click();
    EXPECT_TRUE(opened("FightStartWindow"));
    ASSERT_NE(game::FightStartWindow::Instance(), nullptr);
    EXPECT_EQ(game::FightStartWindow::Instance()->setDataCount, 1);
    v->RefreshFightBtn();
    EXPECT_FALSE(shownC(v->btnFight));
}

// Oil jars: one view per well of the factory, filled by the well's progress, refreshed by its own message.
TEST_F(FactoryViewTest, OilJarsFollowTheirWells) {
    start(1);
    game::FactoryView* v = current();
    ASSERT_EQ(v->oilViewDic.size(), 3u);
    const auto* wells = game::OilMgr::Instance().GetOilInfos(1);
    ASSERT_NE(wells, nullptr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(v->oilViewDic.at(i)->GetOilInfo(), (*wells)[i - 1]);
        EXPECT_TRUE(v->oilViewDic.at(i)->ItemGO()->selfActive());
    }
    game::OilInfo* well = (*wells)[1];
    well->SetState(game::OilState::Unlock);
    well->SetOilTime(150);
    game::Send::SendMsg(SendType::RefreshOilProgress, game::MakeArgs(well));
    // Low 0.5 + (4 - 0.5) × (1 - 150 / 600)
    EXPECT_NEAR(v->oilViewDic.at(2)->ItemGO()->transform().localScale().z, 0.5f + 3.5f * 0.75f, 1e-5f);
    EXPECT_NEAR(v->oilViewDic.at(1)->ItemGO()->transform().localScale().z, 4.0f, 1e-5f);

    game::Send::SendMsg(SendType::NextFactory);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(v->oilViewDic.at(i)->GetOilInfo(), nullptr);
        EXPECT_FALSE(v->oilViewDic.at(i)->ItemGO()->selfActive());
    }
}

class FactoryMCViewTest : public FactoryViewTest {};

// The MC soil is one column of blocks: the drill cracks the block above the new floor and dissolves it; the
// block is gone half way through the run.
TEST_F(FactoryMCViewTest, DrillCracksAndDissolvesTheBlockAboveTheNewFloor) {
    useShippedNewFloorWindow();
    start(0, FactoryType::MC);
    auto* v = dynamic_cast<game::FactoryMCView*>(current());
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->soilDic.size(), 10u);
    ASSERT_EQ(v->crackDic.size(), 10u);
    EXPECT_TRUE(shown(v->drillIdle));
    EXPECT_FALSE(shown(v->drillPs));
    struct Case {
        int floorID;
        int key;
    };
    for (const Case c : std::vector<Case>{{1, 0}, {2, 1}, {6, 5}, {10, 9}}) {
        SCOPED_TRACE(c.floorID);
        build(1, c.floorID - 1);
        v->RefreshSoild();
        for (int i = 0; i < 10; ++i) v->soilDic.at(i)->setActive(true);
        auto* crack = v->crackDic.at(c.key).get();
        ASSERT_NE(crack, nullptr);
        const float T = v->DrillDuration(v->GetDrillTargetPos(c.floorID));

        ASSERT_TRUE(floor(c.floorID).TryUnlock(false, false));
        EXPECT_TRUE(crack->object()->selfActive());
        EXPECT_FLOAT_EQ(crack->sharedMaterial()->getFloat("_DissolveCutoff"), 1.0f);
        EXPECT_TRUE(shown(v->drillPs));
        EXPECT_FALSE(shown(v->drillIdle));

        // Half of the dissolve time: half of the way from 1 to 0.6.
        const int quarter = static_cast<int>(std::floor(T * 0.25f / 0.05f));
        run(1 + quarter, 0.05);
        EXPECT_NEAR(crack->sharedMaterial()->getFloat("_DissolveCutoff"), 1.0f - 0.4f * quarter * 0.05f / (T * 0.5f),
                    1e-3f);
        EXPECT_TRUE(shown(v->soilDic.at(c.key)));
        run(static_cast<int>(std::ceil(T * 0.25f / 0.05f)) + 2, 0.05);
        EXPECT_NEAR(crack->sharedMaterial()->getFloat("_DissolveCutoff"), 0.6f, 1e-5f);
        EXPECT_FALSE(shown(v->soilDic.at(c.key)));
        EXPECT_FALSE(crack->object()->selfActive());

        finishDrill();
        EXPECT_TRUE(opened("NewFloorWindow"));
        ASSERT_NE(game::NewFloorWindow::Instance(), nullptr);
        EXPECT_EQ(game::NewFloorWindow::Instance()->FloorID, c.floorID);
        EXPECT_FALSE(shown(v->drillPs));
        EXPECT_TRUE(shown(v->drillIdle));
    }
}

// MC soil shows the blocks from the deepest built floor's layer down; nothing changes without a built floor.
TEST_F(FactoryMCViewTest, SoilShowsTheBlocksFromTheLastBuiltLayerDown) {
    start(4, FactoryType::MC);
    game::FactoryView* v = current();
    v->RefreshSoild();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shown(v->soilDic.at(i)), i >= 4) << i;
    EXPECT_TRUE(shown(v->drill2GO));
    build(1, 0);
    v->RefreshSoild();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shown(v->soilDic.at(i)), i >= 4) << i;
    EXPECT_TRUE(shown(v->drillTop));
    views().HideSoild();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(shown(v->soilDic.at(i))) << i;
}

}  // namespace

namespace {

// The shipped factory templates carry every part the views bind (skipped until the art is in the assets).
class ShippedFactoryTemplateTest : public scene_test::SceneFixture {
protected:
    ShippedFactoryTemplateTest() : SceneFixture(true) {}
};

TEST_F(ShippedFactoryTemplateTest, ViewsBindEveryPartOfTheShippedFactories) {
    struct Case {
        int factoryID;
        FactoryType type;
    };
    const std::vector<Case> cases = {{1, FactoryType::Mining}, {5, FactoryType::Cow}, {9, FactoryType::MC}};
    std::vector<Case> present;
    for (const auto& c : cases)
        if (eng->assets().loadTemplate("Prefab/Factory/" + shippedMap(c.factoryID)) &&
            eng->assets().loadTemplate("Prefab/Floor/" + shippedFloor(c.factoryID)))
            present.push_back(c);
    if (present.empty()) GTEST_SKIP() << "no shipped factory templates yet";

    addWorld(100, 1, 12);
    for (int k = 1; k <= 12; ++k)
        addFactory(k, k >= 9 ? FactoryType::MC : k >= 5 ? FactoryType::Cow : FactoryType::Mining);
    addProducts();
    startEconomy(1);
    game::CurrencyMgr::Instance().SetGold(1e15);
    for (const auto& c : present) {
        SCOPED_TRACE(shippedMap(c.factoryID));
        build(c.factoryID, 1);
        mgr().SetCurFactoryID(c.factoryID);
        if (!current()) startViews();
        game::FactoryView* v = current();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->GetFactoryInfo(), &factory(c.factoryID));
        const bool mc = c.type == FactoryType::MC;
        EXPECT_EQ(dynamic_cast<game::FactoryMCView*>(v) != nullptr, mc);

        EXPECT_EQ(v->soilDic.size(), 10u);
        if (!mc) {
            EXPECT_EQ(v->soilHalfDic.size(), 10u);
        } else {
            auto* m = dynamic_cast<game::FactoryMCView*>(v);
            EXPECT_EQ(m->crackDic.size(), 10u);
            for (auto& [i, crack] : m->crackDic) EXPECT_NE(crack.get(), nullptr) << i;
            EXPECT_TRUE(m->drillPs && m->drillIdle);
        }
        for (auto* part : {&v->drillGO, &v->drillTop, &v->drill2GO, &v->drillModleTR, &v->drillEffectTR,
                           &v->FloorParent, &v->transporGO, &v->enemeySpawnTR})
            EXPECT_NE(part->get(), nullptr);
        ASSERT_NE(v->drillModleTR.get(), nullptr);
        EXPECT_EQ(v->effectIdleList.size(), v->drillModleTR->childCount());
        EXPECT_EQ(v->effectDrillList.size(), v->drillModleTR->childCount());
        for (auto& e : v->effectIdleList) EXPECT_NE(e.get(), nullptr);
        for (auto& e : v->effectDrillList) EXPECT_NE(e.get(), nullptr);
        EXPECT_NE(v->drillDustTR.get(), nullptr);
        EXPECT_GE(v->oilViewDic.size(), 3u);
        for (auto& [i, oil] : v->oilViewDic) EXPECT_NE(oil->GetOilProxy(), nullptr) << i;
        EXPECT_TRUE(v->btnFight && v->txtLevel && v->enemyPath);
        EXPECT_NE(v->GetProductLine(), nullptr);

        game::FactoryUI* ui = v->GetFactoryUI();
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(ui->Lock && ui->btnUnlock && ui->txtCost && ui->TimeLock && ui->BuildingPermit && ui->btnBuilding &&
                    ui->txtBuildingCost && ui->BuildingPermitPending && ui->txtTime && ui->btnAD && ui->btnSkip &&
                    ui->txtSkipCost && ui->TextEfficiency);

        ASSERT_NE(v->GetFloorViewWithID(10 * c.factoryID - 9), nullptr);
        EXPECT_NE(v->GetFloorViewWithID(10 * c.factoryID - 9)->Root, nullptr);
        EXPECT_FALSE(logs.contains("Soli Dic Error"));

        // The whole path of a purchase on the shipped art.
        game::WindowMgr::Instance().opened.clear();
        // Deeper factories price their floors far above any fixed wallet: top it up to this floor's price.
        game::CurrencyMgr::Instance().SetGold(floor(10 * c.factoryID - 8).GetUnlockCost() * 2 + 1e15);
        ASSERT_TRUE(floor(10 * c.factoryID - 8).TryUnlock(false, false));
        for (int i = 0; i < 100 && !v->IsDrillOver(); ++i) {
            eng->frame(0.1);
            views().Update();
        }
        EXPECT_TRUE(opened("NewFloorWindow"));
        EXPECT_NE(v->GetFloorViewWithID(10 * c.factoryID - 8), nullptr);
    }
}

}  // namespace
