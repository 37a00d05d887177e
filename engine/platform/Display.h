#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
namespace render {
class GlRenderer;
class DrawListPainter;
class FontStack;
}  // namespace render
namespace platform {

class Window;

// What the player sees and touches: the window (or an offscreen GL surface), the renderer drawing the
// interface's draw list, and the window's events fed to the engine's input, focus and quit paths.
class Display {
public:
    struct Options {
        bool offscreen = false;
        int width = 540;
        int height = 960;
        std::string assetsRoot;
    };
    // Null (with `error`) when no window or GL 3.3 context can be made; the game then stays headless.
    static std::unique_ptr<Display> create(Engine& engine, const Options& options, std::string* error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Window events: pointer and keys to the input, minimise/restore to the background, close to `quit`.
    void pump(Engine& engine, bool& quit);
    // Draws the frame's interface and shows it.
    void present(Engine& engine);
    // Writes the last presented frame as a PNG; false (logged) when it cannot.
    bool screenshot(const std::string& path);

private:
    Display() = default;
    std::unique_ptr<Window> window_;
    std::shared_ptr<render::FontStack> fonts_;
    std::unique_ptr<render::GlRenderer> renderer_;
    std::unique_ptr<render::DrawListPainter> painter_;
    std::string assetsRoot_;
};

}  // namespace platform
}  // namespace engine
