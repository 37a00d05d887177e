#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;

// The sound output. The null device (headless, tests, no sound card) records what would have played.
class AudioDevice {
public:
    struct Play {
        std::string clip;
        int source;
        float volume;
        bool muted;
        bool loop;
        double gameTime;
    };
    virtual ~AudioDevice() = default;
    virtual void play(int source, const AudioClip& clip, float volume, bool muted, bool loop) = 0;
    virtual void stop(int source) = 0;
    virtual void setVolume(int source, float volume, bool muted) = 0;
    const std::vector<Play>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }

protected:
    std::vector<Play> plays_;
};

class NullAudioDevice : public AudioDevice {
public:
    void play(int source, const AudioClip& clip, float volume, bool muted, bool loop) override;
    void stop(int) override {}
    void setVolume(int, float, bool) override {}
};

// One audio source: a looping clip, or one-shots that overlap and follow the source's live volume and mute.
class SoundSource : public Component {
    STRATA_COMPONENT(SoundSource)
public:
    SoundSource();
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    float volume() const { return volume_; }
    void setVolume(float v);
    bool mute() const { return mute_; }
    void setMute(bool m);
    void play();
    void stop();
    void playOnce(const std::shared_ptr<const AudioClip>& c);
    bool playing() const { return playing_; }
    int id() const { return id_; }

private:
    int id_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playing_ = false;
};

}  // namespace engine
