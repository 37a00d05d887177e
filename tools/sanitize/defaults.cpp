// Default settings of the sanitizers, linked into the sanitized programs only. The ASAN_OPTIONS, UBSAN_OPTIONS
// and LSAN_OPTIONS environment variables still override each setting.
//
// A finding exits with code 23, a code the game itself never uses, so a test that expects the program to fail
// (a script line that fails exits 1, bad arguments 2) cannot mistake a sanitizer report for that failure.

#define STRATA_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used)) const char*

STRATA_SANITIZER_DEFAULT __asan_default_options() {
    // Globals constructed in the wrong order across files are reported too.
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:exitcode=23";
}

STRATA_SANITIZER_DEFAULT __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1:exitcode=23"; }

STRATA_SANITIZER_DEFAULT __lsan_default_options() { return "suppressions=" STRATA_LSAN_SUPPRESSIONS; }

// Libraries stay loaded until the process ends. The GL driver is loaded and unloaded with the video subsystem,
// and its one-time allocations, held by its own globals, would turn into leaks without a stack once it is
// unloaded: kept, they stay reachable, and whatever it really leaks keeps frames naming the library. Exported
// from the program (see CMakeLists.txt), this takes the place of the C library's dlclose for every library.
extern "C" __attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }
