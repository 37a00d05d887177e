#include "engine/platform/Display.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawListPainter.h"
#include "engine/render/FontStack.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenDraw.h"
#include "engine/ui/EventSystem.h"

namespace engine::platform {

namespace {
// The frame's background where no camera draws: the deep navy of the panels.
constexpr float kClear[4] = {0.118f, 0.165f, 0.267f, 1.0f};

std::string findSprite(const std::string& root, const std::string& name) {
    // Sprites are looked up by name in the atlas folders.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root + "/Atlas", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().stem() == name && it->path().extension() == ".png")
            return it->path().string();
    }
    return {};
}
}  // namespace

std::unique_ptr<Display> Display::create(Engine& engine, const Options& options, std::string* error) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.offscreen = options.offscreen;
    auto window = Window::create(wo, error);
    if (!window) return nullptr;
    std::unique_ptr<Display> d(new Display());
    d->window_ = std::move(window);
    d->fonts_ = render::FontStack::load(render::FontStack::defaultChain(engine.device().systemLanguage()));
    d->renderer_ = render::GlRenderer::create(d->fonts_, error);
    if (!d->renderer_) return nullptr;
    d->assetsRoot_ = options.assetsRoot;
    std::string root = options.assetsRoot;
    d->painter_ = std::make_unique<render::DrawListPainter>(
        *d->renderer_, [root](const std::string& name) { return findSprite(root, name); });
    engine.ui().setFontMetrics(d->fonts_);
    glm::ivec2 size = d->window_->drawableSize();
    engine.device().screenWidth = size.x;
    engine.device().screenHeight = size.y;
    return d;
}

Display::~Display() {
    // The renderer needs the GL context of the window: it goes first.
    painter_.reset();
    renderer_.reset();
    window_.reset();
}

void Display::pump(Engine& engine, bool& quit) {
    auto& input = engine.input();
    for (auto& ev : window_->pollEvents()) {
        switch (ev.kind) {
        case WindowEvent::Kind::Quit: quit = true; break;
        case WindowEvent::Kind::Background: engine.setBackground(!ev.active); break;
        case WindowEvent::Kind::PointerDown:
            if (ev.button == 1) input.pushPress(ev.pos);
            break;
        case WindowEvent::Kind::PointerMove: input.pushMove(ev.pos); break;
        case WindowEvent::Kind::PointerUp:
            if (ev.button == 1) input.pushRelease(ev.pos);
            break;
        case WindowEvent::Kind::FocusLost: input.pushCancel(); break;
        case WindowEvent::Kind::Key:
            if (ev.down) input.pushKey(ev.key);
            break;
        case WindowEvent::Kind::Resized:
            engine.device().screenWidth = ev.size.x;
            engine.device().screenHeight = ev.size.y;
            break;
        default: break;
        }
    }
}

void Display::present(Engine& engine) {
    // The last frame goes on screen first: the driver drew it while this frame's game step ran, so the copy seldom
    // waits. The window shows each frame when the next one is presented. An offscreen surface is never looked at
    // (screenshots read the renderer's own target), so there the copy and the swap are skipped: on a software
    // rasterizer they cost as much as drawing a full-screen picture, and the copy waits for the last frame.
    if (!window_->offscreen() && renderer_->showFrame()) window_->swap();
    glm::ivec2 size = window_->drawableSize();
    renderer_->beginFrame(size.x, size.y, glm::vec4(kClear[0], kClear[1], kClear[2], kClear[3]));
    // The scene first (each camera clears its own viewport), then its floating texts, then the interface on top,
    // with the cameras drawn over the interface at their places in it.
    const render::SceneDrawList& scene = engine.sceneRenderer().build();
    const ui::DrawList interface = engine.ui().buildDrawList();
    render::drawScreen(*renderer_, *painter_, scene, interface);
    renderer_->endFrame();
}

bool Display::screenshot(const std::string& path) { return render::savePng(path, renderer_->readPixels()); }

}  // namespace engine::platform
