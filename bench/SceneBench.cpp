// One whole game frame (logic, scene views, physics, visibility) with the first factory fully built and in its
// steady state (see BuiltFactory.h). Headless, and rendered offscreen at 540×960.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/BuiltFactory.h"
#include "bench/ProcessCpu.h"

namespace {

using bench::kStep;
using Display = game::GameApp::Options::Display;

void runFrames(benchmark::State& state, Display display) {
    const char* error = nullptr;
    auto app = bench::builtFactory(display, error);
    if (!app) {
        state.SkipWithError(error);
        return;
    }
    if (display != Display::None && !app->hasDisplay()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Each frame's own time too: a steady rate needs the slow frames under the budget, not just the mean.
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    const double cpuStart = bench::processCpuMs();
    const auto threadsStart = bench::threadCpuMs();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        app->frame(kStep);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["max_ms"] = ms.back();
    }
    if (display != Display::None && state.iterations() > 0) {
        state.counters["frames/s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["cpu_ms_all_threads"] =
            (bench::processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
        auto shares = bench::threadShares(threadsStart, bench::threadCpuMs(), static_cast<double>(state.iterations()));
        state.counters["main_thread_ms"] = shares.mainMs;
        state.counters["busiest_other_thread_ms"] = shares.busiestOtherMs;
    }
    // A picture of the last frame drawn, to compare the drawing by eye before and after a change to the renderer.
    if (const char* picture = std::getenv("STRATA_BENCH_SCREENSHOT"); picture && display != Display::None)
        if (!app->screenshot(picture)) state.SkipWithError("could not write the screenshot");
    state.counters["pile"] = static_cast<double>(bench::currentLine()->PileCount());
    state.counters["objects"] = static_cast<double>(bench::sceneObjects(*app));
}

void BM_SceneFrameHeadless(benchmark::State& state) { runFrames(state, Display::None); }
BENCHMARK(BM_SceneFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameOffscreen(benchmark::State& state) { runFrames(state, Display::Offscreen); }
BENCHMARK(BM_SceneFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
