/*
 * Sets up one floor of the game scene for tests: templates in a temporary assets folder, two
 * factories in the tables, and the economy managers running. SetUp writes the assets, then fills
 * the tables, then starts the managers, so a test can begin at once with floor() to put a floor
 * into a chosen state and bind() to get a view showing it. The fixture owns the views it hands out
 * and destroys them before the base fixture is torn down.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefFloor.h"
#include "game/config/RefMap.h"
#include "game/config/RefProduct.h"
#include "game/config/RefUnits.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/scene/FloorView.h"
#include "tests/game/core/TempAssets.h"
#include "tests/support/GameFixture.h"
#include "tests/support/WorldRows.h"

namespace scene_test {

// The floor template the views bind: every child path the floor view and its panel look up, and nothing else.
inline const char* kFloorTemplate = R"({
  "name": "Floor_1",
  "components": [{"type": "Animator"}, {"type": "VisibleProxy"}],
  "children": [
    {"name": "Root", "children": [
      {"name": "StartPoint", "position": [-1, 0, 0]},
      {"name": "TargetPoint", "position": [1, 0, 0]},
      {"name": "Products"},
      {"name": "coinCount", "position": [0.1, 0.3, 0]},
      {"name": "road", "children": [
        {"name": "productLineUI", "children": [
          {"name": "level", "components": [{"type": "Text"}],
           "children": [{"name": "IconMedal", "components": [{"type": "Image"}]}]},
          {"name": "TextEfficiency", "components": [{"type": "Text"}]},
          {"name": "btnUpgrade", "components": [{"type": "Image"}, {"type": "Button"}], "children": [
            {"name": "Text", "components": [{"type": "Text"}]},
            {"name": "FX_getCoin2", "children": [
              {"name": "getcash", "components": [{"type": "ParticleSystem", "fields": {"playOnEnable": false}}]}]}]},
          {"name": "btnReset", "components": [{"type": "Button"}]},
          {"name": "btnOilUnlock", "components": [{"type": "Button"}],
           "children": [{"name": "txtDes", "components": [{"type": "Text"}]}]},
          {"name": "btnOilStart", "components": [{"type": "Button"}]},
          {"name": "OilTime", "children": [{"name": "txtDes", "components": [{"type": "Text"}]}]},
          {"name": "fillBg", "components": [{"type": "Image"}],
           "children": [{"name": "fill", "components": [{"type": "Image"}]}]},
          {"name": "stars", "children": [
            {"name": "s1", "children": [{"name": "on"}]}, {"name": "s2", "children": [{"name": "on"}]},
            {"name": "s3", "children": [{"name": "on"}]}, {"name": "s4", "children": [{"name": "on"}]},
            {"name": "s5", "children": [{"name": "on"}]}]},
          {"name": "Guide", "children": [{"name": "Click"}]}]},
        {"name": "Plane", "components": [{"type": "Animator"}]},
        {"name": "OilPos", "position": [0.5, 0.2, 0]},
        {"name": "JumpPos"},
        {"name": "oilLock"},
        {"name": "oilUnlock", "children": [
          {"name": "Piple"}, {"name": "Sphere"}, {"name": "OilTank003", "scale": [1, 1, 0]},
          {"name": "FX_getCoin2", "children": [
            {"name": "getcash", "components": [{"type": "ParticleSystem", "fields": {"playOnEnable": false}}]}]}]},
        {"name": "Level", "children": [
          {"name": "Step1"}, {"name": "Step2"}, {"name": "Step3"}, {"name": "Step4"}, {"name": "Step5"}]}]}]},
    {"name": "btnGuard", "components": [{"type": "SoldierClickProxy"}], "children": [{"name": "Guard"}]},
    {"name": "platform06"},
    {"name": "AirSupport"}]
})";

// A plain product model: the visible model as the first child, with a collider.
inline std::string productTemplate(const std::string& name) {
    // The first raw string ends just after an opening quote and the second begins with the closing
    // one, so the name lands between them. MineProxy sits on the root, but the collider is on the
    // Model child, so a hit on the collider has to be traced up to the parent.
    return R"({"name": ")" + name + R"(", "scale": [0.2, 0.2, 0.2], "components": [{"type": "MineProxy"}],
               "children": [{"name": "Model", "components": [{"type": "BoxCollider"}]}]})";
}

// A game on a small assets folder: two factories of ten floors in world 100 (floor k of factory 1 has FloorID k,
// grind rate k and product 30 + k), the object templates of the floor scene, and the economy managers started.
class FloorSceneFixture : protected core_test::TempAssets, public testing_support::GameFixture {
protected:
    // dir() is usable here because TempAssets is the first base and is therefore already
    // constructed.
    FloorSceneFixture() : GameFixture(dir()) {}

    void SetUp() override {
        GameFixture::SetUp();
        writeTemplate("Prefab/Floor/Floor_1", kFloorTemplate);
        // The ids match the products of the floor rows, which start at 31 for both factories:
        // floor 1 uses Mineral_31 and floor 10 uses Mineral_40. Changing the start id in
        // addFactory means changing this range too.
        for (int id = 31; id <= 40; ++id) {
            const std::string name = "Mineral_" + std::to_string(id);
            writeTemplate("Prefab/Product/" + name, productTemplate(name));
        }
        // Replacement models exist for these three ids only; a test that needs another one has to
        // write its template first.
        for (int id : {7, 31, 33}) {
            const std::string name = "MineralReplace_" + std::to_string(id);
            writeTemplate("Prefab/Product/" + name, productTemplate(name));
        }
        writeTemplate("Prefab/Antique/Antique", R"({"name": "Antique"})");
        // The json delimiter is needed because the node name "Text (M3D)" contains a closing
        // bracket followed by a quote, which would end a plain raw string in the middle of the
        // text.
        writeTemplate("Prefab/Particles/coinCount",
                      R"json({"name": "coinCount", "components": [{"type": "Animator"}],
                          "children": [{"name": "Text (M3D)", "components": [{"type": "Txt3DModule"}]}]})json");
        writeTemplate("Prefab/Particles/flyReset",
                      R"({"name": "flyReset",
                          "children": [{"name": "sprite", "components": [{"type": "SpriteRenderer"}]}]})");
        // The explicit std::string makes the first + a string join; two plain character pointers
        // cannot be added.
        for (const char* fx : {"fx_smoke", "LevelUp"})
            writeTemplate(std::string("Prefab/Particles/") + fx,
                          std::string(R"({"name": ")") + fx + R"(", "components": [{"type": "ParticleSystem"}]})");
        // One template for each character name a number may be put together from. A test whose
        // numbers need another glyph has to add it here.
        for (const char* glyph : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "x", "dot", "K", "M"})
            writeTemplate(std::string("Prefab/Num/") + glyph,
                          std::string(R"({"name": ")") + glyph + R"(", "components": [{"type": "WorldText"}]})");
        writePng("Atlas/UI/ranking1", 8, 8);
        writePng("Atlas/UI/ranking2", 8, 8);

        // Units K, M, B (the last row is never shown).
        game::D2TableMgr::LoadByTable(
            game::RefUnits::cacheMap(),
            game::D2TableMgr::LoadTableByText("units", "c\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n", 2, 3));
        addWorld(100, 1, 2);
        addFactory(1);
        addFactory(2);
        for (int lv = 1; lv <= 25; ++lv) {
            auto row = std::make_unique<game::RefProduct>();
            row->Lv = lv;
            row->Speed = 0.5f;
            game::RefProduct::cacheMap().put(lv, std::move(row));
        }
        // The managers start once the tables are filled. Those shared with
        // SceneFixture::startEconomy start in the same order as there, and BoostMgr comes last.
        game::ObjectPool::Instance().Init();
        game::CurrencyMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        game::OilMgr::Instance().Init();
        game::BoostMgr::Instance().Init();
    }

    void TearDown() override {
        // The views are built on scene objects, so they must go while the scene still stands.
        // Without this line they would live until the fixture's destructor, after the base
        // TearDown.
        views.clear();
        GameFixture::TearDown();
    }

    // An unlocked floor of factory 1 at `level` (position = FloorID).
    game::FloorInfo& floor(int floorID, int level = 1, int prestige = 0) {
        // This changes the floor as well as finding it: floor(3, 20) followed by floor(3) leaves
        // it at level 1 with prestige 0. Keep the returned reference instead of calling again. The
        // factory is fixed at 1, so floorID must be from 1 to 10. RefreshData comes last so that
        // it works from the new level, prestige and state.
        game::FloorInfo& f = *game::FactoryMgr::Instance().GetFloorInfoFromID(1, floorID);
        f.SetLevel(level);
        f.SetPrestigeLv(prestige);
        f.State = game::FloorState::Unlock;
        f.RefreshData();
        return f;
    }

    // A floor view on a fresh floor object from the pool (not yet bound).
    game::FloorView& makeView() {
        engine::SceneObject* go = game::ObjectPool::Instance().Get("Floor", "Floor_1", nullptr, false);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns a reference.
        EXPECT_NE(go, nullptr);
        // Each view has its own allocation, so references returned earlier stay valid when the
        // vector grows.
        views.push_back(std::make_unique<game::FloorView>(go, game::FactoryType::Mining));
        return *views.back();
    }

    // A view bound to a floor, as the factory view binds it.
    game::FloorView& bind(game::FloorInfo& f, bool isShowAnim = false) {
        game::FloorView& v = makeView();
        // The view is given the address of `f`, so pass the reference that floor() returned and
        // not a local copy; the view and FactoryMgr then work on the same floor.
        v.SetData(&f, 0.447f, nullptr, isShowAnim);
        return v;
    }

    // Null counts as not shown, so a check that something is hidden also passes when the object
    // was not found. Check for null separately where that matters.
    static bool shown(const engine::SceneObject* o) { return o && o->treeActive(); }
    // Asks the object that holds the component; the component's own state plays no part.
    static bool shown(const engine::Component* c) { return c && c->object()->treeActive(); }

    std::vector<std::unique_ptr<game::FloorView>> views;

private:
    void addWorld(int index, int start, int end) { testing_support::addWorldRow(index, start, end); }
    // Both factories share the Floor_1 template. SetUp writes no template for the MapName given
    // here, since these tests take floors straight from the pool.
    void addFactory(int k) {
        testing_support::addFloorRows(k, 31);
        auto map = std::make_unique<game::RefMap>();
        map->Index = k;
        map->MapName = "Factory_" + std::to_string(k);
        map->FactoryType = game::FactoryType::Mining;
        map->FloorName = "Floor_1";
        game::RefMap::cacheMap().put(k, std::move(map));
    }
};

}  // namespace scene_test
