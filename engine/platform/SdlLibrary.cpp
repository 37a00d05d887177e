#include "engine/platform/SdlLibrary.h"

#include <dlfcn.h>

namespace engine::platform {

namespace {

struct Loaded {
    SdlLibrary library;
    std::string error;  // empty when every function was found
};

Loaded load() {
    Loaded out;
    // The run-time name of SDL2, the same on every release of the 2.x series.
    void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        out.error = std::string("cannot load SDL2: ") + (why ? why : "unknown reason");
        return out;
    }
    SdlLibrary& l = out.library;
#define STRATA_SDL_RESOLVE(name) \
    l.name = reinterpret_cast<decltype(l.name)>(::dlsym(handle, "SDL_" #name)); \
    if (!l.name && out.error.empty()) out.error = "SDL2 has no SDL_" #name;
    STRATA_SDL_FUNCTIONS(STRATA_SDL_RESOLVE)
#undef STRATA_SDL_RESOLVE
    return out;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string* error) {
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine::platform
