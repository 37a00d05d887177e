#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>

#include "engine/log/Log.h"

namespace engine::render {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aPremultiplied;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out float vPremultiplied;
void main() {
    vUv = aUv;
    vColour = aColour;
    vPremultiplied = aPremultiplied;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in float vPremultiplied;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vec4(vColour.rgb * vColour.a, vColour.a);
    if (vPremultiplied > 0.5) {
        fragColour = t * c;
    } else {
        fragColour = vec4(t.rgb * t.a, t.a) * c;
    }
}
)";

unsigned compile(GLenum kind, const char* src, std::string& log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned makeTexture(int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

bool sameClip(const ClipRect& a, const ClipRect& b) { return a.enabled == b.enabled && (!a.enabled || a.rect == b.rect); }

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(std::shared_ptr<FontStack> fonts, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->fonts_ = fonts ? std::move(fonts) : std::make_shared<FontStack>();
    if (!r->init(error)) return nullptr;
    return r;
}

bool GlRenderer::init(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")");
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, log);
    if (!vs) return fail("vertex shader: " + log);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, log);
    if (!fs) {
        glDeleteShader(vs);
        return fail("fragment shader: " + log);
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) return fail("shader link failed");
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uTexture_ = glGetUniformLocation(program_, "uTexture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, premultiplied)));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white);
    if (glGetError() != GL_NO_ERROR) return fail("GL error while setting up the renderer");
    return true;
}

GlRenderer::~GlRenderer() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t);
    for (unsigned t : atlasTextures_) glDeleteTextures(1, &t);
    if (white_) glDeleteTextures(1, &white_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

void GlRenderer::ensureTarget(int w, int h) {
    if (fbo_ && w == targetW_ && h == targetH_) return;
    if (colour_) glDeleteTextures(1, &colour_);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    colour_ = makeTexture(w, h, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) logWarning("[engine] render target incomplete");
    targetW_ = w;
    targetH_ = h;
}

void GlRenderer::beginFrame(int width, int height, glm::vec4 clear) {
    frameW_ = std::max(1, width);
    frameH_ = std::max(1, height);
    ensureTarget(frameW_, frameH_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frameW_, frameH_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);  // the target is premultiplied
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(frameW_), static_cast<float>(frameH_));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    batch_.clear();
    batchTexture_ = white_;
    batchClip_ = {};
    drawCalls_ = 0;
    inFrame_ = true;
}

unsigned GlRenderer::glTextureOf(TextureId id) const {
    if (id == 0) return white_;
    auto it = textures_.find(id);
    return it == textures_.end() ? white_ : it->second;
}

void GlRenderer::setState(unsigned tex, const ClipRect& clip) {
    if (tex == batchTexture_ && sameClip(clip, batchClip_)) return;
    flush();
    batchTexture_ = tex;
    batchClip_ = clip;
}

void GlRenderer::flush() {
    if (batch_.empty()) return;
    uploadDirtyPages();
    if (batchClip_.enabled) {
        const ui::Rect& r = batchClip_.rect;
        int x0 = static_cast<int>(std::lround(std::clamp(r.min.x, 0.0f, static_cast<float>(frameW_))));
        int y0 = static_cast<int>(std::lround(std::clamp(r.min.y, 0.0f, static_cast<float>(frameH_))));
        int x1 = static_cast<int>(std::lround(std::clamp(r.max.x, 0.0f, static_cast<float>(frameW_))));
        int y1 = static_cast<int>(std::lround(std::clamp(r.max.y, 0.0f, static_cast<float>(frameH_))));
        if (x1 <= x0 || y1 <= y0) {  // clipped away entirely
            batch_.clear();
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++drawCalls_;
    batch_.clear();
}

void GlRenderer::drawQuad(const QuadCmd& q) {
    if (!inFrame_) return;
    setState(glTextureOf(q.texture), q.clip);
    float pm = q.alpha == AlphaMode::Premultiplied ? 1.0f : 0.0f;
    auto vert = [&](int i) {
        const auto& p = q.corners[static_cast<size_t>(i)];
        const auto& uv = q.uvs[static_cast<size_t>(i)];
        batch_.push_back({p.x, p.y, uv.x, uv.y, q.colour.r, q.colour.g, q.colour.b, q.colour.a, pm});
    };
    for (int i : {0, 1, 2, 0, 2, 3}) vert(i);
}

void GlRenderer::drawText(const TextCmd& t) {
    if (!inFrame_ || t.text.empty() || fonts_->faceCount() == 0 || t.size <= 0) return;
    ui::TextLayoutParams params;
    params.fontSize = t.size;
    params.alignment = t.alignment;
    params.wrap = t.wrap;
    ui::TextLayoutResult laid = ui::layoutText(t.text, t.rect, params, *fonts_);
    // The layout strips the same tags, so the lines' offsets index this plain text and its runs.
    const std::vector<ui::ColourRun> runs = ui::parseColourTags(t.text).runs;
    auto colourAt = [&](size_t offset) {
        for (const ui::ColourRun& run : runs) {
            if (offset < run.begin) break;
            if (offset < run.end) return glm::vec4(glm::vec3(run.colour), run.colour.a * t.colour.a);
        }
        return t.colour;
    };
    struct Placed {
        std::array<glm::vec2, 4> corners;
        std::array<glm::vec2, 4> uvs;
        int page;
        glm::vec4 colour;
    };
    std::vector<Placed> placed;
    int px = std::max(1, static_cast<int>(std::lround(t.size)));
    for (const ui::TextLine& line : laid.lines) {
        float penX = line.origin.x;
        // Whole-pixel baseline keeps glyph texels on pixel centres.
        float baseY = std::round(line.origin.y);
        for (size_t i = 0; i < line.text.size();) {
            size_t offset = line.start + i;
            char32_t cp = ui::decodeUtf8(line.text, i);
            int face = fonts_->faceFor(cp);
            const GlyphAtlas::Glyph& g = atlas_.glyph(*fonts_, face, cp, px);
            if (g.page >= 0) {
                float x0 = std::round(penX) + static_cast<float>(g.left);
                float yTop = baseY + static_cast<float>(g.top);
                float x1 = x0 + static_cast<float>(g.width), yBot = yTop - static_cast<float>(g.height);
                float s = static_cast<float>(atlas_.pageSize());
                // Page row 0 is v = 0, and glyph rows run top first, so the glyph's top edge has the smaller v.
                float u0 = static_cast<float>(g.x) / s, u1 = static_cast<float>(g.x + g.width) / s;
                float vTop = static_cast<float>(g.y) / s, vBot = static_cast<float>(g.y + g.height) / s;
                placed.push_back({{glm::vec2(x0, yBot), glm::vec2(x0, yTop), glm::vec2(x1, yTop), glm::vec2(x1, yBot)},
                                  {glm::vec2(u0, vBot), glm::vec2(u0, vTop), glm::vec2(u1, vTop), glm::vec2(u1, vBot)},
                                  g.page,
                                  colourAt(offset)});
            }
            penX += fonts_->advance(cp, t.size);
        }
    }
    // Page textures may not exist yet; new pixels on existing pages are uploaded before the batch is drawn.
    while (atlasTextures_.size() < atlas_.pages().size()) {
        const Image& img = atlas_.pages()[atlasTextures_.size()].image;
        atlasTextures_.push_back(makeTexture(img.width, img.height, img.pixels.data()));
        atlas_.pages()[atlasTextures_.size() - 1].dirty = false;
    }
    auto emit = [&](const Placed& g, glm::vec2 shift, const glm::vec4& c) {
        setState(atlasTextures_[static_cast<size_t>(g.page)], t.clip);
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const auto& p = g.corners[static_cast<size_t>(k)];
            const auto& uv = g.uvs[static_cast<size_t>(k)];
            batch_.push_back({p.x + shift.x, p.y + shift.y, uv.x, uv.y, c.r, c.g, c.b, c.a, 0.0f});
        }
    };
    // The whole outline goes under the whole fill, so a neighbour's rim never covers a glyph.
    if (t.outline && t.outlineWidth > 0 && t.outlineColour.a > 0) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                glm::vec2 shift(static_cast<float>(dx) * t.outlineWidth, static_cast<float>(dy) * t.outlineWidth);
                for (const Placed& g : placed) emit(g, shift, t.outlineColour);
            }
        }
    }
    for (const Placed& g : placed) emit(g, {0.0f, 0.0f}, g.colour);
}

void GlRenderer::uploadDirtyPages() {
    auto& pages = atlas_.pages();
    for (size_t i = 0; i < pages.size() && i < atlasTextures_.size(); ++i) {
        if (!pages[i].dirty) continue;
        glBindTexture(GL_TEXTURE_2D, atlasTextures_[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pages[i].image.width, pages[i].image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pages[i].image.pixels.data());
        pages[i].dirty = false;
    }
}

void GlRenderer::endFrame() {
    if (!inFrame_) return;
    flush();
    inFrame_ = false;
    lastDrawCalls_ = drawCalls_;
    glDisable(GL_SCISSOR_TEST);
    // Show the frame: copy the target into the window's framebuffer (the window swaps).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

Image GlRenderer::readPixels() {
    if (!fbo_) return {};
    if (inFrame_) flush();
    Image img(targetW_, targetH_);
    std::vector<std::uint8_t> rows(img.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetW_, targetH_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom first; images run top first.
    size_t stride = static_cast<size_t>(targetW_) * 4;
    for (int r = 0; r < targetH_; ++r) {
        std::copy_n(rows.data() + static_cast<size_t>(targetH_ - 1 - r) * stride, stride, img.pixels.data() + static_cast<size_t>(r) * stride);
    }
    // The target holds premultiplied colour; images are straight.
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        unsigned a = img.pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k) img.pixels[i + k] = static_cast<std::uint8_t>(std::min(255u, (img.pixels[i + k] * 255u + a / 2) / a));
    }
    return img;
}

TextureId GlRenderer::uploadTexture(const Image& image) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) return 0;
    if (inFrame_) flush();
    // Texture rows run bottom first so that uv (0,0) is the picture's bottom-left.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    size_t stride = static_cast<size_t>(image.width) * 4;
    for (int r = 0; r < image.height; ++r) {
        std::copy_n(image.pixels.data() + static_cast<size_t>(image.height - 1 - r) * stride, stride, flipped.data() + static_cast<size_t>(r) * stride);
    }
    unsigned t = makeTexture(image.width, image.height, flipped.data());
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t);
        return 0;
    }
    TextureId id = nextTexture_++;
    textures_[id] = t;
    return id;
}

void GlRenderer::releaseTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (inFrame_) flush();
    glDeleteTextures(1, &it->second);
    textures_.erase(it);
}

}  // namespace engine::render
