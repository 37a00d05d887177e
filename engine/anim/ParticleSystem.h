#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/random/Random.h"

namespace engine {

// A particle emitter simulated on the CPU (headless runs too, so timings match the window). One play lasts
// `duration` (looping restarts it); particles live `startLifetime`. Emission: `rate` per second plus `burst` at the
// start of each cycle, from a point, a sphere or a cone (shape radius, cone angle about the local +y), with the
// start speed, size and colour; gravity pulls along world -y; colour fades to `endColor` and size to
// size × `endSizeScale` over a particle's life. Each emitter has its own generator, seeded from the engine's.
class ParticleSystem : public Component {
    STRATA_COMPONENT(ParticleSystem)
public:
    ~ParticleSystem() override;

    float duration = 1.0f;
    float startLifetime = 1.0f;
    bool loop = false;
    bool playOnEnable = true;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSizeScale = 1.0f;
    float rate = 10.0f;
    int burst = 0;
    std::string shape = "Cone";  // "Point", "Sphere", "Cone"
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;
    float gravity = 0.0f;  // multiples of 9.81
    int maxParticles = 100;
    bool worldSpace = true;

    struct Particle {
        glm::vec3 position{0.0f};  // world (or local when !worldSpace)
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        glm::vec4 color{1.0f};
    };

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Starts a whole new cycle (the duration clock included) and emits; the burst leaves at the next step, from
    // where the object is then. Counted by plays() even when the object is inactive, where nothing starts.
    void play();
    // Stops emitting; live particles finish.
    void stopEmitting();
    // Removes every live particle.
    void clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int plays() const { return plays_; }  // play() calls (playing on enable is not one)
    size_t alive() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // World position of a particle.
    glm::vec3 worldPosition(const Particle& p) const;

    // Replaces the emitter's own generator (tests; creation seeds it from the engine's).
    void seed(uint64_t s) { random_.seed(s); }

    // The frame's animator phase.
    void simulate(float dt);

private:
    void start();
    void emit(int n);
    glm::vec3 gravityStep(float dt) const;
    void attachToSystem();
    void detachFromSystem();
    bool pendingBurst_ = false;
    bool warnedShape_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    int plays_ = 0;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool registered_ = false;
    std::vector<Particle> particles_;
    Random random_{1};
};

}  // namespace engine
