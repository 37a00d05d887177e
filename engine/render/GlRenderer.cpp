#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ThaiMarks.h"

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

// The 3D surfaces, compiled twice: plain (lit, unlit, blended) and, with CUTOUT defined, the variant that can drop
// fragments (the dissolve and the round particles), whose extra inputs cost every triangle they are set up for.
// Every surface is made of flat faces lit by one directional light, so a face has one light level: each triangle's
// vertices carry its normal (meshes are uploaded with their vertices split per face), the vertex shader lights it
// and hands the result on unchanged across the face. A face seen from behind is lit as its front (which side the
// camera is on is the same at every point of a plane), so open shapes (planes, quads) and mirrored transforms shade
// right without relying on winding. The normal goes to world space through the cofactors of the model matrix,
// which keep it perpendicular under any scale. A plain fragment then only adds the fog of its own distance.
// Meshes are drawn instanced: each object's matrix and material come in as per-instance attributes (locations 3 and
// up). Particles leave those attributes off and take the constant values set before their draw.
// The mode (alpha of iEmissionMode): 0 lit, 1 unlit, 2 transparent (lit, blended), 3 dissolve (lit, fragments past
// the cutoff dropped).
const char* kSceneVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissionMode;
layout(location = 9) in float iCutoff;
layout(location = 10) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uLightOn;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec3 vWorld;
#ifdef CUTOUT
out vec4 vColour;
flat out vec4 vEmissionMode;
flat out vec3 vLight;
out vec3 vLocal;
out vec2 vUv;
flat out float vCutoff;
#else
flat out vec4 vSurface;  // the lit colour and its alpha, before fog
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    int mode = int(iEmissionMode.a + 0.5);
    vec3 light = vec3(1.0);
    if (mode != 1) {
        mat3 m = mat3(iModel);
        vec3 n = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
        float len = length(n);
        n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
        if (dot(n, uCameraPos - w.xyz) < 0.0) n = -n;
        float lambert = max(dot(n, -normalize(uLightDir)), 0.0) * uLightOn;
        light = uAmbient + uLightColor * lambert;
    }
    vec4 base = iColor * aColour;
#ifdef CUTOUT
    vColour = base;
    vEmissionMode = iEmissionMode;
    vLight = light;
    vLocal = aPos;
    vUv = aUv;
    vCutoff = iCutoff;
#else
    vSurface = vec4(base.rgb * light + iEmissionMode.rgb, mode == 2 ? base.a : 1.0);
#endif
    gl_Position = uViewProj * w;
}
)";

const char* kSceneFragmentShader = R"(
in vec3 vWorld;
uniform float uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec4 fragColour;
#ifdef CUTOUT
in vec4 vColour;
flat in vec4 vEmissionMode;
flat in vec3 vLight;
in vec3 vLocal;
in vec2 vUv;
flat in float vCutoff;
uniform float uRound;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
#else
flat in vec4 vSurface;
#endif
void main() {
#ifdef CUTOUT
    int mode = int(vEmissionMode.a + 0.5);
    vec4 base = vColour;
    bool blended = mode == 2;
    vec3 c = base.rgb;
    if (uRound > 0.5) {
        base.a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
        if (base.a <= 0.0) discard;
        blended = true;
    }
    if (mode == 3) {
        // Blocky noise fixed to the object, so the eaten cells stay put while it moves.
        float n = hash(floor(vLocal * 10.0));
        if (n >= vCutoff) discard;
        if (vCutoff < 1.0 && n > vCutoff - 0.08) c = mix(c, vec3(1.0, 0.55, 0.15), 0.7);
    }
    c = c * vLight + vEmissionMode.rgb;
    float a = blended ? base.a : 1.0;
#else
    vec3 c = vSurface.rgb;
    float a = vSurface.a;
#endif
    if (uFog > 0.5) {
        float d = length(uCameraPos - vWorld);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColour = vec4(c * a, a);  // the target holds premultiplied colour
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

bool sameClip(const ClipRect& a, const ClipRect& b) {
    return a.enabled == b.enabled && (!a.enabled || a.rect == b.rect);
}

unsigned linkProgram(const char* vsSrc, const char* fsSrc, std::string& log) {
    GLuint vs = compile(GL_VERTEX_SHADER, vsSrc, log);
    if (!vs) {
        log = "vertex shader: " + log;
        return 0;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsSrc, log);
    if (!fs) {
        glDeleteShader(vs);
        log = "fragment shader: " + log;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log = std::string("shader link failed: ") + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct SceneVertex {
    float x, y, z, u, v, nx, ny, nz;
};
struct BillboardVertex {
    float x, y, z, r, g, b, a, u, v;
};

// One drawn object, as the vertex shader's per-instance attributes read it.
struct MeshInstance {
    float model[16];
    float color[4];
    float emissionMode[4];
    float cutoff;
};
constexpr GLuint kPos = 0, kColour = 1, kUv = 2, kModel = 3, kInstColor = 7, kEmissionMode = 8, kCutoff = 9,
                 kNormal = 10;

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
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")");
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
    if (!initScene(error)) return false;
    if (glGetError() != GL_NO_ERROR) return fail("GL error while setting up the renderer");
    return true;
}

bool GlRenderer::SceneProgram::build(const char* defines, std::string& log) {
    const std::string head = std::string("#version 330 core\n") + defines;
    id = linkProgram((head + kSceneVertexShader).c_str(), (head + kSceneFragmentShader).c_str(), log);
    if (!id) return false;
    auto loc = [&](const char* name) { return glGetUniformLocation(id, name); };
    viewProj = loc("uViewProj");
    lightDir = loc("uLightDir");
    lightColor = loc("uLightColor");
    lightOn = loc("uLightOn");
    ambient = loc("uAmbient");
    fog = loc("uFog");
    fogColor = loc("uFogColor");
    fogRange = loc("uFogRange");
    cameraPos = loc("uCameraPos");
    round = loc("uRound");
    return true;
}

void GlRenderer::SceneProgram::setPass(const CameraPass& pass) const {
    glUseProgram(id);
    glm::mat4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glm::vec3 dir = glm::length(pass.lightDirection) > 0.0f ? glm::normalize(pass.lightDirection) : glm::vec3(0, -1, 0);
    glUniform3fv(lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(lightColor, 1, glm::value_ptr(pass.lightColor));
    glUniform1f(lightOn, pass.lightOn ? 1.0f : 0.0f);
    glUniform3fv(ambient, 1, glm::value_ptr(pass.ambient));
    glUniform1f(fog, pass.fog ? 1.0f : 0.0f);
    glUniform3fv(fogColor, 1, glm::value_ptr(pass.fogColor));
    glUniform2f(fogRange, pass.fogStart, pass.fogEnd);
    glUniform3fv(cameraPos, 1, glm::value_ptr(pass.cameraPosition));
    if (round >= 0) glUniform1f(round, 0.0f);
}

bool GlRenderer::initScene(std::string* error) {
    std::string log;
    if (!plain_.build("", log) || !cutout_.build("#define CUTOUT 1\n", log)) {
        if (error) *error = "3D " + log;
        return false;
    }
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    const GLsizei stride = sizeof(BillboardVertex);
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, x)));
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, r)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, u)));
    glBindVertexArray(0);
    return true;
}

GlRenderer::~GlRenderer() {
    for (void* done : frameDone_)
        if (done) glDeleteSync(static_cast<GLsync>(done));
    for (auto& [mesh, g] : meshes_) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        glDeleteVertexArrays(1, &g.vao);
    }
    if (billboardVbo_) glDeleteBuffers(1, &billboardVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (billboardVao_) glDeleteVertexArrays(1, &billboardVao_);
    if (plain_.id) glDeleteProgram(plain_.id);
    if (cutout_.id) glDeleteProgram(cutout_.id);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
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
    // The 3D passes test depth; the interface never does.
    if (!depth_) glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logWarning("[engine] render target incomplete");
    targetW_ = w;
    targetH_ = h;
}

void GlRenderer::beginFrame(int width, int height, glm::vec4 clear) {
    // Two frames in flight: the driver rasterizes the last one while this one is built, and the game never runs
    // more than one frame ahead of the picture. Waiting for the last one here made the two strictly take turns.
    if (void*& slot = frameDone_[(frameIndex_ + 1) % frameDone_.size()]) {
        auto done = static_cast<GLsync>(slot);
        glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(done);
        slot = nullptr;
    }
    frameW_ = std::max(1, width);
    frameH_ = std::max(1, height);
    ensureTarget(frameW_, frameH_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frameW_, frameH_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);  // the target is premultiplied
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(frameW_), static_cast<float>(frameH_));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    runCount_ = 0;
    drawCalls_ = 0;
    ++frameIndex_;
    inFrame_ = true;
}

unsigned GlRenderer::glTextureOf(TextureId id) const {
    if (id == 0) return white_;
    auto it = textures_.find(id);
    return it == textures_.end() ? white_ : it->second;
}

GlRenderer::Vertex* GlRenderer::addQuad(unsigned tex, const ClipRect& clip, ui::Rect box) {
    constexpr float kFar = std::numeric_limits<float>::infinity();
    // A box that is not a number overlaps everything, so nothing moves across its quad and it moves nowhere.
    if (!(box.min.x <= box.max.x && box.min.y <= box.max.y)) box = {glm::vec2(-kFar), glm::vec2(kFar)};
    // How far back a quad looks for its run: enough for a screen of panels, bounded for a long list of texts.
    constexpr size_t kLookBack = 64;
    size_t target = runCount_;
    for (size_t i = runCount_; i-- > 0 && runCount_ - i <= kLookBack;) {
        const Run& run = runs_[i];
        if (run.texture == tex && sameClip(run.clip, clip)) {
            target = i;
            break;
        }
        if (run.bounds.overlaps(box)) break;  // drawn since the runs before, and under this quad
    }
    if (target == runCount_) {
        if (runCount_ == runs_.size()) runs_.emplace_back();
        Run& run = runs_[runCount_++];
        run.texture = tex;
        run.clip = clip;
        run.bounds = box;
        run.vertices.clear();
    } else {
        ui::Rect& b = runs_[target].bounds;
        b = {glm::min(b.min, box.min), glm::max(b.max, box.max)};
    }
    std::vector<Vertex>& v = runs_[target].vertices;
    v.resize(v.size() + 6);
    return v.data() + v.size() - 6;
}

void GlRenderer::flush() {
    if (runCount_ == 0) return;
    uploadDirtyPages();
    batch_.clear();
    for (size_t i = 0; i < runCount_; ++i)
        batch_.insert(batch_.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
                 GL_STREAM_DRAW);
    size_t first = 0;
    for (size_t i = 0; i < runCount_; ++i) {
        const Run& run = runs_[i];
        size_t count = run.vertices.size();
        first += count;
        if (run.clip.enabled) {
            const ui::Rect& r = run.clip.rect;
            int x0 = static_cast<int>(std::lround(std::clamp(r.min.x, 0.0f, static_cast<float>(frameW_))));
            int y0 = static_cast<int>(std::lround(std::clamp(r.min.y, 0.0f, static_cast<float>(frameH_))));
            int x1 = static_cast<int>(std::lround(std::clamp(r.max.x, 0.0f, static_cast<float>(frameW_))));
            int y1 = static_cast<int>(std::lround(std::clamp(r.max.y, 0.0f, static_cast<float>(frameH_))));
            if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first - count), static_cast<GLsizei>(count));
        ++drawCalls_;
    }
    runCount_ = 0;
}

void GlRenderer::drawQuad(const QuadCmd& q) {
    if (!inFrame_) return;
    ui::Rect box{q.corners[0], q.corners[0]};
    for (const glm::vec2& p : q.corners) box = {glm::min(box.min, p), glm::max(box.max, p)};
    Vertex* out = addQuad(glTextureOf(q.texture), q.clip, box);
    float pm = q.alpha == AlphaMode::Premultiplied ? 1.0f : 0.0f;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const auto& p = q.corners[static_cast<size_t>(i)];
        const auto& uv = q.uvs[static_cast<size_t>(i)];
        *out++ = {p.x, p.y, uv.x, uv.y, q.colour.r, q.colour.g, q.colour.b, q.colour.a, pm};
    }
}

bool GlRenderer::TextKey::operator==(const TextKey& o) const {
    // Bitwise, so a key whose numbers are not numbers still finds itself.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return text == o.text && same(size, o.size) && same(rect, o.rect) && alignment == o.alignment && wrap == o.wrap &&
           same(colour, o.colour);
}

size_t GlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&k.size, sizeof k.size);
    mix(&k.rect, sizeof k.rect);
    return h;
}

const std::vector<GlRenderer::PlacedGlyph>& GlRenderer::layOut(const TextCmd& t) {
    TextKey key{t.text, t.size, t.rect, t.alignment, t.wrap, t.colour};
    auto [it, added] = laidOut_.try_emplace(std::move(key));
    it->second.usedFrame = frameIndex_;
    std::vector<PlacedGlyph>& placed = it->second.glyphs;
    if (!added) return placed;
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
    int px = std::max(1, static_cast<int>(std::lround(t.size)));
    for (const ui::TextLine& line : laid.lines) {
        float penX = line.origin.x;
        // Whole-pixel baseline keeps glyph texels on pixel centres.
        float baseY = std::round(line.origin.y);
        codepoints_.clear();
        offsets_.clear();
        for (size_t i = 0; i < line.text.size();) {
            offsets_.push_back(line.start + i);
            codepoints_.push_back(ui::decodeUtf8(line.text, i));
        }
        forms_.resize(codepoints_.size());
        thaiGlyphForms(codepoints_, forms_);
        for (size_t k = 0; k < codepoints_.size(); ++k) {
            const size_t offset = offsets_[k];
            const char32_t cp = codepoints_[k];
            const int face = fonts_->faceFor(cp);
            // A moved mark is drawn only when the face that draws the mark has it; it keeps the mark's advance.
            const char32_t shown =
                forms_[k] != cp && face >= 0 && fonts_->face(face)->hasGlyph(forms_[k]) ? forms_[k] : cp;
            const GlyphAtlas::Glyph& g = atlas_.glyph(*fonts_, face, shown, px);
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
    return placed;
}

void GlRenderer::drawText(const TextCmd& t) {
    if (!inFrame_ || t.text.empty() || fonts_->faceCount() == 0 || t.size <= 0) return;
    const std::vector<PlacedGlyph>& placed = layOut(t);
    // Page textures may not exist yet; new pixels on existing pages are uploaded before the batch is drawn.
    if (atlasTextures_.size() < atlas_.pages().size()) {
        const int size = atlas_.pageSize();
        std::vector<std::uint8_t> empty(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        for (size_t i = 0; i < empty.size(); i += 4) std::copy_n(GlyphAtlas::kEmpty, 4, empty.data() + i);
        while (atlasTextures_.size() < atlas_.pages().size())
            atlasTextures_.push_back(makeTexture(size, size, empty.data()));
    }
    auto emit = [&](const PlacedGlyph& g, glm::vec2 shift, const glm::vec4& c) {
        // The glyph's corners run bottom-left, top-left, top-right, bottom-right.
        ui::Rect box{g.corners[0] + shift, g.corners[2] + shift};
        Vertex* out = addQuad(atlasTextures_[static_cast<size_t>(g.page)], t.clip, box);
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const auto& p = g.corners[static_cast<size_t>(k)];
            const auto& uv = g.uvs[static_cast<size_t>(k)];
            *out++ = {p.x + shift.x, p.y + shift.y, uv.x, uv.y, c.r, c.g, c.b, c.a, 0.0f};
        }
    };
    // The whole outline goes under the whole fill, so a neighbour's rim never covers a glyph.
    if (t.outline && t.outlineWidth > 0 && t.outlineColour.a > 0) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                glm::vec2 shift(static_cast<float>(dx) * t.outlineWidth, static_cast<float>(dy) * t.outlineWidth);
                for (const PlacedGlyph& g : placed) emit(g, shift, t.outlineColour);
            }
        }
    }
    for (const PlacedGlyph& g : placed) emit(g, {0.0f, 0.0f}, g.colour);
}

const GlRenderer::GpuMesh* GlRenderer::gpuMesh(const Mesh* mesh) {
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
    auto it = meshes_.find(mesh);
    // A mesh is immutable while drawn; a changed size means the pointer now names another mesh.
    if (it != meshes_.end() && it->second.vertexCount == mesh->positions.size() &&
        it->second.indexCount == static_cast<int>(mesh->indices.size()))
        return &it->second;
    GpuMesh g = it != meshes_.end() ? it->second : GpuMesh{};
    // A vertex carries the normal of the faces it is drawn with, so the shaders light each face as a whole: faces
    // that meet at an angle get copies of their shared vertices, faces of one plane keep sharing theirs. A
    // triangle naming a vertex the mesh does not have is left out.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    const size_t n = mesh->positions.size();
    std::vector<SceneVertex> verts;
    std::vector<std::uint32_t> indices, firstCopy(n, kNone), nextCopy;
    verts.reserve(n);
    indices.reserve(mesh->indices.size());
    auto vertexFor = [&](std::uint32_t i, const glm::vec3& normal) {
        std::uint32_t* link = &firstCopy[i];
        for (; *link != kNone; link = &nextCopy[*link]) {
            const SceneVertex& v = verts[*link];
            glm::vec3 other(v.nx, v.ny, v.nz);
            if (other == normal || glm::dot(other, normal) > 0.999999f) return *link;
        }
        const glm::vec3& p = mesh->positions[i];
        glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
        // `link` may point into nextCopy, which the push below can move: keep the new index apart.
        const auto added = static_cast<std::uint32_t>(verts.size());
        *link = added;
        verts.push_back({p.x, p.y, p.z, uv.x, uv.y, normal.x, normal.y, normal.z});
        nextCopy.push_back(kNone);
        return added;
    };
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const std::uint32_t* idx = &mesh->indices[t];
        if (idx[0] >= n || idx[1] >= n || idx[2] >= n) continue;
        const glm::vec3 &p0 = mesh->positions[idx[0]], &p1 = mesh->positions[idx[1]], &p2 = mesh->positions[idx[2]];
        glm::vec3 normal = glm::cross(p1 - p0, p2 - p0);
        float len = glm::length(normal);
        normal = len > 0.0f ? normal / len : glm::vec3(0.0f);
        for (int k = 0; k < 3; ++k) indices.push_back(vertexFor(idx[k], normal));
    }
    if (!g.vao) {
        g.serial = nextMeshSerial_++;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SceneVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(SceneVertex);
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, x)));
    glDisableVertexAttribArray(kColour);  // the colour is the constant attribute value (white) for meshes
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, u)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, nx)));
    for (GLuint a = kModel; a <= kCutoff; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.closed = mesh->closed;
    g.indexCount = static_cast<int>(mesh->indices.size());
    g.vertexCount = mesh->positions.size();
    g.drawnIndices = static_cast<int>(indices.size());
    return &(meshes_[mesh] = g);
}

void GlRenderer::drawMeshes(const std::vector<MeshDraw>& draws, bool keepOrder, const glm::vec3& eye) {
    // One draw call per run of the same program, mesh and handedness (the cull winding). Opaque objects may be
    // grouped across the whole list, since depth sorts them out, and go near ones first inside a group, so hidden
    // fragments fail the depth test before they are shaded; for the same reason the large pieces at the back go
    // after all the others. Blended ones keep their back-to-front order and only merge neighbours.
    struct Item {
        bool cutout;
        bool background;
        const GpuMesh* g;
        bool mirrored;
        float distance;
        size_t draw;
        bool sameGroup(const Item& o) const {
            return cutout == o.cutout && background == o.background && g == o.g && mirrored == o.mirrored;
        }
    };
    std::vector<Item> items;
    items.reserve(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        const GpuMesh* g = gpuMesh(draws[i].mesh);
        if (!g) continue;
        const glm::mat4& w = draws[i].world;
        glm::vec3 off = glm::vec3(w[3]) - eye;
        items.push_back({draws[i].shader == Shader::Dissolve, draws[i].background, g,
                         glm::determinant(glm::mat3(w)) < 0.0f, glm::dot(off, off), i});
    }
    if (items.empty()) return;
    if (!keepOrder)
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.cutout != b.cutout) return b.cutout;
            if (a.background != b.background) return b.background;
            if (a.g != b.g) return a.g->serial < b.g->serial;
            if (a.mirrored != b.mirrored) return b.mirrored;
            return a.distance < b.distance;
        });

    std::vector<MeshInstance> instances(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        const MeshDraw& d = draws[items[k].draw];
        MeshInstance& in = instances[k];
        std::copy_n(glm::value_ptr(d.world), 16, in.model);
        std::copy_n(glm::value_ptr(d.color), 4, in.color);
        std::copy_n(glm::value_ptr(d.emission), 3, in.emissionMode);
        in.emissionMode[3] = static_cast<float>(static_cast<int>(d.shader));
        in.cutoff = d.dissolve;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);

    const SceneProgram* program = nullptr;
    for (size_t first = 0; first < items.size();) {
        size_t last = first + 1;
        while (last < items.size() && items[last].sameGroup(items[first])) ++last;
        const SceneProgram* wanted = items[first].cutout ? &cutout_ : &plain_;
        if (wanted != program) glUseProgram((program = wanted)->id);
        const GpuMesh* g = items[first].g;
        // Solids skip their back faces (a transparent one would otherwise blend its far side over its near side).
        // Outward faces wind clockwise on screen through the z-flipping projection; a mirroring transform turns
        // that round.
        if (g->closed) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(items[first].mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(g->vao);
        // The group's records start `first` records into the buffer.
        const GLsizei stride = sizeof(MeshInstance);
        auto at = [&](size_t field) { return reinterpret_cast<void*>(first * sizeof(MeshInstance) + field); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
        glVertexAttribPointer(kInstColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
        glVertexAttribPointer(kEmissionMode, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emissionMode)));
        glVertexAttribPointer(kCutoff, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, cutoff)));
        glDrawElementsInstanced(GL_TRIANGLES, g->drawnIndices, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(last - first));
        ++drawCalls_;
        first = last;
    }
}

void GlRenderer::drawBillboards(const CameraPass& pass) {
    if (pass.billboards.empty()) return;
    // The camera's right and up in world space are the first two rows of the view rotation.
    const glm::mat4& v = pass.view;
    glm::vec3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]);
    // Far ones first, so the blend of overlapping particles reads right without depth writes.
    std::vector<size_t> order(pass.billboards.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto dist = [&](size_t i) {
        glm::vec3 d = pass.billboards[i].position - pass.cameraPosition;
        return glm::dot(d, d);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return dist(a) > dist(b); });
    std::vector<BillboardVertex> verts;
    verts.reserve(order.size() * 6);
    for (size_t i : order) {
        const Billboard& b = pass.billboards[i];
        float h = b.size * 0.5f;
        glm::vec3 corners[4] = {b.position - right * h - up * h, b.position - right * h + up * h,
                                b.position + right * h + up * h, b.position + right * h - up * h};
        const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const glm::vec3& p = corners[k];
            verts.push_back({p.x, p.y, p.z, b.color.r, b.color.g, b.color.b, b.color.a, uvs[k].x, uvs[k].y});
        }
    }
    // The billboard array leaves the instance attributes off: one identity, unlit, untinted "instance" for all.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                         c == 3 ? 1.0f : 0.0f);
    glVertexAttrib4f(kInstColor, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(kEmissionMode, 0.0f, 0.0f, 0.0f, static_cast<float>(static_cast<int>(Shader::Unlit)));
    glVertexAttrib1f(kCutoff, 1.0f);
    glUseProgram(cutout_.id);
    glUniform1f(cutout_.round, 1.0f);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(BillboardVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
    glUniform1f(cutout_.round, 0.0f);
}

void GlRenderer::drawPass(const CameraPass& pass) {
    if (!inFrame_ || !plain_.id) return;
    flush();  // what the interface drew so far stays under the scene
    auto px = [](float f, int limit) { return std::clamp(static_cast<int>(std::lround(f)), 0, limit); };
    int x0 = px(pass.viewport.x, frameW_), y0 = px(pass.viewport.y, frameH_);
    int x1 = px(pass.viewport.x + pass.viewport.z, frameW_), y1 = px(pass.viewport.y + pass.viewport.w, frameH_);
    if (x1 <= x0 || y1 <= y0) return;
    // The projection maps the whole viewport rect; the scissor keeps the clear and the draws inside the screen.
    glViewport(static_cast<int>(std::lround(pass.viewport.x)), static_cast<int>(std::lround(pass.viewport.y)),
               std::max(1, static_cast<int>(std::lround(pass.viewport.z))),
               std::max(1, static_cast<int>(std::lround(pass.viewport.w))));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    if (pass.clear == CameraPass::Clear::Color) {
        const glm::vec4& c = pass.background;
        glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == CameraPass::Clear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    cutout_.setPass(pass);
    plain_.setPass(pass);
    glVertexAttrib4f(kColour, 1.0f, 1.0f, 1.0f, 1.0f);

    glDisable(GL_BLEND);
    drawMeshes(pass.opaque, false, pass.cameraPosition);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawMeshes(pass.transparent, true, pass.cameraPosition);
    drawBillboards(pass);

    // Back to the interface's state: no depth, no culling, the whole target, its program.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frameW_, frameH_);
    glBindVertexArray(0);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    // Start the scene's rasterising now, so it runs while the interface is built on top.
    glFlush();
}

void GlRenderer::uploadDirtyPages() {
    auto& pages = atlas_.pages();
    for (size_t i = 0; i < pages.size() && i < atlasTextures_.size(); ++i) {
        if (pages[i].pending.empty()) continue;
        glBindTexture(GL_TEXTURE_2D, atlasTextures_[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const GlyphAtlas::Pending& f : pages[i].pending)
            glTexSubImage2D(GL_TEXTURE_2D, 0, f.x, f.y, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        pages[i].pending.clear();
    }
}

void GlRenderer::endFrame() {
    if (!inFrame_) return;
    flush();
    inFrame_ = false;
    lastDrawCalls_ = drawCalls_;
    // Texts not drawn for a while (a counter's old values, closed windows) leave the cache.
    if (frameIndex_ % kTextKeptFrames == 0)
        std::erase_if(laidOut_, [&](const auto& e) { return e.second.usedFrame + kTextKeptFrames < frameIndex_; });
    glDisable(GL_SCISSOR_TEST);
    frameDone_[frameIndex_ % frameDone_.size()] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    framePending_ = true;
}

bool GlRenderer::showFrame() {
    if (!framePending_ || inFrame_) return false;
    framePending_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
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
        std::copy_n(rows.data() + static_cast<size_t>(targetH_ - 1 - r) * stride, stride,
                    img.pixels.data() + static_cast<size_t>(r) * stride);
    }
    // The target holds premultiplied colour; images are straight.
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        unsigned a = img.pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k)
            img.pixels[i + k] = static_cast<std::uint8_t>(std::min(255u, (img.pixels[i + k] * 255u + a / 2) / a));
    }
    return img;
}

TextureId GlRenderer::uploadTexture(const Image& image) {
    if (image.empty() ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return 0;
    if (inFrame_) flush();
    // Texture rows run bottom first so that uv (0,0) is the picture's bottom-left.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    size_t stride = static_cast<size_t>(image.width) * 4;
    for (int r = 0; r < image.height; ++r) {
        std::copy_n(image.pixels.data() + static_cast<size_t>(image.height - 1 - r) * stride, stride,
                    flipped.data() + static_cast<size_t>(r) * stride);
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
