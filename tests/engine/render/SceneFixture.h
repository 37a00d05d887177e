/*
 * Gives each test its own engine and short helpers that fill its scene. SetUp builds the engine,
 * the helpers create objects in whichever engine is current, and TearDown destroys it. Calling
 * makeEngine again in a test starts over with a new scene.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"

namespace testing_support {

// A fresh engine with an 800 x 600 screen and helpers to place cameras and boxes.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { makeEngine({}); }
    void TearDown() override { eng.reset(); }

    void makeEngine(std::string assetsRoot) {
        // The old engine goes before the new one is built, so two never exist at once. Pointers
        // the helpers returned earlier must not be used after this.
        eng.reset();
        engine::Engine::Options o;
        o.assetsRoot = std::move(assetsRoot);
        eng = std::make_unique<engine::Engine>(std::move(o));
        eng->device().screenWidth = 800;
        eng->device().screenHeight = 600;
    }
    engine::Scene& scene() { return eng->scene(); }
    engine::render::SceneRenderer& sceneRenderer() { return eng->sceneRenderer(); }
    void frame() { eng->frame(1.0 / 60.0); }

    engine::SceneObject* place(const std::string& name, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f),
                               engine::SceneObject* parent = nullptr) {
        auto* o = scene().createObject(name, parent);
        // Position and rotation are local, so with a parent they are relative to it.
        o->transform().setLocalPosition(pos);
        o->transform().setLocalEuler(euler);
        return o;
    }
    engine::render::Camera* camera(glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f),
                                   engine::SceneObject* parent = nullptr) {
        return place("Camera", pos, euler, parent)->add<engine::render::Camera>();
    }
    engine::render::MeshRenderer* box(glm::vec3 pos, glm::vec4 colour = glm::vec4(1.0f),
                                      engine::SceneObject* parent = nullptr) {
        // Boxes take no rotation; a test turns or scales one through its transform.
        auto* o = scene().createObject("Box", parent);
        o->transform().setLocalPosition(pos);
        auto* r = o->add<engine::render::MeshRenderer>();
        r->material().color = colour;
        return r;
    }

    std::unique_ptr<engine::Engine> eng;
};

}  // namespace testing_support
