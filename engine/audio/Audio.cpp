/*
 * Forwards each sound source's calls to the running engine's audio device under the source's id,
 * while volume, mute and the playing flag live in the source itself. With no current engine the
 * source's state still changes, but nothing is sent.
 */
#include "engine/audio/Audio.h"

#include "engine/Engine.h"
#include "engine/resources/Assets.h"

namespace engine {

namespace {
// Starts at 1 because SdlMixerAudioDevice marks a free channel with owner 0.
int nextSourceId = 1;
AudioDevice* device() {
    auto* e = Engine::currentOrNull();
    return e ? &e->audio() : nullptr;
}
double gameTime() {
    auto* e = Engine::currentOrNull();
    return e ? e->clock().gameTime() : 0.0;
}
}  // namespace

void NullAudioDevice::play(int source, const AudioClip& clip, float volume, bool muted, bool loop) {
    plays_.push_back({clip.name, source, volume, muted, loop, gameTime()});
}

SoundSource::SoundSource() : id_(nextSourceId++) {}

void SoundSource::setVolume(float v) {
    volume_ = v;
    if (auto* d = device()) d->setVolume(id_, volume_, mute_);
}

void SoundSource::setMute(bool m) {
    mute_ = m;
    if (auto* d = device()) d->setVolume(id_, volume_, mute_);
}

void SoundSource::play() {
    if (!clip) return;
    playing_ = true;
    if (auto* d = device()) d->play(id_, *clip, volume_, mute_, loop);
}

void SoundSource::stop() {
    playing_ = false;
    if (auto* d = device()) d->stop(id_);
}

// Uses the source's own id, so a later stop or volume change names this sound too; playing_ is
// left alone.
void SoundSource::playOnce(const std::shared_ptr<const AudioClip>& c) {
    if (!c) return;
    if (auto* d = device()) d->play(id_, *c, volume_, mute_, false);
}

}  // namespace engine
