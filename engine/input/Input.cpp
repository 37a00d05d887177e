/*
 * Collects raw pointer and key events in queues and turns them into one stable state per frame.
 * The push calls just append; beginFrame() consumes events, and the getters and touch() read what
 * it left. Events behind the applied transition stay queued for later frames.
 */
#include "engine/input/Input.h"

namespace engine::input {

void Input::pushPress(glm::vec2 pos) { queue_.push_back({Raw::Kind::Press, pos}); }
void Input::pushMove(glm::vec2 pos) { queue_.push_back({Raw::Kind::Move, pos}); }
void Input::pushRelease(glm::vec2 pos) { queue_.push_back({Raw::Kind::Release, pos}); }
void Input::pushCancel() { queue_.push_back({Raw::Kind::Cancel, position_}); }

void Input::beginFrame() {
    // The swap makes keys queued since the last frame readable now, and the clear drops the
    // previous frame's, so a press lasts one frame.
    keys_.swap(keyQueue_);
    keyQueue_.clear();
    bool hadPosition = hasPosition_;
    glm::vec2 previous = position_;
    down_ = up_ = cancelled_ = false;
    while (!queue_.empty()) {
        Raw e = queue_.front();
        queue_.pop_front();
        if (e.kind == Raw::Kind::Move) {
            position_ = e.pos;
            hasPosition_ = true;
            continue;
        }
        if (e.kind == Raw::Kind::Press) {
            if (held_) continue;  // a second press without a release is noise
            position_ = e.pos;
            hasPosition_ = true;
            held_ = down_ = true;
            break;
        }
        if (!held_) continue;  // release or cancel of a pointer that is not down
        if (e.kind == Raw::Kind::Release) {
            position_ = e.pos;
            hasPosition_ = true;
        } else {
            cancelled_ = true;
        }
        held_ = false;
        up_ = true;
        break;
    }
    // A press may land far from the last known position, so that jump is not reported as a drag.
    delta_ = hadPosition && !down_ ? position_ - previous : glm::vec2(0.0f);
}

Touch Input::touch(int index) const {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = position_;
    t.delta = delta_;
    // Order matters: a cancel sets both cancelled_ and up_, so it must be tested before up_.
    if (down_)
        t.phase = TouchPhase::Began;
    else if (cancelled_)
        t.phase = TouchPhase::Canceled;
    else if (up_)
        t.phase = TouchPhase::Ended;
    else if (delta_ != glm::vec2(0.0f))
        t.phase = TouchPhase::Moved;
    return t;
}

}  // namespace engine::input
