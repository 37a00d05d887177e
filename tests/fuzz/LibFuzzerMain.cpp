// The libFuzzer driver shared by every fuzz target: STRATA_FUZZ_ENTRY names the entry point of FuzzEntries.h
// this executable feeds. Built only with STRATA_FUZZ=ON (see tests/fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/WallClock.h"
#include "game/config/RefDataMgr.h"
#include "game/core/GameContext.h"
#include "tests/fuzz/FuzzEntries.h"

#ifndef STRATA_FUZZ_ENTRY
#error "STRATA_FUZZ_ENTRY must name an entry point of namespace fuzz"
#endif

namespace {
// The saved-value entries read through the current engine's store and the loaded tables: one platform and game
// context, with an in-memory store and the shipped tables, serve every input.
std::unique_ptr<engine::Engine> g_engine;
std::unique_ptr<game::GameContext> g_context;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejected inputs are logged; printing millions of lines would only slow the fuzzer down.
    engine::Log::instance().setConsoleEnabled(false);
    engine::Engine::Options opt;
    opt.assetsRoot = STRATA_ASSETS_DIR;
    opt.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    opt.seed = 1;
    g_engine = std::make_unique<engine::Engine>(std::move(opt));
    g_context = std::make_unique<game::GameContext>();
    game::RefDataMgr::LoadAllNow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::STRATA_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
