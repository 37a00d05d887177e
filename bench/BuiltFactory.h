// The first factory fully built and in its steady state, for the benchmarks that draw or step it: ten levelled
// floors producing, the product line full and the collector's pile full, the camera halfway down the stack.
#pragma once

#include <cmath>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/scene/CameraViewMgr.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/ProductLineProxy.h"
#include "game/ui/WindowMgr.h"

namespace bench {

// The warm-up takes long steps (the physics still runs its fixed steps, five a frame at most) and skips the
// picture: only the state it leaves behind matters.
inline constexpr double kWarmStep = 0.1;
inline constexpr int kFloorLevel = 20;
inline constexpr float kCameraFloor = 5.0f;  // the camera looks at the fifth floor of ten
// The pile stops growing one short of its capacity: the drop that reaches it vanishes instead of resting.
inline constexpr size_t kFullPile = game::ProductLineProxy::suckCount - 1;

inline game::FactoryView* currentView() { return game::FactoryViewMgr::Instance().currentFactoryView; }

inline game::ProductLineProxy* currentLine() {
    game::FactoryView* view = currentView();
    return view ? view->GetProductLine() : nullptr;
}

inline size_t countBelow(const engine::SceneObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.childCount(); ++i) n += countBelow(*o.child(i));
    return n;
}

inline size_t sceneObjects(game::GameApp& app) {
    const engine::Scene& scene = app.engine().scene();
    size_t n = 0;
    for (size_t i = 0; i < scene.rootCount(); ++i) n += countBelow(*scene.root(i));
    return n;
}

inline void warm(game::GameApp& app, double seconds) {
    for (double t = 0.0; t < seconds; t += kWarmStep) app.engine().frame(kWarmStep);
}

// Every floor of the first factory bought the way the unlock panel buys it (the drill bores each layer, the
// new-floor window is closed), levelled, and produced with until the pile is full. Null (with the reason) when
// the factory cannot be brought there.
inline std::unique_ptr<game::GameApp> builtFactory(game::GameApp::Options::Display display, const char*& error) {
    auto app = startGame(display);
    // A new player's welcome picture is up first; the camera takes no drags under it.
    game::WindowMgr::Instance().CloseWindow("WorldTipWindow");
    game::CurrencyMgr::Instance().SetGold(1e80);
    game::FactoryInfo* factory = game::FactoryMgr::Instance().GetCurrentFactory();
    if (!factory || !currentView()) {
        error = "no first factory on screen";
        return nullptr;
    }
    for (auto [id, floor] : factory->FloorDic()) {
        floor->TryUnlock(true, false);
        for (int i = 0; i < 600 && !currentView()->IsDrillOver(); ++i) app->engine().frame(kWarmStep);
        game::WindowMgr::Instance().CloseWindow("NewFloorWindow");
        warm(*app, 0.5);
    }
    for (auto [id, floor] : factory->FloorDic())
        while (floor->Level() < kFloorLevel && floor->TryUpgrade()) {
        }
    if (factory->GetUnlockFloorCount() != game::FloorInfo::MAX_FLOOR_COUNT) {
        error = "the first factory did not build all its floors";
        return nullptr;
    }
    game::ProductLineProxy* line = currentLine();
    for (int i = 0; i < 3000 && line && line->PileCount() < kFullPile; ++i) app->engine().frame(kWarmStep);
    if (!line || line->PileCount() < kFullPile) {
        error = "the collector's pile did not fill";
        return nullptr;
    }
    // Shelves, carriers and pop-ups settle into their cycle; the pile stays full (nobody collects).
    warm(*app, 20.0);

    // Where a drag down the shaft would leave it; the camera glides there.
    auto& camera = game::CameraViewMgr::Instance();
    camera.targetPos.y = camera.FloorHeigh(kCameraFloor);
    for (int i = 0; i < 120; ++i) app->frame(kStep);
    if (!camera.CameraTR || std::fabs(camera.CameraTR->position().y - camera.targetPos.y) > 0.01f) {
        error = "the camera did not reach the middle of the stack";
        return nullptr;
    }
    return app;
}

}  // namespace bench
