#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// The audio player behind the settings: one looping music source and one effect source on child objects of
// the start-up object, and a per-clip cooldown so the same effect does not stack.
class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
    STRATA_COMPONENT(SoundMgr)
public:
    // Minimum game time (scaled seconds) between two accepted plays of the same effect clip.
    float playCD = 0.1f;

    // Loads "Sound/" + name and plays it looping on the music source; a missing clip plays nothing.
    void PlayMusic(std::string_view name);
    // Plays the effect once on top of whatever is playing, unless the same clip was accepted less than
    // playCD ago. The cooldown starts even when the clip turns out to be missing.
    void PlaySound(std::string_view name);
    // Volume of the music (0 when `close`).
    void SetMusicVol(float vol, bool close);
    // Volume of the effects (0 when `close`).
    void SetSoundVo(float vol, bool close);
    // Mutes or unmutes both sources (around ads); volumes and switches stay as they are.
    void MuteSound();
    void ReplaySound();
    // Length of the current music clip in seconds (0 without one).
    float GetMusicLength() const;

    engine::SoundSource* bgSource() const { return bgSource_.get(); }
    engine::SoundSource* soundSource() const { return soundSource_.get(); }

protected:
    void Awake() override;

private:
    void ensureSources();

    engine::Ref<engine::SoundSource> bgSource_;
    engine::Ref<engine::SoundSource> soundSource_;
    // Clip name -> game time of its last accepted play.
    std::unordered_map<std::string, double> playRecord_;
};

}  // namespace game
