/*
 * Follows particle effects from creation to their return to the pool. ParticleMgr uses the name of
 * a ParticleType member to find a template under "Prefab/Particles", takes an object from
 * ObjectPool, places it and starts its emitters. A RecycleParticle on the object gives it back
 * once the emitter's duration plus particle lifetime has passed on the game clock. The next
 * creation then reuses the same object, so play counts and components carry over from one use to
 * the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "TempAssets.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Enum.h"
#include "engine/core/Scene.h"
#include "game/core/ObjectPool.h"
#include "game/core/ParticleMgr.h"
#include "game/core/RecycleParticle.h"
#include "support/GameFixture.h"

namespace {

using game::ParticleType;

// Each component may differ by up to 1e-4, which absorbs float rounding in the transforms.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// A game whose only effect is "block": 1.5 s of emission, particles living 0.5 s, with a child emitter.
class Particle : protected core_test::TempAssets, public testing_support::GameFixture {
protected:
    Particle() : GameFixture(dir()) {}

    void SetUp() override {
        GameFixture::SetUp();
        // The depth of 7 lets a test tell a kept z from one that was overwritten, and "sparks"
        // shows whether starting and stopping reach child emitters. The root's times add up to 1.5
        // + 0.5 = 2.0 s.
        writeTemplate("Prefab/Particles/block", R"({
            "name": "block", "position": [0, 0, 7],
            "components": [{"type": "ParticleSystem", "fields": {"duration": 1.5, "startLifetime": 0.5}}],
            "children": [{"name": "sparks", "components": [{"type": "ParticleSystem"}]}]
        })");
        game::ObjectPool::Instance().Init();
    }

    static game::ParticleMgr& mgr() { return game::ParticleMgr::Instance(); }
    static game::ObjectPool& pool() { return game::ObjectPool::Instance(); }
    static std::vector<engine::ParticleSystem*> systems(engine::SceneObject* go) {
        std::vector<engine::ParticleSystem*> out;
        go->getAllBelow(out, true);
        return out;
    }
};

// Renaming a member changes which template is looked up, so the names are pinned here along with
// their values, which run from 0 without gaps. The size is asserted first so that the loop cannot
// index past the expected list.
TEST_F(Particle, TheMembersAreTheTemplateNames) {
    const std::vector<std::string> expected = {"None",  "block",     "FX_getCoin2", "ui_Upgrade", "Fire",
                                               "Stone", "dustClear", "LevelUp",     "fx_smoke",   "BloodExplosion"};
    auto members = engine::enumMembers<ParticleType>();
    ASSERT_EQ(members.size(), expected.size());
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].value, static_cast<int>(i));
        EXPECT_EQ(members[i].name, expected[i]);
    }
}

TEST_F(Particle, AnEffectGoesBackToThePoolAfterDurationPlusLifetimeOfGameTime) {
    struct Case {
        float timeScale;
        int framesBefore;  // frames of 0.1 s raw time that stay short of 2.0 s of game time
    };
    // At full speed 19 frames make 1.9 s and the 20th reaches 2.0 s. At half speed a frame is
    // worth 0.05 s, so 39 frames make 1.95 s and the 40th ends the effect.
    for (const Case& c : {Case{1.0f, 19}, Case{0.5f, 39}}) {
        eng->clock().setTimeScale(c.timeScale);
        auto* go = mgr().CreateParticle(ParticleType::block, glm::vec3(1, 2, 3));
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), "block(Clone)");
        auto* ps = go->get<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->isEmitting());

        frames(c.framesBefore, 0.1);
        EXPECT_TRUE(go->selfActive()) << c.timeScale;
        EXPECT_EQ(pool().FreeCount("block(Clone)"), 0u) << c.timeScale;

        frames(1, 0.1);
        EXPECT_FALSE(go->selfActive()) << c.timeScale;
        EXPECT_EQ(go->parent(), pool().PoolTrans()->object());
        EXPECT_EQ(pool().FreeCount("block(Clone)"), 1u) << c.timeScale;
        // Leaving play stops emission, the child emitter's too.
        for (auto* s : systems(go)) EXPECT_FALSE(s->isEmitting());
        // Taken again next time.
        ASSERT_EQ(pool().Get("Particles", "block", false), go);
        // Handing it back lets the half-speed case run on a reused object.
        pool().Recycle(go, true);
    }
}

TEST_F(Particle, ReuseKeepsOneRecyclerAndPlaysAgain) {
    auto* go = mgr().CreateParticle(ParticleType::block, glm::vec3(0));
    ASSERT_NE(go, nullptr);
    // 2.1 s of game time, just past the 2.0 s the effect lasts.
    frames(21, 0.1);
    ASSERT_FALSE(go->selfActive());

    auto* again = mgr().CreateParticle(ParticleType::block, glm::vec3(0));
    ASSERT_EQ(again, go);
    // The recycler from the first use must be found and used again; a second one on the same
    // object could file it in the pool twice.
    EXPECT_EQ(go->getAll<game::RecycleParticle>().size(), 1u);
    for (auto* s : systems(go)) {
        EXPECT_EQ(s->plays(), 2);
        EXPECT_TRUE(s->isEmitting());
    }
}

TEST_F(Particle, EachOverloadPlacesTheEffect) {
    auto* parent = scene().createObject("parent");
    parent->transform().setLocalPosition({10, 0, 0});

    // The parent stands at x = 10, so a position wrongly taken as world space would show up as
    // local x = -9.
    auto* local = mgr().CreateParticle(ParticleType::block, &parent->transform(), glm::vec3(1, 2, 3));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->parent(), parent);
    EXPECT_TRUE(near(local->transform().localPosition(), {1, 2, 3}));

    // Without a parent argument the effect stays under the pool root and the position is in world
    // space.
    auto* world = mgr().CreateParticle(ParticleType::block, glm::vec3(4, 5, 6));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->parent(), pool().PoolTrans()->object());
    EXPECT_TRUE(near(world->transform().position(), {4, 5, 6}));

    // Under an interface element only x and y are placed; the template's depth stays.
    auto* ui = mgr().CreateParticle(ParticleType::block, glm::vec2(8, 9), &parent->transform());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->parent(), parent);
    EXPECT_TRUE(near(ui->transform().localPosition(), {8, 9, 7}));
}

TEST_F(Particle, NoneAndMissingEffectsYieldNull) {
    const size_t roots = scene().rootCount();
    auto* parent = &scene().createObject("parent")->transform();

    EXPECT_EQ(mgr().CreateParticle(ParticleType::None, glm::vec3(0)), nullptr);
    EXPECT_EQ(mgr().CreateParticle(ParticleType::None, parent, glm::vec3(0)), nullptr);
    EXPECT_EQ(mgr().CreateParticle(ParticleType::None, glm::vec2(0), parent), nullptr);
    // None is a quiet way to ask for no effect: it must return before the loader is reached. This
    // has to be checked before the Fire call below, which does log.
    EXPECT_TRUE(logs.lines().empty());

    // Fire is a real member, but this assets folder holds no template for it, so the loader's
    // error appears once and nothing is added to the scene.
    EXPECT_EQ(mgr().CreateParticle(ParticleType::Fire, glm::vec3(0)), nullptr);
    EXPECT_EQ(logs.count("Failed Load_UIPrefab from Prefab/Particles/Fire"), 1);
    EXPECT_EQ(scene().rootCount(), roots + 1);  // only the parent
    EXPECT_EQ(pool().PoolTrans()->object()->childCount(), 0u);
}

}  // namespace
