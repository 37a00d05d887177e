#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer. Looping plays (the music) go on a reserved channel per looping source;
// one-shots share a pool and, when the pool is full, take the oldest one-shot's channel. Every channel
// follows its source's live volume and mute, so muting mid-play silences one-shots already playing.
// Records plays like the null device, so tests read the same record from either.
class SdlMixerAudioDevice : public AudioDevice {
public:
    // Maps a clip to its file ("" when there is none: the play is recorded but silent).
    using ClipResolver = std::function<std::string(const AudioClip&)>;

    // The mixer device, or the null device with one Info line when no audio device opens.
    static std::unique_ptr<AudioDevice> open(ClipResolver resolver, int poolChannels = 16);
    // Looks for "<root>/Sound/<name>.wav|.ogg", then "<root>/<name>.wav|.ogg" (clips know only their name).
    static ClipResolver assetsResolver(std::string assetsRoot);

    ~SdlMixerAudioDevice() override;

    void play(int source, const AudioClip& clip, float volume, bool muted, bool loop) override;
    void stop(int source) override;
    void setVolume(int source, float volume, bool muted) override;

    // Channels now sounding for `source`, and the mixer volume (0..128) of the first of them (-1: none).
    int playingChannels(int source) const;
    int mixerVolume(int source) const;

private:
    SdlMixerAudioDevice(ClipResolver resolver, int poolChannels);
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelVolume(int source) const;

    ClipResolver resolver_;
    int pool_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; null for a file that failed to load
    struct SourceState {
        float volume = 1.0f;
        bool muted = false;
        int loopChannel = -1;
    };
    std::map<int, SourceState> sources_;
    std::vector<int> channelOwner_;  // source per channel, 0 = free
    std::vector<unsigned long long> channelStarted_;
    unsigned long long playSeq_ = 0;
    int nextLoopChannel_ = 0;
};

}  // namespace engine
