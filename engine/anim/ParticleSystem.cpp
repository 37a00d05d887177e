/*
 * Simulates particles on the CPU, from emission to expiry. Enabling registers the emitter and may
 * start it; simulate() then first ages and moves the live particles and afterwards emits new ones,
 * which therefore stay at their starting point until the next step. Two flags track the play:
 * emitting_ means new particles may still appear, while playing_ also covers the time in which the
 * last ones finish. The random draws come from the emitter's own generator, seeded on creation.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// A looping cycle far shorter than one step would otherwise spin; the rest of such a step is dropped.
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

ParticleSystem::~ParticleSystem() { detachFromSystem(); }

void ParticleSystem::fields(FieldVisitor& v) {
    v.field("duration", duration);
    v.field("startLifetime", startLifetime);
    v.field("loop", loop);
    v.field("playOnEnable", playOnEnable);
    v.field("startSpeed", startSpeed);
    v.field("startSize", startSize);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.field("endSizeScale", endSizeScale);
    v.field("rate", rate);
    v.field("burst", burst);
    v.field("shape", shape);
    v.field("shapeRadius", shapeRadius);
    v.field("coneAngle", coneAngle);
    v.field("gravity", gravity);
    v.field("maxParticles", maxParticles);
    v.field("worldSpace", worldSpace);
}

void ParticleSystem::onCreate() {
    if (auto* e = Engine::currentOrNull()) random_.seed(e->animation().nextEmitterSeed());
}

void ParticleSystem::onEnable() {
    attachToSystem();
    if (playOnEnable) start();
}

void ParticleSystem::onDisable() {
    // Unlike stopEmitting(), disabling removes the live particles at once, so nothing is left to
    // resume.
    emitting_ = false;
    playing_ = false;
    pendingBurst_ = false;
    particles_.clear();
    detachFromSystem();
}

void ParticleSystem::onDestroy() { detachFromSystem(); }

void ParticleSystem::attachToSystem() {
    if (registered_) return;
    if (auto* e = Engine::currentOrNull()) {
        e->animation().add(this);
        registered_ = true;
    }
}

void ParticleSystem::detachFromSystem() {
    if (!registered_) return;
    registered_ = false;
    if (auto* e = Engine::currentOrNull()) e->animation().remove(this);
}

// Rewinds the clock and the emission carry but leaves live particles alone. The burst is only
// marked here, for simulate() to emit.
void ParticleSystem::start() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    pendingBurst_ = true;
}

void ParticleSystem::play() {
    ++plays_;
    if (activeAndEnabled()) start();
}

void ParticleSystem::stopEmitting() {
    emitting_ = false;
    pendingBurst_ = false;
    // With particles still alive, playing_ stays set so that simulate() keeps running; it clears
    // the flag once the last one expires.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
    if (!emitting_) playing_ = false;
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (worldSpace || !object()) return p.position;
    return transform().toWorld(p.position);
}

glm::vec3 ParticleSystem::gravityStep(float dt) const {
    glm::vec3 g(0.0f, -9.81f * gravity * dt, 0.0f);
    // Local particles feel world gravity turned into the object's frame.
    if (!worldSpace && object()) g = glm::inverse(transform().rotation()) * g;
    return g;
}

void ParticleSystem::simulate(float dt) {
    if (!playing_) return;
    if (dt < 0.0f) dt = 0.0f;

    // The live ones age, expire, fall and fade.
    const glm::vec3 dv = gravityStep(dt);
    // Survivors are moved down over expired ones in place, in their old order; kept never passes
    // i, so no unread particle is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += dv;
        p.position += p.velocity * dt;
        const float f = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        // Worked out from the current fields, so edits to size or colour reach live particles,
        // whereas lifetime is fixed at birth. With size 0.1 and end scale 3, half way through life
        // the size is 0.1 × (1 + 2 × 0.5) = 0.2.
        p.size = startSize * (1.0f + (endSizeScale - 1.0f) * f);
        p.color = startColor + (endColor - startColor) * f;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // New ones: a burst at each cycle start, the rate spread over the cycle (fractions carried between steps).
    const float length = std::max(duration, 0.0f);
    float remaining = dt;
    int cycles = 0;
    // Each turn covers the part of the step that lies in one cycle. With duration 1, the clock at
    // 0.9 and a step of 0.3, a looping emitter finishes the cycle with 0.1, then emits the next
    // burst and spends the remaining 0.2.
    while (emitting_) {
        if (pendingBurst_) {
            pendingBurst_ = false;
            emit(burst);
        }
        float seg;
        if (remaining >= length - cycleTime_) {
            seg = length - cycleTime_;
            cycleTime_ = length;
        } else {
            seg = remaining;
            cycleTime_ += remaining;
        }
        remaining -= seg;
        if (seg > 0.0f && rate > 0.0f) {
            // At rate 10 and steps of 0.016 the carry grows by 0.16, so the seventh step reaches
            // 1.12, emits one particle and keeps 0.12.
            emitCarry_ += rate * seg;
            const float whole = std::floor(emitCarry_);
            emitCarry_ -= whole;
            emit(static_cast<int>(whole));
        }
        if (cycleTime_ < length) break;
        // A duration of 0 or less gives one burst and ends, even when looping, as its cycles would
        // use up no time.
        if (!loop || length <= 0.0f) {
            emitting_ = false;
            break;
        }
        cycleTime_ = 0.0f;
        pendingBurst_ = true;
        // When the step ends exactly on a cycle boundary, the next burst stays pending until the
        // following step.
        if (remaining <= 0.0f || ++cycles >= kMaxCyclesPerStep) break;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::emit(int n) {
    // Particles beyond the limit are dropped, not saved for later. Room is negative if the limit
    // was lowered below the live count, and then nothing is emitted.
    const int room = maxParticles - static_cast<int>(particles_.size());
    n = std::min(n, room);
    if (n <= 0) return;
    const float twoPi = glm::two_pi<float>();
    // An even height and an even angle spread directions evenly over the sphere. The max() keeps
    // rounding from passing a negative number to the root.
    auto unit = [this, twoPi] {
        const float z = random_.range(-1.0f, 1.0f);
        const float phi = random_.range(0.0f, twoPi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(phi), z, r * std::sin(phi));
    };
    enum class Shape { Point, Sphere, Cone } kind = Shape::Point;
    if (shape == "Sphere") {
        kind = Shape::Sphere;
    } else if (shape == "Cone") {
        kind = Shape::Cone;
    } else if (shape != "Point" && !warnedShape_) {
        warnedShape_ = true;
        logWarning("[engine] ParticleSystem on " + (object() ? object()->path() : std::string("?")) +
                   ": unknown shape \"" + shape + "\", emitting from a point");
    }
    const bool placed = object() != nullptr;
    const glm::mat4 world = placed ? transform().worldMatrix() : glm::mat4(1.0f);
    const glm::quat turn = placed ? transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    particles_.reserve(particles_.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        glm::vec3 pos(0.0f);
        glm::vec3 dir(0.0f, 1.0f, 0.0f);
        switch (kind) {
        case Shape::Point: dir = unit(); break;
        case Shape::Sphere:
            dir = unit();
            // Volume grows with the cube of the radius, so the cube root fills the sphere evenly:
            // a draw of 0.125 lands at half the radius.
            pos = dir * (shapeRadius * std::cbrt(random_.value()));
            break;
        case Shape::Cone: {
            const float tilt = glm::radians(random_.range(0.0f, std::max(coneAngle, 0.0f)));
            const float around = random_.range(0.0f, twoPi);
            dir = glm::vec3(std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around));
            // Area grows with the square, so the square root fills the base disc evenly: a draw of
            // 0.25 lands at half the radius.
            const float r = shapeRadius * std::sqrt(random_.value());
            const float at = random_.range(0.0f, twoPi);
            pos = glm::vec3(r * std::cos(at), 0.0f, r * std::sin(at));
            break;
        }
        }
        Particle p;
        if (worldSpace) {
            p.position = glm::vec3(world * glm::vec4(pos, 1.0f));
            // Only the rotation is applied to the direction, so scale in the world matrix moves
            // the starting point but leaves the speed unchanged.
            p.velocity = turn * dir * startSpeed;
        } else {
            p.position = pos;
            p.velocity = dir * startSpeed;
        }
        p.age = 0.0f;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

}  // namespace engine
