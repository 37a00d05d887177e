#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine::platform {

struct WindowOptions {
    int width = 540;  // window size in screen units; the drawable may be larger on HiDPI
    int height = 960;
    std::string title = "Strata";
    bool resizable = true;
    // SDL's "offscreen" video driver: no display needed, the GL context still renders.
    bool offscreen = false;
    int swapInterval = 1;
    // F11 toggles full screen inside pollEvents (the key is still reported).
    bool f11TogglesFullscreen = true;
};

// One thing that happened to the window since the last poll. Positions are drawable pixels, origin
// bottom-left (the renderer's and the input's convention).
struct WindowEvent {
    enum class Kind {
        Quit,
        Background,   // `active` false when minimised or hidden, true when shown again
        PointerDown,  // `button` 1 left, 2 middle, 3 right
        PointerMove,
        PointerUp,
        Wheel,      // `delta` in wheel steps, y up
        FocusLost,  // keyboard focus gone: held pointers should be cancelled
        Key,        // `key` names: "Escape", "F11", and SDL's names for the rest
        Resized,    // `size` is the new drawable size
    } kind = Kind::Quit;
    glm::vec2 pos{0.0f};
    glm::vec2 delta{0.0f};
    glm::ivec2 size{0};
    int button = 0;
    bool active = true;
    bool down = false;  // Key: pressed (true) or released
    std::string key;
};

// The SDL2 window with its GL 3.3 core context (current on the creating thread). Screen saver off.
class Window {
public:
    // Null, with the reason in `error`, when SDL or the context cannot be made.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue.
    std::vector<WindowEvent> pollEvents();
    void swap();
    // Drawable size in pixels (the renderer's frame size and the Device screen size).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool offscreen() const { return offscreen_; }

    // SDL's window position (top-left origin, window units) to drawable pixels with origin bottom-left,
    // at the pixel's centre.
    static glm::vec2 toDrawable(glm::vec2 windowPos, glm::ivec2 windowSize, glm::ivec2 drawableSize);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool f11Toggles_ = true;
    bool background_ = false;
};

}  // namespace engine::platform
