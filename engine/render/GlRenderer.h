#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontStack.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"

namespace engine::render {

struct Mesh;
struct MeshDraw;

// OpenGL 3.3 core backend. Needs a current context (see platform/Window) for its whole life.
// Draws go into an RGBA8 target of the frame's size; endFrame hands the frame to the driver without waiting for it,
// showFrame copies the last finished frame into the default framebuffer, and readPixels reads the target, so
// screenshots do not depend on the window's pixel format. At most one frame is in the driver's hands: beginFrame
// waits until the one before has been drawn (a software rasterizer would otherwise queue frame after frame, each
// holding all its binned geometry).
// The interface: one shader, one batch; a draw call breaks only when the texture or the clip rect changes. A quad may
// join an earlier run of its texture and clip when it overlaps nothing drawn since (disjoint pixels blend the same in
// any order), so panels that alternate sprites and text draw in a few calls. Blending is premultiplied "over"
// throughout; straight-alpha quads are premultiplied in the shader. The 3D passes have their
// own program and a depth buffer, and leave the state as the interface expects it.
class GlRenderer : public Renderer {
public:
    // Null (with the reason in `error`) when the context is not 3.3 core capable or the shader fails.
    static std::unique_ptr<GlRenderer> create(std::shared_ptr<FontStack> fonts, std::string* error = nullptr);
    ~GlRenderer() override;

    void beginFrame(int width, int height, glm::vec4 clearColour) override;
    void drawQuad(const QuadCmd& quad) override;
    void drawText(const TextCmd& text) override;
    // The 3D pass: its viewport is cleared as asked and drawn with depth; the interface drawn after it lies on top.
    void drawPass(const CameraPass& pass) override;
    void endFrame() override;
    // Copies the frame last ended into the window's framebuffer for a swap; false when there is none new.
    bool showFrame();
    Image readPixels() override;
    TextureId uploadTexture(const Image& image) override;
    void releaseTexture(TextureId id) override;

    // The metrics text is laid out with; hand them to the interface toolkit.
    std::shared_ptr<const FontStack> fonts() const { return fonts_; }
    // Draw calls issued by the last finished frame (batching check).
    int lastFrameDrawCalls() const { return lastDrawCalls_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, premultiplied;
    };
    GlRenderer() = default;
    bool init(std::string* error);
    bool initScene(std::string* error);
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        // What the mesh had when it was uploaded (a change means the pointer now names another mesh), and the
        // indices drawn.
        int indexCount = 0;
        size_t vertexCount = 0;
        int drawnIndices = 0;
        bool closed = false;
        // Upload order: groups of opaque objects draw in it, so coplanar faces of two meshes resolve the same way
        // in every run (an order by address would change with the allocator).
        size_t serial = 0;
    };
    const GpuMesh* gpuMesh(const Mesh* mesh);
    // `keepOrder`: draw in the list's order (blended surfaces); otherwise objects of one mesh go in one call,
    // nearest to `eye` first.
    void drawMeshes(const std::vector<MeshDraw>& draws, bool keepOrder, const glm::vec3& eye);
    void drawBillboards(const CameraPass& pass);
    void ensureTarget(int width, int height);
    // Room for one quad's six vertices in the run it is drawn with (see the class comment); `box` bounds them.
    Vertex* addQuad(unsigned glTexture, const ClipRect& clip, ui::Rect box);
    void flush();
    void uploadDirtyPages();

    // A text's glyph quads as laid out for its string, size, rect, alignment, wrap and colour, kept while the text is
    // drawn: most texts are the same from frame to frame, and laying one out looks every glyph up in the fonts.
    struct PlacedGlyph {
        std::array<glm::vec2, 4> corners;
        std::array<glm::vec2, 4> uvs;
        int page;
        glm::vec4 colour;
    };
    struct TextKey {
        std::string text;
        float size;
        ui::Rect rect;
        ui::TextAlignment alignment;
        bool wrap;
        glm::vec4 colour;
        bool operator==(const TextKey& o) const;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct LaidText {
        std::vector<PlacedGlyph> glyphs;
        std::uint64_t usedFrame = 0;
    };
    static constexpr std::uint64_t kTextKeptFrames = 120;
    const std::vector<PlacedGlyph>& layOut(const TextCmd& text);
    std::unordered_map<TextKey, LaidText, TextKeyHash> laidOut_;
    // One line's characters, their byte offsets and the glyph forms drawn for them (kept to reuse the room).
    std::vector<char32_t> codepoints_;
    std::vector<size_t> offsets_;
    std::vector<char32_t> forms_;
    std::uint64_t frameIndex_ = 0;
    unsigned glTextureOf(TextureId id) const;

    std::shared_ptr<FontStack> fonts_;
    GlyphAtlas atlas_;
    std::vector<unsigned> atlasTextures_;

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uScreen_ = -1, uTexture_ = -1;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    int targetW_ = 0, targetH_ = 0;
    unsigned white_ = 0;
    std::unordered_map<TextureId, unsigned> textures_;
    TextureId nextTexture_ = 1;

    bool inFrame_ = false, framePending_ = false;
    // The fences after the last ended frames (GLsync), by frame index: a frame waits for the one two before it.
    std::array<void*, 2> frameDone_{};
    int frameW_ = 0, frameH_ = 0;
    // The interface's quads since the last submit, in runs of one texture and clip, each with the box around its
    // vertices: one upload, a draw a run. Runs past runCount_ are spare, their vertex storage kept for reuse.
    struct Run {
        unsigned texture = 0;
        ClipRect clip;
        ui::Rect bounds;
        std::vector<Vertex> vertices;
    };
    std::vector<Run> runs_;
    size_t runCount_ = 0;
    std::vector<Vertex> batch_;  // the runs' vertices laid end to end for the upload
    int drawCalls_ = 0, lastDrawCalls_ = 0;

    // The 3D pass: two programs, meshes cached by pointer, stream buffers for the objects'
    // instance records and for the particles.
    struct SceneProgram {
        unsigned id = 0;
        int viewProj = -1, lightDir = -1, lightColor = -1, lightOn = -1, ambient = -1, fog = -1, fogColor = -1,
            fogRange = -1, cameraPos = -1, round = -1;
        bool build(const char* defines, std::string& log);
        void setPass(const CameraPass& pass) const;  // makes it current, with the pass's camera and light
    };
    SceneProgram plain_, cutout_;  // the second can drop fragments
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    size_t nextMeshSerial_ = 0;
    unsigned billboardVao_ = 0, billboardVbo_ = 0, instanceVbo_ = 0;
};

}  // namespace engine::render
