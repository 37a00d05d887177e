#include "engine/audio/SdlMixerLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

struct Loaded {
    SdlMixerLibrary library;
    std::string error;  // empty when every function was found
};

Loaded load() {
    Loaded out;
    SdlMixerLibrary& l = out.library;
    l.sdl = platform::SdlLibrary::Get(&out.error);
    if (!l.sdl) return out;
    // The run-time name of SDL2_mixer, the same on every release of the 2.x series.
    void* handle = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        out.error = std::string("cannot load SDL2_mixer: ") + (why ? why : "unknown reason");
        return out;
    }
#define STRATA_MIX_RESOLVE(name) \
    l.name = reinterpret_cast<decltype(l.name)>(::dlsym(handle, "Mix_" #name)); \
    if (!l.name && out.error.empty()) out.error = "SDL2_mixer has no Mix_" #name;
    STRATA_MIX_FUNCTIONS(STRATA_MIX_RESOLVE)
#undef STRATA_MIX_RESOLVE
    return out;
}

}  // namespace

const SdlMixerLibrary* SdlMixerLibrary::Get(std::string* error) {
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
