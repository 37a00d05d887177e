/*
 * Plays the game's audio through two engine sources held on child objects, one for looping music
 * and one for one-shot effects. Both play methods get their clip by name from LocalAssetMgr, and
 * effects first pass a per-name cooldown. Every method that changes a source calls ensureSources
 * beforehand, so volume, mute and play calls may come in any order.
 */
#include "game/core/SoundMgr.h"

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/core/LocalAssetMgr.h"

namespace game {

STRATA_REGISTER_COMPONENT(SoundMgr);

// The sources are made at creation rather than on the first frame: the settings set their volumes during
// start-up, which may run before this component's first frame.
void SoundMgr::Awake() { ensureSources(); }

// Each source is checked on its own, so an existing one keeps its clip, volume and mute state when
// the other has to be made.
void SoundMgr::ensureSources() {
    auto& scene = engine::Engine::current().scene();
    if (!bgSource_) {
        auto* go = scene.createObject("musicBg", object());
        auto* src = go->add<engine::SoundSource>();
        src->loop = true;
        bgSource_ = src;
    }
    if (!soundSource_) {
        auto* go = scene.createObject("soundGo", object());
        soundSource_ = go->add<engine::SoundSource>();
    }
}

void SoundMgr::PlayMusic(std::string_view name) {
    auto clip = LocalAssetMgr::Instance().Load_Music(name);
    if (!clip) return;
    ensureSources();
    bgSource_->clip = clip;
    bgSource_->loop = true;
    bgSource_->play();
}

void SoundMgr::PlaySound(std::string_view name) {
    const double now = engine::Engine::current().clock().gameTime();
    std::string key(name);
    auto it = playRecord_.find(key);
    // With playCD at 0.1, a play accepted at 5.00 blocks one at 5.05 and allows one at 5.125. A
    // refused call leaves the record alone, so rapid repeats do not prolong the wait.
    if (it != playRecord_.end() && now - it->second < static_cast<double>(playCD)) return;
    playRecord_[key] = now;

    auto clip = LocalAssetMgr::Instance().Load_Music(name);
    if (!clip) return;
    ensureSources();
    soundSource_->clip = clip;
    soundSource_->playOnce(clip);
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    ensureSources();
    bgSource_->setVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    ensureSources();
    soundSource_->setVolume(close ? 0.0f : vol);
}

void SoundMgr::MuteSound() {
    ensureSources();
    bgSource_->setMute(true);
    soundSource_->setMute(true);
}

void SoundMgr::ReplaySound() {
    ensureSources();
    bgSource_->setMute(false);
    soundSource_->setMute(false);
}

// Being const, this cannot create the sources, so it checks for a null source as well as a null
// clip.
float SoundMgr::GetMusicLength() const {
    auto* src = bgSource_.get();
    return src && src->clip ? src->clip->lengthSeconds : 0.0f;
}

}  // namespace game
