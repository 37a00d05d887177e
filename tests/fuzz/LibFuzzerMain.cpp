// The libFuzzer driver shared by every fuzz target: STRATA_FUZZ_ENTRY names the entry point of FuzzEntries.h
// this executable feeds. Built only with STRATA_FUZZ=ON (see tests/fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"
#include "tests/fuzz/FuzzEntries.h"

#ifndef STRATA_FUZZ_ENTRY
#error "STRATA_FUZZ_ENTRY must name an entry point of namespace fuzz"
#endif

// Rejected inputs are logged; printing millions of lines would only slow the fuzzer down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::STRATA_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
