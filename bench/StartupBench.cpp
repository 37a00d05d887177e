// Start-up to the first frame in Main, the load of the 23 tables, and the reading of the largest templates.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "game/config/RefDataMgr.h"
#include "game/core/GameContext.h"

namespace {

void quiet() { engine::Log::instance().setConsoleEnabled(false); }

// A start inside a running process, headless, with the preferences in memory: the engine and game context built,
// the tables loaded over frames, every manager's Init, the switch to Main and the first Main frame. Not included:
// loading the program and its libraries, opening a window or a GL context, opening the store on disk. So it is
// the in-game part of "process start to the first Main frame", a lower bound for the whole.
void BM_StartupToFirstMainFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        game::GameApp app(bench::gameOptions());
        frames = 0;
        while (game::GameStateMgr::Instance().curState != game::GameState::Main && frames < 1000) {
            app.frame(1.0 / 60.0);
            ++frames;
        }
        app.frame(1.0 / 60.0);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToFirstMainFrame)->Unit(benchmark::kMillisecond);

// Parsing the 23 shipped tables into rows (files cached by the loader after the first pass, as at start-up
// they are read once).
void BM_TableLoad(benchmark::State& state) {
    quiet();
    engine::Engine::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    engine::Engine eng(std::move(o));
    for (auto _ : state) {
        game::GameContext ctx;
        game::RefDataMgr::LoadAllNow();
    }
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond);

// Reading the largest templates start-up loads (the farm scene, the first factory, the main window) from their
// text into template trees, as each run's first load does.
void BM_TemplateParse(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const char* path : {"Prefab/Farm/Mine_1", "Prefab/Factory/Factory_1_1", "ui/Win_MainWindow"}) {
        std::ifstream in(std::string(STRATA_ASSETS_DIR) + "/" + path + ".json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto tpl = engine::Template::parse(text, "bench", nullptr);
            if (!tpl) state.SkipWithError("a template did not parse");
            benchmark::DoNotOptimize(tpl);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TemplateParse)->Unit(benchmark::kMillisecond);

}  // namespace
