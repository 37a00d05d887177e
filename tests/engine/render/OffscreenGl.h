#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/FontStack.h"
#include "engine/render/GlRenderer.h"

namespace testing_support {

// A read-back pixel against the expected one, each channel within `tol` of 255.
inline testing::AssertionResult pixelNear(std::array<std::uint8_t, 4> px, std::array<int, 4> want, int tol = 3) {
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(int(px[i]) - want[i]) > tol)
            return testing::AssertionFailure()
                   << "got " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]) << "," << int(px[3]) << " want "
                   << want[0] << "," << want[1] << "," << want[2] << "," << want[3];
    return testing::AssertionSuccess();
}

// A W×H offscreen GL 3.3 window made once per suite (context creation is the slow part) and a fresh renderer
// with the Latin font per test; the test is skipped, with the reason, where SDL cannot make the context.
template <int W, int H>
class OffscreenGlTest : public ::testing::Test {
protected:
    static constexpr int kW = W;
    static constexpr int kH = H;

    static void SetUpTestSuite() {
        engine::platform::WindowOptions o;
        o.offscreen = true;
        o.width = W;
        o.height = H;
        window_ = engine::platform::Window::create(o, &why_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no offscreen GL 3.3 core context from SDL: " << why_;
        std::string err;
        r = engine::render::GlRenderer::create(
            engine::render::FontStack::load({{engine::render::FontStack::kLatinFont, 0}}), &err);
        if (!r) GTEST_SKIP() << "GL renderer could not start: " << err;
    }

    static inline engine::platform::Window* window_ = nullptr;
    static inline std::string why_;
    std::unique_ptr<engine::render::GlRenderer> r;
};

}  // namespace testing_support
