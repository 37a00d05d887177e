/*
 * Steps real emitters through fixed frames in a full Engine and checks how many particles are
 * alive, where they are and which state the emitter reports. The fixture builds a new engine and
 * one object for each test; a test adds emitters, sets their fields, calls play() and then
 * advances time. play() emits nothing itself: particles leave during the next engine frame, so a
 * test must step before it counts. A frame steps all the emitters in that engine, not just one.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class Emitter : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<Engine>(Engine::Options{});
        obj = eng->scene().createObject("Fx");
    }
    void TearDown() override { eng.reset(); }

    // An emitter that waits for play(): nothing by rate unless asked, long-lived particles.
    ParticleSystem* make(SceneObject* on = nullptr) {
        auto* ps = (on ? on : obj)->add<ParticleSystem>();
        // add() has already enabled the component, so this only governs later enables. No frame
        // has run yet, so nothing has left, and the test's play() starts the cycle afresh with the
        // fields set by then.
        ps->playOnEnable = false;
        ps->rate = 0.0f;
        ps->startLifetime = 100.0f;
        return ps;
    }
    void frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }

    std::unique_ptr<Engine> eng;
    SceneObject* obj = nullptr;
};

// ---- emission ----

TEST_F(Emitter, TemplatesSetEveryField) {
    std::string error;
    auto tpl = Template::parse(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
        "duration": 2, "startLifetime": 0.5, "loop": true, "playOnEnable": false, "startSpeed": 3,
        "startSize": 0.2, "startColor": "#FF000080", "endColor": [0, 1, 0, 1], "endSizeScale": 0.5, "rate": 7,
        "burst": 4, "shape": "Sphere", "shapeRadius": 1.5, "coneAngle": 40, "gravity": 0.25, "maxParticles": 9,
        "worldSpace": false}}]})",
                               "Fx", &error);
    ASSERT_TRUE(tpl) << error;
    // The fields are in place before the enable hook runs, so the template's playOnEnable of false
    // takes effect, unlike in make(), where it is set after add().
    auto* ps = instantiate(eng->scene(), tpl, nullptr)->get<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->duration, 2.0f);
    EXPECT_EQ(ps->startLifetime, 0.5f);
    EXPECT_TRUE(ps->loop);
    EXPECT_FALSE(ps->playOnEnable);
    EXPECT_EQ(ps->startSpeed, 3.0f);
    EXPECT_FLOAT_EQ(ps->startSize, 0.2f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(ps->startColor, glm::vec4(1, 0, 0, 128.0f / 255.0f), 1e-3f)));
    EXPECT_EQ(ps->endColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ps->endSizeScale, 0.5f);
    EXPECT_EQ(ps->rate, 7.0f);
    EXPECT_EQ(ps->burst, 4);
    EXPECT_EQ(ps->shape, "Sphere");
    EXPECT_EQ(ps->shapeRadius, 1.5f);
    EXPECT_EQ(ps->coneAngle, 40.0f);
    EXPECT_EQ(ps->gravity, 0.25f);
    EXPECT_EQ(ps->maxParticles, 9);
    EXPECT_FALSE(ps->worldSpace);
    EXPECT_FALSE(ps->isPlaying());  // not played on enable
}

TEST_F(Emitter, BurstsLeaveAtEachCycleStartUpToTheCap) {
    struct Case {
        const char* name;
        int burst;
        int cap;
        bool loop;
        std::vector<size_t> alive;  // after each 0.25 s frame; cycles last 0.5 s
    };
    // Cycles start at 0, 0.5 and 1 s, so a looping burst of 2 leaves in frames 1, 3 and 5. With a
    // cap of 7, the third burst of 3 finds 6 alive and adds only 1. A frame that ends exactly on
    // 0.5 s does not yet hold the next burst.
    const Case cases[] = {
        {"once", 5, 100, false, {5, 5, 5, 5}},
        {"capped", 50, 20, false, {20, 20, 20}},
        {"every cycle", 2, 100, true, {2, 2, 4, 4, 6}},
        {"cap across cycles", 3, 7, true, {3, 3, 6, 6, 7, 7}},
    };
    for (const Case& c : cases) {
        auto* ps = make(eng->scene().createObject(c.name));
        ps->duration = 0.5f;
        ps->burst = c.burst;
        ps->maxParticles = c.cap;
        ps->loop = c.loop;
        ps->play();
        EXPECT_EQ(ps->alive(), 0u) << c.name;  // the burst leaves on the next step, from where the object is then
        for (size_t i = 0; i < c.alive.size(); ++i) {
            eng->frame(0.25);
            EXPECT_EQ(ps->alive(), c.alive[i]) << c.name << " frame " << i + 1;
        }
    }
}

TEST_F(Emitter, RateCarriesFractionsAndStopsAtTheDuration) {
    struct Case {
        float rate;
        float duration;
        double dt;
        std::vector<size_t> alive;
    };
    // Only whole particles leave, and the rest is carried. At 3 a second and 0.125 s a frame the
    // sum runs 0.375, 0.75, 1.125, 1.5, 1.875, 2.25, so the counts are 0, 0, 1, 1, 1, 2. Rounding
    // each frame by itself would never emit one.
    const Case cases[] = {
        {10.0f, 10.0f, 0.25, {2, 5, 7, 10}},       // 2.5 a frame: the halves add up
        {3.0f, 10.0f, 0.125, {0, 0, 1, 1, 1, 2}},  // fewer than one a frame
        {10.0f, 0.6f, 0.25, {2, 5, 6, 6}},         // the last frame counts only its 0.1 s within the duration
    };
    for (const Case& c : cases) {
        auto* ps = make(eng->scene().createObject("rate"));
        ps->rate = c.rate;
        ps->duration = c.duration;
        ps->play();
        for (size_t i = 0; i < c.alive.size(); ++i) {
            eng->frame(c.dt);
            EXPECT_EQ(ps->alive(), c.alive[i]) << "rate " << c.rate << " frame " << i + 1;
        }
    }
}

TEST_F(Emitter, LoopingCarriesTheRateAcrossTheCycleBoundary) {
    auto* ps = make();
    ps->loop = true;
    ps->duration = 0.375f;  // cycles end inside the second and the fourth frame
    // Two particles a frame. The cycle end at 0.375 s cuts frame 2 into two parts of 0.125 s,
    // worth one particle each; losing the part after the cut would leave the count short of 8.
    ps->rate = 8.0f;
    ps->play();
    frames(4);  // 1 s of emission at 8 a second, however the cycles split it
    EXPECT_EQ(ps->alive(), 8u);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(Emitter, PlayRestartsTheWholeCycleDurationIncluded) {
    auto* ps = make();
    ps->duration = 1.0f;
    ps->rate = 4.0f;
    ps->play();
    frames(3);  // 0.75 s: 3 particles
    // The live particles stay, so the second run adds its 4 to the first 3. Had the clock gone on
    // from 0.75 s, only 1 more would have come, making 4.
    ps->play();
    frames(4);  // another full second, not the 0.25 s left of the first
    EXPECT_EQ(ps->alive(), 7u);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->plays(), 2);
}

// ---- life ----

TEST_F(Emitter, ParticlesExpireAndPlayingEndsWhenNoneIsLeft) {
    auto* ps = make();
    ps->duration = 0.25f;
    ps->burst = 3;
    // A particle has age 0 after the frame it is born in, 0.25 s after frame 2 and 0.5 s after
    // frame 3, when it goes. Emission ends with frame 1, but playing lasts until the last particle
    // is gone.
    ps->startLifetime = 0.5f;
    ps->play();
    struct Step {
        size_t alive;
        bool emitting;
        bool playing;
    };
    const Step steps[] = {{3, false, true}, {3, false, true}, {0, false, false}, {0, false, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        eng->frame(0.25);
        EXPECT_EQ(ps->alive(), steps[i].alive) << "frame " << i + 1;
        EXPECT_EQ(ps->isEmitting(), steps[i].emitting) << "frame " << i + 1;
        EXPECT_EQ(ps->isPlaying(), steps[i].playing) << "frame " << i + 1;
    }
}

TEST_F(Emitter, StopEmittingLetsTheLiveOnesFinish) {
    auto* ps = make();
    ps->duration = 10.0f;
    ps->rate = 8.0f;
    ps->startLifetime = 0.5f;
    ps->play();
    frames(1);
    ASSERT_EQ(ps->alive(), 2u);
    ps->stopEmitting();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    frames(1);
    EXPECT_EQ(ps->alive(), 2u);  // none added
    EXPECT_TRUE(ps->isPlaying());
    frames(1);
    EXPECT_EQ(ps->alive(), 0u);
    EXPECT_FALSE(ps->isPlaying());

    // Stopped with nothing alive, it ends at once; clear() ends a stopped one at once too.
    ps->play();
    ps->stopEmitting();
    EXPECT_FALSE(ps->isPlaying());
    ps->burst = 4;
    ps->play();
    frames(1);
    ps->stopEmitting();
    ASSERT_TRUE(ps->isPlaying());
    ps->clear();
    EXPECT_EQ(ps->alive(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Emitter, SizeAndColourFollowTheLifeAndGravityPullsDown) {
    auto* ps = make();
    ps->shape = "Point";
    ps->startSpeed = 0.0f;
    ps->burst = 1;
    ps->startLifetime = 1.0f;
    ps->startSize = 1.0f;
    // This multiplies startSize at the end of life, and size and colour change linearly: at half
    // life the size is 1 + (3 - 1) × 0.5 = 2 and the colour is halfway between the two ends.
    ps->endSizeScale = 3.0f;
    ps->startColor = glm::vec4(1, 0, 0, 1);
    ps->endColor = glm::vec4(0, 0, 1, 0);
    ps->gravity = 1.0f;
    ps->play();
    frames(1);  // born this frame
    frames(2);  // half its life
    ASSERT_EQ(ps->alive(), 1u);
    const auto& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(p.color, glm::vec4(0.5f, 0, 0.5f, 0.5f), 1e-5f)));
    // The frame of birth does not accelerate the particle, so two steps count. Velocity changes
    // before position: the steps move it 0.613 and 1.226 down, 1.839 in all; moving first would
    // give just 0.613.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    // Semi-implicit steps of 0.25 s: 9.81 × 0.25² × (1 + 2).
    EXPECT_NEAR(p.position.y, -9.81f * 0.0625f * 3.0f, 1e-4f);
}

// ---- space and shapes ----

TEST_F(Emitter, WorldSpaceParticlesStayWhereTheyLeftLocalOnesFollow) {
    obj->transform().setLocalPosition({10, 0, 0});
    auto* world = make();
    auto* local = make(eng->scene().createObject("Local", obj));
    for (auto* ps : {world, local}) {
        ps->startSpeed = 0.0f;
        ps->burst = 1;
        ps->shape = "Point";
    }
    local->worldSpace = false;
    world->play();
    local->play();
    frames(1);
    ASSERT_EQ(world->alive(), 1u);
    ASSERT_EQ(local->alive(), 1u);
    // position is in the emitter's own choice of space: world coordinates for one, an offset from
    // the object for the other. worldPosition() gives world coordinates for both, so the checks
    // after the move use it.
    EXPECT_TRUE(near(world->particles()[0].position, {10, 0, 0}));
    EXPECT_TRUE(near(local->particles()[0].position, {0, 0, 0}));
    obj->transform().setLocalPosition({0, 5, 0});
    frames(1);
    EXPECT_TRUE(near(world->worldPosition(world->particles()[0]), {10, 0, 0}));
    EXPECT_TRUE(near(local->worldPosition(local->particles()[0]), {0, 5, 0}));
}

TEST_F(Emitter, ShapesPlaceAndAimTheParticles) {
    struct Case {
        const char* shape;
        float radius;
        float cone;
        float maxDistance;  // from the emitter, at birth
        float minCosUp;     // smallest cosine between a direction and the emitter's up
    };
    // The emitter is turned, so its up is not the world's.
    const Case cases[] = {
        {"Point", 2.0f, 25.0f, 0.0f, -1.0f},
        {"Sphere", 2.0f, 25.0f, 2.0f, -1.0f},
        {"Cone", 0.5f, 25.0f, 0.5f, std::cos(glm::radians(25.0f))},
        {"Cone", 0.0f, 0.0f, 0.0f, 0.9999f},
    };
    // Point is given a radius of 2 and must ignore it. A minCosUp of -1 allows every direction;
    // the 25° cone allows cosines down to about 0.906.
    for (const Case& c : cases) {
        auto* at = eng->scene().createObject(c.shape);
        at->transform().setLocalPosition({1, 2, 3});
        // A turn of 90° about z lays the emitter's up along the world's x axis, so a cone aimed
        // along the world's up would fail the checks.
        at->transform().setLocalEuler({0, 0, 90});
        auto* ps = make(at);
        ps->shape = c.shape;
        ps->shapeRadius = c.radius;
        ps->coneAngle = c.cone;
        ps->burst = 200;
        ps->maxParticles = 200;
        ps->play();
        frames(1);
        ASSERT_EQ(ps->alive(), 200u);
        const glm::vec3 up = at->transform().up();
        ASSERT_LT(std::abs(up.y), 1e-4f);
        float farthest = 0.0f, lowestCos = 1.0f;
        for (const auto& p : ps->particles()) {
            // Particles do not move in the frame they are born, so this is still the distance at
            // birth.
            farthest = std::max(farthest, glm::length(p.position - glm::vec3(1, 2, 3)));
            EXPECT_NEAR(glm::length(p.velocity), ps->startSpeed, 1e-4f);
            lowestCos = std::min(lowestCos, glm::dot(glm::normalize(p.velocity), up));
        }
        EXPECT_LE(farthest, c.maxDistance + 1e-4f) << c.shape;
        EXPECT_GE(lowestCos, c.minCosUp - 1e-4f) << c.shape;
        // The limits above would hold even if every particle sat at the centre, so at least one of
        // the 200 must also lie beyond half the radius.
        if (c.maxDistance > 0) {
            EXPECT_GT(farthest, c.maxDistance * 0.5f) << c.shape << " (spread)";
        }
        if (c.minCosUp < 0) {
            EXPECT_LT(lowestCos, 0.0f) << c.shape << " (all around)";
        }
    }
}

TEST_F(Emitter, AnUnknownShapeEmitsFromAPointWithOneWarning) {
    LogCapture logs;
    auto* ps = make();
    ps->shape = "Torus";
    ps->burst = 3;
    ps->play();
    frames(1);
    ps->play();
    frames(1);
    EXPECT_EQ(ps->alive(), 6u);
    EXPECT_EQ(logs.count("unknown shape \"Torus\""), 1);
}

// ---- randomness ----

TEST_F(Emitter, EachEmitterHasItsOwnRepeatableGenerator) {
    auto burstOf = [this](uint64_t seed, const char* name) {
        auto* ps = make(eng->scene().createObject(name));
        // Seeded before the frame that draws from it. That frame also steps the emitters of
        // earlier calls, which cannot disturb the result because each has a generator of its own.
        ps->seed(seed);
        ps->shape = "Sphere";
        ps->shapeRadius = 1.0f;
        ps->burst = 8;
        ps->play();
        frames(1);
        std::vector<glm::vec3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(burstOf(7, "a"), burstOf(7, "b"));
    EXPECT_NE(burstOf(7, "c"), burstOf(8, "d"));

    // Emitters never draw from the game's generator, neither when made nor when running.
    Random before = eng->random();
    auto* x = make(eng->scene().createObject("x"));
    auto* y = make(eng->scene().createObject("y"));
    for (auto* ps : {x, y}) {
        ps->shape = "Sphere";
        ps->shapeRadius = 1.0f;
        ps->burst = 8;
        ps->play();
    }
    frames(3);
    EXPECT_EQ(eng->random().next(), before.next());
    // Made one after the other they still differ.
    EXPECT_NE(x->particles()[0].position, y->particles()[0].position);
}

TEST_F(Emitter, SameEngineSeedSameParticles) {
    // There is no seed() call here: the emitter's generator depends on the engine's seed. Each run
    // builds its own engine, and the velocity is returned by value because the emitter dies with
    // it.
    auto run = [](uint64_t seed) {
        Engine::Options o;
        o.seed = seed;
        Engine e(std::move(o));
        auto* ps = e.scene().createObject("Fx")->add<ParticleSystem>();
        ps->shape = "Cone";
        ps->shapeRadius = 0.5f;
        ps->burst = 5;
        ps->play();
        e.frame(0.25);
        return ps->particles().back().velocity;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

// ---- enable and disable ----

TEST_F(Emitter, EnableAndDisable) {
    auto* ps = obj->add<ParticleSystem>();  // plays on enable
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->plays(), 0);
    frames(1);
    EXPECT_GT(ps->alive(), 0u);

    obj->setActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->alive(), 0u);
    EXPECT_EQ(eng->animation().count(), 0u);

    // Played while hidden: counted, nothing starts.
    ps->playOnEnable = false;
    ps->play();
    EXPECT_EQ(ps->plays(), 1);
    EXPECT_FALSE(ps->isPlaying());
    // With playOnEnable off, a start here could only come from the play() made while hidden, which
    // must not be kept for later.
    obj->setActive(true);
    EXPECT_FALSE(ps->isPlaying());
    frames(1);
    EXPECT_EQ(ps->alive(), 0u);

    // Destroyed while playing: the system lets go of it.
    ps->play();
    eng->scene().destroy(obj);
    frames(1);
    EXPECT_EQ(eng->animation().count(), 0u);
}

}  // namespace
