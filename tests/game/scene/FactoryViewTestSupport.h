/*
 * Builds a small assets folder, config tables and a running economy so that factory view tests
 * work on known data. The string helpers nest into one another to give template JSON, which the
 * fixture writes to disk, while rows for worlds, floors, maps and products go into the in-memory
 * tables. A test fills the tables first, with standardTables or its own add calls, then calls
 * startEconomy and after that startViews; the lookup helpers read the manager singletons those
 * steps set up. BusLog stands apart from the fixture and keeps the order of the messages a test
 * registers for.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/config/RefFloor.h"
#include "game/config/RefMap.h"
#include "game/config/RefProduct.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/core/TempAssets.h"
#include "tests/support/GameFixture.h"
#include "tests/support/WorldRows.h"

namespace scene_test {

// JSON of one template node: {"name": ..., <extra>, "children": [...]}.
inline std::string node(const std::string& name, const std::vector<std::string>& children = {},
                        const std::string& extra = "") {
    // The text is joined as is, without escaping, so a quote or backslash in a name would break
    // the JSON. `extra` holds ready-made members with no comma at either end, because the
    // separator is added here: a node "a" with the extra "active": false becomes {"name": "a",
    // "active": false}.
    std::string s = "{\"name\": \"" + name + "\"";
    if (!extra.empty()) s += ", " + extra;
    if (!children.empty()) {
        s += ", \"children\": [";
        for (size_t i = 0; i < children.size(); ++i) s += (i ? ", " : "") + children[i];
        s += "]";
    }
    return s + "}";
}
// Gives one whole component object for use inside comps(). `fields` is the inside of the fields
// object without its braces; when it is empty the "fields" key is left out.
inline std::string comp(const std::string& type, const std::string& fields = "") {
    return "{\"type\": \"" + type + "\"" + (fields.empty() ? "" : ", \"fields\": {" + fields + "}") + "}";
}
// Gives a bare "components" member rather than an object, so that it fits the `extra` argument of
// node(). A node that needs a position or scale as well must join the two strings with a comma
// itself.
inline std::string comps(const std::vector<std::string>& list) {
    std::string s = "\"components\": [";
    for (size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + list[i];
    return s + "]";
}
inline std::string button(const std::string& name, const std::vector<std::string>& children = {}) {
    return node(name, children, comps({comp("Button")}));
}
inline std::string text(const std::string& name) { return node(name, {}, comps({comp("Text")})); }
// The parent takes the bare prefix and the children add an index from 0: layers("soil", 10) gives
// a node soil that holds soil0 to soil9.
inline std::string layers(const std::string& prefix, int n, const std::string& childOfEach = "") {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(node(prefix + std::to_string(i),
                           childOfEach.empty() ? std::vector<std::string>{} : std::vector<std::string>{childOfEach},
                           "\"scale\": [1, 1, 0.5]"));
    return node(prefix, out);
}

// The unlock panel with every part it binds.
inline std::string factoryPanel() {
    // Two buttons share the name btnUpgrade, one under Lock and one under TimeLock/BuildingPermit,
    // so the name alone does not tell them apart; a test has to go by the path.
    return node("FactoryUI", {node("Lock", {button("btnUpgrade", {text("Text")})}),
                              node("TimeLock", {node("BuildingPermit", {button("btnUpgrade", {text("Text")})}),
                                                node("BuildingPermitPending", {text("TextTime"), button("btnSkip"),
                                                                               button("btnDiamond", {text("Text")}),
                                                                               text("TextEfficiency")})})});
}

// A factory with every part the views bind, ten soil layers (or ten MC blocks with cracks), two drill models
// and three oil jars; EnvRoot sits at x 0.5 so that the drill's x is not the origin's.
inline std::string factoryTemplate(const std::string& name, bool mc) {
    // Makes root0 and root1 under `root`, each with a ColorProxy. Only the idle set passes dust =
    // true and gets a "dust" child.
    auto drillEffects = [](const std::string& root, bool dust) {
        std::vector<std::string> out;
        for (int i = 0; i < 2; ++i)
            out.push_back(node(root + std::to_string(i),
                               dust ? std::vector<std::string>{node("dust")} : std::vector<std::string>{},
                               comps({comp("ColorProxy")})));
        return node(root, out);
    };
    // The two kinds differ in the name of the soil node as well as its content: MCsoil holds
    // block0 to block9 directly, while soil has one more level, for example
    // soil/soilHalf/soilHalf3. The crack material named here is the one SetUp writes.
    std::string soil =
        mc ? node("MCsoil",
                  [] {
                      std::vector<std::string> out;
                      for (int i = 0; i < 10; ++i)
                          out.push_back(node(
                              "block" + std::to_string(i),
                              {node("Crack", {}, comps({comp("MeshRenderer", "\"material\": \"Materials/Crack\"")}))}));
                      return out;
                  }())
           : node("soil", {layers("soil", 10), layers("soilHalf", 10)});
    std::string drill = node("drill",
                             {node("Part", {node("DrillTop", {node("drill00")}), node("drill2")}),
                              node("DrillModle", {node("model0", {node("Root")}), node("model1")}),
                              drillEffects("DrillIdleRoot", true), drillEffects("DrillRoot", false), node("Effect")},
                             "\"position\": [0.1, 8.7, -10.2]");
    std::vector<std::string> oils;
    for (int i = 0; i < 3; ++i)
        oils.push_back(node("jar" + std::to_string(i), {}, comps({comp("OilProxy", "\"Low\": 0.5, \"Heigh\": 4")})));
    // Transpor starts inactive, so a test that finds it active knows that something switched it
    // on.
    return node(
        name, {node("Floors"), factoryPanel(), node("EnvRoot", {soil, drill}, "\"position\": [0.5, 0, 0]"),
               node("TransporRoot", {node("Transpor", {}, "\"active\": false")}), node("OilRoot", oils),
               node("EnemySpawnPos", {node("FightUI", {button("btnFight", {text("txtLevel")})})}), node("EnemeyPath")});
}

// A floor with the parts the floor view binds and a guard post.
inline std::string floorTemplate(const std::string& name) {
    return node(name, {node("Root", {node("StartPoint"), node("TargetPoint", {}, "\"position\": [1, 0, 0]"),
                                     node("Products"), node("coinCount"), node("road", {node("productLineUI")})}),
                       node("btnGuard", {node("Guard")}, comps({comp("SoldierClickProxy")}))});
}

// A game on a small assets folder: factory and floor templates for every map row a test adds, the effects and
// materials the views take, and hand-made tables.
// With `shipped`, the game's own assets instead (nothing is written; map rows name the shipped templates).
class SceneFixture : protected core_test::TempAssets, public testing_support::GameFixture {
protected:
    // TempAssets is the first base, so it is constructed before GameFixture and dir() can be used
    // here. The bases are built before shipped_ is set, which is why the choice of folder reads
    // the parameter and not the member.
    explicit SceneFixture(bool shipped = false) : GameFixture(shipped ? STRATA_ASSETS_DIR : dir()), shipped_(shipped) {}

    void SetUp() override {
        GameFixture::SetUp();
        // Both modes need the camera root, so it is made before the early return for shipped
        // assets.
        camRoot = scene().createObject("MainRoot");
        game::CameraViewMgr::Instance().mainRoot = camRoot;
        if (shipped_) return;
        for (const char* m : {"White", "platform_up1", "platform_down1"})
            write(std::string("Materials/") + m + ".json", R"({"shader": "Lit", "color": "#FFFFFF"})");
        write("Materials/Crack.json", R"({"shader": "Dissolve", "floats": {"_DissolveCutoff": 1}})");
        for (const char* p : {"fog", "block", "coinCount", "Drill3", "DrillIdle3", "flyReset"})
            writeTemplate(std::string("Prefab/Particles/") + p, node(p));
        writeTemplate("Prefab/Factory/Transitions", node("Transitions"));
        writeTemplate("Prefab/Factory/Factory_1_1", factoryTemplate("Factory_1_1", false));
        // The four lists run in parallel: index 1 is Mineral3_1 at [4, 5, 6], turned by 180 and
        // scaled by 2. Mineral_31 stands at index 0 and again at index 2 with other values, so a
        // lookup by that key has two entries to choose from.
        writeTemplate("Prefab/Env/ProductPos",
                      node("ProductPos", {},
                           comps({comp("ShowProductProxy",
                                       R"("productKeyList": ["Mineral_31", "Mineral3_1", "Mineral_31"],
                                          "productPosList": [[1, 2, 3], [4, 5, 6], [7, 8, 9]],
                                          "productRotateList": [[0, 90, 0], [0, 180, 0], [0, 270, 0]],
                                          "productScaleList": [[1, 1, 1], [2, 2, 2], [3, 3, 3]])")})));
    }

    void addWorld(int index, int start, int end) { testing_support::addWorldRow(index, start, end); }

    // Ten floors of factory k (FloorIDs 10k-9..10k, product ids 1..10); `waits` are unlock minutes from the top
    // floor down. Without a map row the factory has no template of its own.
    void addFactory(int k, game::FactoryType type = game::FactoryType::Mining, std::vector<float> waits = {},
                    bool mapRow = true) {
        // Floor rows are added even when mapRow is false; only the map row and the template are
        // left out then.
        testing_support::addFloorRows(k, 1, waits, type);
        if (!mapRow) return;
        auto map = std::make_unique<game::RefMap>();
        map->Index = k;
        map->MapName = shipped_ ? shippedMap(k) : "Factory_" + std::to_string(k);
        map->FactoryType = type;
        map->FloorName = shipped_ ? shippedFloor(k) : "Floor_1";
        // The name is copied because the next line moves the row into the table, after which `map`
        // is null.
        const std::string name = map->MapName;
        game::RefMap::cacheMap().put(k, std::move(map));
        if (!shipped_) writeTemplate("Prefab/Factory/" + name, factoryTemplate(name, type == game::FactoryType::MC));
    }
    // The shipped map table: four factories per scene set.
    static std::string shippedMap(int k) {
        // Factories count from 1, so k is shifted to 0 before dividing: k = 4 gives Factory_1_4
        // and k = 5 gives Factory_2_1.
        return "Factory_" + std::to_string((k - 1) / 4 + 1) + "_" + std::to_string((k - 1) % 4 + 1);
    }
    static std::string shippedFloor(int k) { return "Floor_" + std::to_string((k - 1) / 4 + 1); }

    void addProducts() {
        for (int lv = 1; lv <= 25; ++lv) {
            auto row = std::make_unique<game::RefProduct>();
            row->Lv = lv;
            row->Speed = 0.5f;
            game::RefProduct::cacheMap().put(lv, std::move(row));
        }
    }

    // World 100 = factories 1-2, world 101 = factories 3-4 (all mining unless a test adds its own).
    void standardTables() {
        addWorld(100, 1, 2);
        addWorld(101, 3, 4);
        for (int k = 1; k <= 4; ++k) addFactory(k);
        addProducts();
        // Hand-made map rows all name Floor_1, but addFactory does not write that template. A test
        // that skips standardTables has to write it itself if it needs floor objects.
        writeTemplate("Prefab/Floor/Floor_1", floorTemplate("Floor_1"));
    }

    // The economy the views read, then the view manager (once, or twice as at start-up).
    void startEconomy(int builtFloorsOfFactory1 = 1) {
        game::ObjectPool::Instance().Init();
        game::CurrencyMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::FloorCardMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        game::OilMgr::Instance().Init();
        game::DrillMgr::Instance().Init();
        // Comes after FactoryMgr::Init because build() looks factory 1 up there; the tables must
        // hold factory 1 by then.
        build(1, builtFloorsOfFactory1);
    }
    void startViews(int inits = 1) {
        for (int i = 0; i < inits; ++i) views().Init();
    }

    // Floors 1..n of factory k built, the others locked.
    void build(int k, int n) {
        // Goes by the floor's position in the factory, not by its FloorID: build(2, 3) opens
        // positions 1 to 3 of factory 2 and locks the rest. A built floor keeps a level it already
        // has and is raised to 1 only from below, whereas a locked floor drops to level 0. Calling
        // it again with a smaller n therefore locks floors and loses their levels.
        for (auto& [id, f] : factory(k).FloorDic()) {
            const int pos = f->GetFloorIndexFromAll();
            if (pos <= n) {
                if (f->Level() < 1) f->SetLevel(1);
                f->State = game::FloorState::Unlock;
            } else {
                f->SetLevel(0);
                f->State = game::FloorState::Lock;
            }
        }
    }

    game::FactoryViewMgr& views() { return game::FactoryViewMgr::Instance(); }
    game::FactoryMgr& mgr() { return game::FactoryMgr::Instance(); }
    // The pointer is dereferenced unchecked, so the id must belong to a factory the manager knows.
    // The same holds for floor() below.
    game::FactoryInfo& factory(int id) { return *mgr().GetFacotryInfoFromID(id); }
    // The factory follows from the ten FloorIDs each one owns: 10 gives (10 - 1) / 10 + 1 = 1, and
    // 11 gives 2.
    game::FloorInfo& floor(int floorID) { return *mgr().GetFloorInfoFromID((floorID - 1) / 10 + 1, floorID); }
    game::FactoryView* current() { return views().currentFactoryView; }
    game::FactoryView* viewOf(int factoryID) {
        // Uses find rather than operator[], so asking for a factory without a view gives null and
        // adds no entry. The map keeps ownership of the view.
        auto it = views().factoryViewDic.find(factoryID);
        return it == views().factoryViewDic.end() ? nullptr : it->second.get();
    }

    // Scene objects named `name` anywhere in the scene (active or not).
    int countNamed(const std::string& name) {
        int n = 0;
        // A std::function, because the lambda has to call itself by name for the children.
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
            if (o->name() == name) ++n;
            for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        for (size_t i = 0; i < scene().rootCount(); ++i) walk(scene().root(i));
        return n;
    }
    bool opened(const std::string& window) {
        auto& list = game::WindowMgr::Instance().opened;
        return std::find(list.begin(), list.end(), window) != list.end();
    }

    engine::SceneObject* camRoot = nullptr;

private:
    bool shipped_ = false;
};

// Records chosen bus messages in the order they went out.
struct BusLog {
    std::vector<game::SendType> types;
    std::function<void(game::SendType)> onMessage;
    void OnAny(const game::Args&) {
        // The handler's arguments are not used; the type is read from Send while the message is
        // being delivered. It is stored before the callback runs, so count() called inside
        // onMessage already includes the current message.
        types.push_back(game::Send::CurrentType());
        if (onMessage) onMessage(game::Send::CurrentType());
    }
    void listen(std::initializer_list<game::SendType> list) {
        // The listener is bound to this object's address, so the log must stay alive and in place
        // for as long as these messages can be sent.
        for (game::SendType t : list) game::Send::RegisterMsg(t, game::Listener<&BusLog::OnAny>(this));
    }
    // Counts only types passed to listen(); for others the result is 0 even if they were sent.
    int count(game::SendType t) const { return static_cast<int>(std::count(types.begin(), types.end(), t)); }
};

}  // namespace scene_test
