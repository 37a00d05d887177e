#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/Physics.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/CollectView.h"
#include "game/scene/DropProductView.h"
#include "game/scene/LineProduct.h"
#include "game/scene/ProductLineProxy.h"
#include "game/scene/ShalfItemView.h"
#include "support/GameFixture.h"

namespace line_test {

// Steps the line once per frame, as the factory view does.
class LineDriver : public engine::Component {
    STRATA_COMPONENT(LineDriver)
public:
    game::ProductLineProxy* line = nullptr;
    void onFrame(float) override {
        if (line) line->Update();
    }
};

// A temporary assets folder with the few templates the line takes from the pool.
inline std::string MakeLineAssets() {
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    fs::path root =
        fs::temp_directory_path() / ("strata_line_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(root / "Prefab/Product");
    fs::create_directories(root / "Prefab/Antique");
    fs::create_directories(root / "Anim");
    auto write = [&](const fs::path& p, const std::string& text) {
        std::ofstream out(root / p);
        out << text;
    };
    // The visible child "Root" sits a little off the model's origin, as authored models do.
    const std::string product = R"({"name": "%N", "children": [
        {"name": "Root", "position": [0, 0.02, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [0.08, 0.08, 0.08]}}]}]})";
    for (const char* name : {"Mineral_1_1", "Mineral_1_2", "Gem_2_1", "Gem_2_2", "Gem_3_1", "MineralReplace_1"}) {
        std::string text = product;
        text.replace(text.find("%N"), 2, name);
        write(std::string("Prefab/Product/") + name + ".json", text);
    }
    write("Prefab/Product/Hollow_1.json", R"({"name": "Hollow_1"})");
    write("Prefab/Antique/Antique.json", R"({"name": "Antique", "children": [
        {"name": "imgTeach"}],
        "components": [{"type": "SphereCollider", "fields": {"radius": 0.05}}]})");
    write("Anim/Collector.json", R"({"defaultState": "Idle",
        "states": [{"name": "Idle", "loop": true, "length": 1}, {"name": "Show", "loop": true, "length": 1}],
        "transitions": [{"from": "Any", "to": "Show", "trigger": "Show"},
                        {"from": "Any", "to": "Idle", "trigger": "Idle"}]})");
    return root.string();
}

// A factory's product line built in code.
//  - The line maps its local units onto the world as the factory does, local -y being world up: world
//    y = 30 - local y / 100, so the first chain spans world y 30 (shelf 0) down to -1 (shelf 31).
//  - The carriers' path runs in world space from (-0.3, 9.6, -8.2) to (-0.3, 9.0, -8.2), just above the
//    collector's cart.
//  - The collector parks its body at x 0.1, with the cart's bed top at y 8.3 and its walls at x -0.6 / 0.8
//    and z -9 / -7.4.
//  - The ground is a slab whose top is y 8.0.
class LineFixture : public testing_support::GameFixture {
public:
    LineFixture() : GameFixture(MakeLineAssets()) {}
    ~LineFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(assetsDir, ec);
    }

    void SetUp() override {
        GameFixture::SetUp();
        assetsDir = eng->assets().root();
        game::ObjectPool::Instance().Init();
        auto& s = scene();

        factory = s.createObject("Factory");
        lineGO = s.createObject("productLine", factory);
        lineGO->transform().setLocalPosition({0.0f, 30.0f, 0.0f});
        lineGO->transform().setLocalEuler({180.0f, 0.0f, 0.0f});
        lineGO->transform().setLocalScale(glm::vec3(0.01f));

        // The path object undoes the line's frame, so its points are world points.
        auto* pathGO = s.createObject("Path", lineGO);
        pathGO->transform().setLocalPosition({0.0f, 3000.0f, 0.0f});
        pathGO->transform().setLocalEuler({180.0f, 0.0f, 0.0f});
        pathGO->transform().setLocalScale(glm::vec3(100.0f));
        path = pathGO->add<engine::PathCreator>();
        path->points = {{-0.3f, 9.6f, -8.2f}, {-0.3f, 9.4f, -8.2f}, {-0.3f, 9.2f, -8.2f}, {-0.3f, 9.0f, -8.2f}};

        auto* shelfs = s.createObject("shelfs", lineGO);
        auto* shalf = s.createObject("shalf", shelfs);
        s.createObject("Root", shalf);
        shalf->setActive(false);

        BuildCollectorTemplate();
        BuildGround();

        line = std::make_unique<game::ProductLineProxy>(lineGO, collectorTemplate);
        auto* driverGO = s.createObject("LineDriver");
        driver = driverGO->add<LineDriver>();
    }

    void TearDown() override {
        if (line && line->Running()) line->ClearData();
        line.reset();
        GameFixture::TearDown();
    }

    void BuildCollectorTemplate() {
        auto& s = scene();
        auto* root = s.createObject("TransporRoot", factory);
        collectorTemplate = s.createObject("Transpor", root);
        auto* body = s.createObject("Root", collectorTemplate);
        auto* anim = body->add<engine::Animator>();
        anim->controller = "Anim/Collector";
        s.createObject("Suck", body);
        // The cart: a bed and four walls, in the body's frame (the body parks at x 0.1).
        auto box = [&](const char* name, glm::vec3 pos, glm::vec3 size) {
            auto* o = s.createObject(name, body);
            o->transform().setLocalPosition(pos);
            o->add<engine::physics::BoxCollider>()->size = size;
        };
        box("Bed", {0.0f, 8.25f, -8.2f}, {1.6f, 0.1f, 1.8f});
        box("WallLeft", {-0.75f, 8.6f, -8.2f}, {0.1f, 0.8f, 1.8f});
        box("WallRight", {0.75f, 8.6f, -8.2f}, {0.1f, 0.8f, 1.8f});
        box("WallBack", {0.0f, 8.6f, -9.05f}, {1.6f, 0.8f, 0.1f});
        box("WallFront", {0.0f, 8.6f, -7.35f}, {1.6f, 0.8f, 0.1f});
        auto point = [&](const char* name, glm::vec3 pos) {
            s.createObject(name, collectorTemplate)->transform().setLocalPosition(pos);
        };
        point("SpawnPoint", {0.1f, 0.0f, 0.0f});
        point("ShowPoint", {-3.0f, 0.0f, 0.0f});
        point("HidePoint", {4.0f, 0.0f, 0.0f});
        collectorTemplate->setActive(false);
    }

    void BuildGround() {
        auto* ground = scene().createObject("Ground");
        ground->transform().setPosition({0.0f, 7.9f, -8.2f});
        ground->add<engine::physics::BoxCollider>()->size = {20.0f, 0.2f, 20.0f};
    }

    // Runs `seconds` of frames; the driver steps the line when `drive` is set.
    void Run(double seconds, bool drive = true, double dt = 1.0 / 60.0) {
        driver->line = drive ? line.get() : nullptr;
        int n = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < n; ++i) eng->frame(dt);
        driver->line = nullptr;
    }
    // Frames without the line moving: tweens, physics and animators only.
    void Settle(double seconds = 0.4) { Run(seconds, false); }

    game::ShalfItemView* Shelf(size_t i) const { return line->useShalfItemViewList.at(i); }
    // World y just above shelf i of the first chain.
    static float AboveShelf(int i, float by = 0.5f) { return 30.0f - static_cast<float>(i) + by; }

    // The drop view that `f` makes the line take: its first free one, else a new one.
    template <class F>
    game::DropProductView* Taken(F&& f) {
        game::DropProductView* next = line->waitUseProductList.empty() ? nullptr : line->waitUseProductList.front();
        const size_t built = line->dropProductList.size();
        f();
        if (next) return next;
        return line->dropProductList.size() > built ? line->dropProductList.back().get() : nullptr;
    }

    // A bound drop from the line's own store.
    game::DropProductView* MakeDrop(const std::string& name, glm::vec3 pos, bool antique = false) {
        return line->CreateDropProduct(name, pos, antique);
    }

    size_t FreeModels(const std::string& name) const {
        return game::ObjectPool::Instance().FreeCount(name + "(Clone)");
    }

    static size_t CountObjects(const engine::SceneObject* o) {
        size_t n = 1;
        for (size_t i = 0; i < o->childCount(); ++i) n += CountObjects(o->child(i));
        return n;
    }
    size_t SceneObjectCount() {
        size_t n = 0;
        for (size_t i = 0; i < scene().rootCount(); ++i) n += CountObjects(scene().root(i));
        return n;
    }

    // Counts the messages of one kind sent while the fixture lives.
    struct MessageCounter : engine::Tracked {
        int count = 0;
        void On(const game::Args&) { ++count; }
    };
    std::unique_ptr<MessageCounter> Count(game::SendType type) {
        auto c = std::make_unique<MessageCounter>();
        game::Send::RegisterMsg(type, game::Listener<&MessageCounter::On>(c.get()));
        return c;
    }

    std::string assetsDir;
    engine::SceneObject* factory = nullptr;
    engine::SceneObject* lineGO = nullptr;
    engine::SceneObject* collectorTemplate = nullptr;
    engine::PathCreator* path = nullptr;
    std::unique_ptr<game::ProductLineProxy> line;
    LineDriver* driver = nullptr;
};

}  // namespace line_test
