#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// A particle emitter. Its main duration and constant start lifetime tell how long one play lasts.
class ParticleSystem : public Component {
    STRATA_COMPONENT(ParticleSystem)
public:
    float duration = 1.0f;
    float startLifetime = 1.0f;
    bool loop = false;

    void play() {
        playing_ = true;
        emitting_ = true;
        ++plays_;
    }
    // Stops emitting; live particles finish.
    void stopEmitting() { emitting_ = false; }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int plays() const { return plays_; }

    void fields(FieldVisitor& v) override {
        v.field("duration", duration);
        v.field("startLifetime", startLifetime);
        v.field("loop", loop);
    }

private:
    bool playing_ = false;
    bool emitting_ = false;
    int plays_ = 0;
};

}  // namespace engine
