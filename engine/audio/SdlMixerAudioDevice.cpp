/*
 * Plays clips on SDL2_mixer channels and tracks, per channel, the owning source id and a start
 * number. A play is recorded, its volume and mute are stored, and a decoded chunk is found before
 * a channel is picked and claimed. Stopping, volume changes and the two queries then scan the
 * owner table for the source id. Nothing here works until open has loaded the library, started SDL
 * audio and opened the mixer; the destructor undoes the last two.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/SdlMixerLibrary.h"
#include "engine/log/Log.h"
#include "engine/resources/Assets.h"

namespace engine {

namespace {
// Channels 0..kLoopChannels-1 are reserved for looping sources; the pool follows them.
constexpr int kLoopChannels = 2;

// Only reached once `open` has found the library.
const SdlMixerLibrary& mix() { return *SdlMixerLibrary::Get(); }

double gameTimeNow() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().gameTime() : 0.0;
}
}  // namespace

std::unique_ptr<AudioDevice> SdlMixerAudioDevice::open(ClipResolver resolver, int poolChannels) {
    std::string missing;
    if (!SdlMixerLibrary::Get(&missing)) {
        logInfo("[engine] no audio device (" + missing + "), sound is off");
        return std::make_unique<NullAudioDevice>();
    }
    if (mix().sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo(std::string("[engine] no audio device (") + mix().sdl->GetError() + "), sound is off");
        return std::make_unique<NullAudioDevice>();
    }
    if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo(std::string("[engine] no audio device (") + mix().sdl->GetError() + "), sound is off");
        // Balances the InitSubSystem above: no device object exists yet whose destructor would do
        // it.
        mix().sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioDevice>();
    }
    return std::unique_ptr<AudioDevice>(new SdlMixerAudioDevice(std::move(resolver), std::max(1, poolChannels)));
}

SdlMixerAudioDevice::ClipResolver SdlMixerAudioDevice::assetsResolver(std::string root) {
    return [root = std::move(root)](const AudioClip& clip) -> std::string {
        namespace fs = std::filesystem;
        // Taking an error code keeps is_regular_file from throwing; a path that can't be examined
        // counts as not found.
        std::error_code ec;
        for (const char* dir : {"/Sound/", "/"}) {
            for (const char* ext : {".wav", ".ogg"}) {
                std::string p = root + dir + clip.name + ext;
                if (fs::is_regular_file(p, ec)) return p;
            }
        }
        return {};
    };
}

SdlMixerAudioDevice::SdlMixerAudioDevice(ClipResolver resolver, int poolChannels)
    : resolver_(std::move(resolver)), pool_(poolChannels) {
    // With the default pool of 16 this makes 18 channels: 0 and 1 for loops, 2 to 17 for
    // one-shots. Reserving the first two stops the mixer from handing them out when it picks a
    // free channel itself.
    int total = kLoopChannels + pool_;
    mix().AllocateChannels(total);
    mix().ReserveChannels(kLoopChannels);
    channelOwner_.assign(static_cast<size_t>(total), 0);
    channelStarted_.assign(static_cast<size_t>(total), 0);
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // Order matters: silence every channel, free the chunks they were reading, and only then close
    // the mixer.
    mix().HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk) mix().FreeChunk(chunk);
    }
    mix().CloseAudio();
    mix().sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioDevice::chunkFor(const AudioClip& clip) {
    std::string path = resolver_ ? resolver_(clip) : std::string();
    if (path.empty()) {
        logDebug("[engine] no sound file for clip " + clip.name);
        return nullptr;
    }
    auto it = chunks_.find(path);
    // Also returns a remembered null, so a file that failed to load isn't opened and decoded again
    // on each play.
    if (it != chunks_.end()) return it->second;
    // The final 1 has the mixer close the file handle once it has read it.
    Mix_Chunk* c = mix().LoadWAV_RW(mix().sdl->RWFromFile(path.c_str(), "rb"), 1);
    if (!c) logDebug("[engine] sound not decoded: " + path + " (" + mix().sdl->GetError() + ")");
    chunks_[path] = c;
    return c;
}

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64 and 1.7 is clamped to 128. Mute wins over any
// volume.
int SdlMixerAudioDevice::channelVolume(int source) const {
    auto it = sources_.find(source);
    if (it == sources_.end()) return MIX_MAX_VOLUME;
    if (it->second.muted) return 0;
    return static_cast<int>(std::lround(std::clamp(it->second.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlMixerAudioDevice::play(int source, const AudioClip& clip, float volume, bool muted, bool loop) {
    // Recorded before the file lookup, so clips without a file still show up in plays().
    plays_.push_back({clip.name, source, volume, muted, loop, gameTimeNow()});
    SourceState& s = sources_[source];
    s.volume = volume;
    s.muted = muted;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    int ch = -1;
    if (loop) {
        // A source keeps the loop channel from its first decoded loop. Channels go out in turn as
        // 0, 1, 0, so a third looping source shares channel 0 with the first, and starting one
        // replaces what sounds there.
        if (s.loopChannel < 0) {
            s.loopChannel = nextLoopChannel_ % kLoopChannels;
            ++nextLoopChannel_;
        }
        ch = mix().PlayChannelTimed(s.loopChannel, chunk, -1, -1);
    } else {
        ch = mix().PlayChannelTimed(-1, chunk, 0, -1);
        if (ch < 0) {  // pool full: the oldest one-shot gives way
            int oldest = -1;
            // Starts past the reserved channels so a one-shot never evicts a loop. With start
            // numbers 7, 5 and 9 the channel holding 5 is taken.
            for (int c = kLoopChannels; c < static_cast<int>(channelOwner_.size()); ++c) {
                if (oldest < 0 ||
                    channelStarted_[static_cast<size_t>(c)] < channelStarted_[static_cast<size_t>(oldest)])
                    oldest = c;
            }
            if (oldest >= 0) {
                mix().HaltChannel(oldest);
                ch = mix().PlayChannelTimed(oldest, chunk, 0, -1);
            }
        }
    }
    if (ch < 0) {
        logDebug(std::string("[engine] sound not played: ") + mix().sdl->GetError());
        return;
    }
    // Claiming the channel overwrites the previous owner, whose later stop or volume change then
    // no longer touches it.
    channelOwner_[static_cast<size_t>(ch)] = source;
    channelStarted_[static_cast<size_t>(ch)] = ++playSeq_;
    // A channel keeps the volume set by its previous sound, so it is set anew after each start.
    mix().Volume(ch, channelVolume(source));
}

void SdlMixerAudioDevice::stop(int source) {
    for (size_t c = 0; c < channelOwner_.size(); ++c) {
        if (channelOwner_[c] != source) continue;
        mix().HaltChannel(static_cast<int>(c));
        channelOwner_[c] = 0;
    }
}

void SdlMixerAudioDevice::setVolume(int source, float volume, bool muted) {
    SourceState& s = sources_[source];
    s.volume = volume;
    s.muted = muted;
    int v = channelVolume(source);
    for (size_t c = 0; c < channelOwner_.size(); ++c) {
        if (channelOwner_[c] == source) mix().Volume(static_cast<int>(c), v);
    }
}

int SdlMixerAudioDevice::playingChannels(int source) const {
    int n = 0;
    for (size_t c = 0; c < channelOwner_.size(); ++c) {
        // A channel keeps its owner after its sound ends by itself, so ownership alone doesn't
        // mean it is sounding.
        if (channelOwner_[c] == source && mix().Playing(static_cast<int>(c))) ++n;
    }
    return n;
}

int SdlMixerAudioDevice::mixerVolume(int source) const {
    for (size_t c = 0; c < channelOwner_.size(); ++c) {
        const int ch = static_cast<int>(c);
        // Passing -1 reads the volume without changing it.
        if (channelOwner_[c] == source && mix().Playing(ch)) return mix().Volume(ch, -1);
    }
    return -1;
}

}  // namespace engine
