#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace engine::render {

// Headless backend: records what it was asked to draw, makes no pixels.
class NullRenderer : public Renderer {
public:
    // A 3D pass as it came: how many quads and texts were drawn before it, and what it covers.
    struct PassMark {
        size_t quadsBefore = 0;
        size_t textsBefore = 0;
        glm::vec4 viewport{0.0f};
        CameraPass::Clear clear = CameraPass::Clear::Color;
        size_t opaqueDraws = 0;
    };
    struct Frame {
        int width = 0;
        int height = 0;
        glm::vec4 clearColour{0.0f};
        std::vector<QuadCmd> quads;
        std::vector<TextCmd> texts;
        std::vector<PassMark> passes;
    };

    void beginFrame(int width, int height, glm::vec4 clearColour) override;
    void drawQuad(const QuadCmd& quad) override;
    void drawText(const TextCmd& text) override;
    void drawPass(const CameraPass& pass) override;
    void endFrame() override;
    Image readPixels() override { return {}; }
    TextureId uploadTexture(const Image& image) override;
    void releaseTexture(TextureId id) override;

    // The frame being recorded (between begin and end) or else the last finished one.
    const Frame& frame() const { return inFrame_ ? current_ : last_; }
    int quadCount() const { return static_cast<int>(frame().quads.size()); }
    int textCount() const { return static_cast<int>(frame().texts.size()); }
    int framesEnded() const { return framesEnded_; }
    int liveTextures() const { return liveTextures_; }
    // Draws issued outside beginFrame/endFrame (dropped, as the GL backend drops them).
    int strayDraws() const { return strayDraws_; }

private:
    Frame current_;
    Frame last_;
    bool inFrame_ = false;
    int framesEnded_ = 0;
    TextureId nextTexture_ = 1;
    int liveTextures_ = 0;
    int strayDraws_ = 0;
};

}  // namespace engine::render
