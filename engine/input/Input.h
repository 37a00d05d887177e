#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Stationary;
};

// The one pointer (the mouse, which is also touch 0 while its button is held). Screen pixels, origin
// bottom-left. The window backend and test scripts feed raw events; beginFrame() freezes them into this
// frame's state, which stays readable for the whole frame.
//
// At most one press/release transition is applied per frame: a press and a release queued in the same poll
// (a fast click, or a script) give "down" this frame and "up" the next, so both are seen.
class Input {
public:
    // Raw feed.
    void pushPress(glm::vec2 pos);
    void pushMove(glm::vec2 pos);
    void pushRelease(glm::vec2 pos);
    // Focus lost while held, or a release outside the window: an up with no click.
    void pushCancel();
    // A key pressed ("Escape", "F11", ...), seen as pressed on the next frame.
    void pushKey(std::string name) { keyQueue_.push_back(std::move(name)); }
    bool keyPressed(std::string_view name) const {
        for (auto& k : keys_)
            if (k == name) return true;
        return false;
    }
    bool hasQueuedEvents() const { return !queue_.empty(); }

    // Frame start: applies the queued moves up to and including the next transition.
    void beginFrame();

    bool pointerDown() const { return down_; }  // went down this frame
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return up_; }  // went up (or was cancelled) this frame
    bool pointerCancelled() const { return cancelled_; }
    bool hasPosition() const { return hasPosition_; }
    glm::vec2 position() const { return position_; }
    glm::vec2 delta() const { return delta_; }

    // Touch 0 while held, and on the frame it ends.
    int touchCount() const { return held_ || up_ ? 1 : 0; }
    Touch touch(int index) const;

private:
    struct Raw {
        enum class Kind { Press, Move, Release, Cancel } kind;
        glm::vec2 pos;
    };
    std::deque<Raw> queue_;
    std::vector<std::string> keyQueue_;
    std::vector<std::string> keys_;  // pressed this frame
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    bool cancelled_ = false;
    bool hasPosition_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 delta_{0.0f};
};

}  // namespace engine::input
