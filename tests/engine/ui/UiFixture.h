#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A fresh engine with a screen of the reference size (canvas units = pixels) unless a test changes it.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>(engine::Engine::Options{});
        setScreen(750, 1334);
    }
    void TearDown() override { eng.reset(); }

    void setScreen(int w, int h) {
        eng->device().screenWidth = w;
        eng->device().screenHeight = h;
    }
    engine::Scene& scene() { return eng->scene(); }
    engine::ui::EventSystem& ui() { return eng->ui(); }
    engine::input::Input& input() { return eng->input(); }
    void frame() { eng->frame(1.0 / 60.0); }

    engine::SceneObject* canvas(const std::string& name, int order = 0) {
        auto* o = scene().createObject(name);
        o->add<engine::ui::Canvas>()->sortingOrder = order;
        return o;
    }
    // A rect at (x, y) with size (w, h) measured from its parent's bottom-left corner.
    engine::SceneObject* rect(engine::SceneObject* parent, const std::string& name, float x, float y, float w,
                              float h) {
        auto* o = scene().createObject(name, parent);
        auto* rt = o->add<engine::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return o;
    }
    // The same with an image that takes hits.
    engine::SceneObject* image(engine::SceneObject* parent, const std::string& name, float x, float y, float w,
                               float h) {
        auto* o = rect(parent, name, x, y, w, h);
        o->add<engine::ui::Image>();
        return o;
    }
    // Press and release at the points, one frame each.
    void tap(glm::vec2 down, glm::vec2 up) {
        input().pushPress(down);
        input().pushRelease(up);
        frame();
        frame();
    }
    void tap(glm::vec2 at) { tap(at, at); }

    std::unique_ptr<engine::Engine> eng;
};
