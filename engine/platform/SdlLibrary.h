#pragma once

#include <string>

#include <SDL2/SDL.h>

namespace engine::platform {

// The SDL2 functions the window and the sound device call, looked up in the library when the first of them is
// needed. The program does not link SDL2: a headless run never loads it, nor the sixty-odd libraries behind it
// (X11, Wayland, the sound servers), whose loading and symbol lookups were most of a headless start-up.
class SdlLibrary {
public:
#define STRATA_SDL_FUNCTIONS(X) \
    X(SetHint) \
    X(ResetHint) \
    X(InitSubSystem) \
    X(QuitSubSystem) \
    X(GetError) \
    X(RWFromFile) \
    X(CreateWindow) \
    X(DestroyWindow) \
    X(GetWindowSize) \
    X(GetWindowFlags) \
    X(SetWindowFullscreen) \
    X(DisableScreenSaver) \
    X(PollEvent) \
    X(GetKeyName) \
    X(GL_SetAttribute) \
    X(GL_CreateContext) \
    X(GL_DeleteContext) \
    X(GL_MakeCurrent) \
    X(GL_SetSwapInterval) \
    X(GL_GetDrawableSize) \
    X(GL_SwapWindow)
#define STRATA_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    STRATA_SDL_FUNCTIONS(STRATA_SDL_MEMBER)
#undef STRATA_SDL_MEMBER

    // The library, opened on the first call and kept for the life of the process. Null, with the reason in
    // `error`, when it cannot be opened or lacks one of the functions; later calls give the same answer.
    static const SdlLibrary* Get(std::string* error = nullptr);
};

}  // namespace engine::platform
