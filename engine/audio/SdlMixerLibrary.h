#pragma once

#include <string>

#include <SDL2/SDL_mixer.h>

#include "engine/platform/SdlLibrary.h"

namespace engine {

// The SDL2_mixer functions the sound device calls, looked up when a sound device is first opened. The program does
// not link the mixer: a run without sound (headless, offscreen) never loads it nor its codec libraries.
class SdlMixerLibrary {
public:
#define STRATA_MIX_FUNCTIONS(X) \
    X(OpenAudio) \
    X(CloseAudio) \
    X(AllocateChannels) \
    X(ReserveChannels) \
    X(LoadWAV_RW) \
    X(FreeChunk) \
    X(PlayChannelTimed) \
    X(HaltChannel) \
    X(Volume) \
    X(Playing)
#define STRATA_MIX_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    STRATA_MIX_FUNCTIONS(STRATA_MIX_MEMBER)
#undef STRATA_MIX_MEMBER
    // SDL's own functions the device needs (the subsystem, the error text, files).
    const platform::SdlLibrary* sdl = nullptr;

    // The mixer, opened on the first call and kept for the life of the process. Null, with the reason in `error`,
    // when it (or SDL2) cannot be opened or lacks one of the functions; later calls give the same answer.
    static const SdlMixerLibrary* Get(std::string* error = nullptr);
};

}  // namespace engine
