/*
 * Opens an SDL window with a GL context and turns SDL's queued events into WindowEvent values in
 * drawable pixels. create loads the library, starts the video subsystem, then makes the window and
 * the context; the destructor undoes this in reverse. SDL calls go through sdl(), which
 * dereferences the loaded table without a check, so the load in create has to succeed first.
 * pollEvents also tracks the background state and handles F11, and it uses toDrawable for pointer
 * positions.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine::platform {

namespace {
// Only reached once `create` has found the library.
const SdlLibrary& sdl() { return *SdlLibrary::Get(); }
}  // namespace

// Half a unit is added before scaling to hit the pixel's centre, then y is flipped. With a 540x960
// window and a 1080x1920 drawable, (0, 0) becomes (1, 1919). A window side of zero gives scale 1
// instead of a division by zero.
glm::vec2 Window::toDrawable(glm::vec2 p, glm::ivec2 win, glm::ivec2 draw) {
    float sx = win.x > 0 ? static_cast<float>(draw.x) / static_cast<float>(win.x) : 1.0f;
    float sy = win.y > 0 ? static_cast<float>(draw.y) / static_cast<float>(win.y) : 1.0f;
    return {(p.x + 0.5f) * sx, static_cast<float>(draw.y) - (p.y + 0.5f) * sy};
}

std::unique_ptr<Window> Window::create(const WindowOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    std::string missing;
    if (!SdlLibrary::Get(&missing)) return fail(missing);
    // The hint outlives this window; a later real window drops it (SDL_VIDEODRIVER from the environment
    // still applies).
    if (o.offscreen) {
        // SDL picks its video driver during InitSubSystem, so the hint has to be settled before
        // that call.
        sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        sdl().ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + sdl().GetError());
    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = o.offscreen;
    w->f11Toggles_ = o.f11TogglesFullscreen;
    // SDL reads these attributes when it makes the window and the context; set any later, they
    // would not apply to this one.
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ =
        sdl().CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        // The error text is copied before QuitSubSystem can replace it. The subsystem is released
        // by hand because the destructor does so only when window_ is set.
        std::string why = std::string("SDL window: ") + sdl().GetError();
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    w->context_ = sdl().GL_CreateContext(w->window_);
    // No cleanup by hand here: window_ is set, so destroying `w` on return closes the window and
    // releases the subsystem, after the message has been built.
    if (!w->context_) return fail(std::string("GL 3.3 core context: ") + sdl().GetError());
    sdl().GL_MakeCurrent(w->window_, w->context_);
    // A refused swap interval is only logged, since rendering works without vsync.
    if (sdl().GL_SetSwapInterval(o.swapInterval) != 0)
        logDebug(std::string("[engine] vsync not set: ") + sdl().GetError());
    sdl().DisableScreenSaver();
    glm::ivec2 d = w->drawableSize();
    logDebug("[engine] window " + std::to_string(d.x) + "x" + std::to_string(d.y) +
             (o.offscreen ? " (offscreen)" : ""));
    return w;
}

// The context goes before the window it was made for. A set window_ also stands for one successful
// InitSubSystem, which is matched here by one QuitSubSystem.
Window::~Window() {
    if (context_) sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        sdl().DestroyWindow(window_);
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) sdl().GetWindowSize(window_, &w, &h);  // some drivers report no drawable
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    sdl().GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::setFullscreen(bool on) {
    // The flag changes only when SDL accepts the switch, so after a failure toggleFullscreen tries
    // the same direction again.
    if (sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::swap() { sdl().GL_SwapWindow(window_); }

std::vector<WindowEvent> Window::pollEvents() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    // Sampled once for the whole drain and refreshed on a size change, so pointer events queued
    // after a resize are scaled with the new sizes.
    glm::ivec2 win = windowSize(), draw = drawableSize();
    auto pointer = [&](WindowEvent::Kind kind, int x, int y, int button) {
        WindowEvent ev;
        ev.kind = kind;
        ev.pos = toDrawable({static_cast<float>(x), static_cast<float>(y)}, win, draw);
        ev.button = button;
        out.push_back(ev);
    };
    // SDL may send several window events for one change, such as minimised and hidden; comparing
    // with background_ reports each transition once.
    auto background = [&](bool bg) {
        if (bg == background_) return;
        background_ = bg;
        WindowEvent ev;
        ev.kind = WindowEvent::Kind::Background;
        ev.active = !bg;
        out.push_back(ev);
    };
    while (sdl().PollEvent(&e)) {
        switch (e.type) {
        // A default-constructed WindowEvent already has kind Quit.
        case SDL_QUIT: out.push_back({}); break;
        case SDL_MOUSEBUTTONDOWN:
            pointer(WindowEvent::Kind::PointerDown, e.button.x, e.button.y, e.button.button);
            break;
        case SDL_MOUSEBUTTONUP: pointer(WindowEvent::Kind::PointerUp, e.button.x, e.button.y, e.button.button); break;
        case SDL_MOUSEMOTION: {
            pointer(WindowEvent::Kind::PointerMove, e.motion.x, e.motion.y, 0);
            float sx = win.x > 0 ? static_cast<float>(draw.x) / static_cast<float>(win.x) : 1.0f;
            float sy = win.y > 0 ? static_cast<float>(draw.y) / static_cast<float>(win.y) : 1.0f;
            // Completes the event that `pointer` has just pushed. A movement needs the scale and
            // the y flip but no half-pixel or height offset: at scale 2, (3, 2) becomes (6, -4).
            out.back().delta = {static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy};
            break;
        }
        case SDL_MOUSEWHEEL: {
            WindowEvent ev;
            ev.kind = WindowEvent::Kind::Wheel;
            // A flipped wheel reports its values with the opposite sign; multiplying by -1 brings
            // them back to the usual direction.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.delta = {static_cast<float>(e.wheel.x) * dir, static_cast<float>(e.wheel.y) * dir};
            out.push_back(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key reports one press, and holding F11 does not
            // keep switching full screen.
            if (e.key.repeat) break;
            WindowEvent ev;
            ev.kind = WindowEvent::Kind::Key;
            ev.down = e.type == SDL_KEYDOWN;
            ev.key = sdl().GetKeyName(e.key.keysym.sym);
            if (ev.down && e.key.keysym.sym == SDLK_F11 && f11Toggles_) toggleFullscreen();
            out.push_back(ev);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: background(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                // An expose event alone does not prove that the window is visible, so its current
                // flags decide.
                if (!(sdl().GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) background(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST: {
                WindowEvent ev;
                ev.kind = WindowEvent::Kind::FocusLost;
                out.push_back(ev);
                break;
            }
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                WindowEvent ev;
                ev.kind = WindowEvent::Kind::Resized;
                // Read afresh because the SDL event carries the size in window units, not in
                // drawable pixels.
                ev.size = drawableSize();
                win = windowSize();
                draw = ev.size;
                out.push_back(ev);
                break;
            }
            default: break;
            }
            break;
        default: break;
        }
    }
    return out;
}

}  // namespace engine::platform
