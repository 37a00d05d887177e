#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

// A fresh engine per case, and a few builders for scenes of boxes and bodies.
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override { eng = std::make_unique<engine::Engine>(engine::Engine::Options{}); }
    void TearDown() override { eng.reset(); }
    // A new engine for the next case of a table (the old one goes first: engines nest).
    void restart() {
        eng.reset();
        eng = std::make_unique<engine::Engine>(engine::Engine::Options{});
    }

    engine::Scene& scene() { return eng->scene(); }
    engine::physics::PhysicsWorld& world() { return eng->physics(); }

    engine::SceneObject* object(const std::string& name, glm::vec3 pos, engine::SceneObject* parent = nullptr,
                                int layer = engine::layers::Default) {
        auto* o = scene().createObject(name, parent);
        o->transform().setLocalPosition(pos);
        o->setLayer(layer);
        return o;
    }
    engine::SceneObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size,
                             engine::SceneObject* parent = nullptr, int layer = engine::layers::Default) {
        auto* o = object(name, pos, parent, layer);
        o->add<engine::physics::BoxCollider>()->size = size;
        return o;
    }
    // A 10 x 1 x 10 slab whose top face is at y = 0.
    engine::SceneObject* ground(int layer = engine::layers::Default) {
        return box("ground", {0, -0.5f, 0}, {10, 1, 10}, nullptr, layer);
    }
    engine::physics::Rigidbody* body(engine::SceneObject* o, float mass = 1.0f, bool gravity = true) {
        auto* rb = o->add<engine::physics::Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
    void frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) eng->frame(dt);
    }
    void seconds(double s, double dt = 1.0 / 60.0) { frames(int(s / dt + 0.5), dt); }
    float y(engine::SceneObject* o) const { return o->transform().position().y; }

    std::unique_ptr<engine::Engine> eng;
};
