/*
 * Draws gather in current_ from beginFrame until endFrame moves them to last_; outside that span
 * inFrame_ is false and they are only counted.
 */
#include "engine/render/NullRenderer.h"

namespace engine::render {

void NullRenderer::beginFrame(int width, int height, glm::vec4 clearColour) {
    // A frame begun but not ended is dropped here, uncounted.
    current_ = Frame{width, height, clearColour, {}, {}, {}};
    inFrame_ = true;
}

void NullRenderer::drawQuad(const QuadCmd& quad) {
    if (!inFrame_) {
        ++strayDraws_;
        return;
    }
    current_.quads.push_back(quad);
}

void NullRenderer::drawText(const TextCmd& text) {
    if (!inFrame_) {
        ++strayDraws_;
        return;
    }
    current_.texts.push_back(text);
}

void NullRenderer::drawPass(const CameraPass& pass) {
    if (!inFrame_) {
        ++strayDraws_;
        return;
    }
    // Quads and texts sit in separate lists, so these counts keep the drawing order: a pass after
    // 3 quads and 1 text stores 3 and 1.
    current_.passes.push_back(
        {current_.quads.size(), current_.texts.size(), pass.viewport, pass.clear, pass.opaque.size()});
}

void NullRenderer::endFrame() {
    if (!inFrame_) return;
    last_ = std::move(current_);
    current_ = Frame{};
    inFrame_ = false;
    ++framesEnded_;
}

TextureId NullRenderer::uploadTexture(const Image& image) {
    if (image.empty()) return 0;
    ++liveTextures_;
    // Ids count up from 1, as 0 reports failure.
    return nextTexture_++;
}

void NullRenderer::releaseTexture(TextureId id) {
    if (id != 0 && liveTextures_ > 0) --liveTextures_;
}

}  // namespace engine::render
