/*
 * Moves an object along corners worked out by NavArea::findPath. setDestination binds the area,
 * stores the corners and resets the progress; advance then uses up a distance budget per step and
 * turns the object. next_ and rest_ must change together, as remainingDistance adds rest_ to the
 * distance to the next corner. Enabling and disabling add the walker to the engine's nav system
 * and take it out.
 */
#include "engine/path/NavWalker.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/path/NavArea.h"
#include "engine/path/NavSystem.h"

namespace engine {

STRATA_REGISTER_COMPONENT(NavWalker);

namespace {

// Brings an angle into -180 up to but not including 180, so turns go the short way: 350 becomes
// -10 and -190 becomes 170.
float wrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

NavWalker::~NavWalker() { detachFromSystem(); }

void NavWalker::fields(FieldVisitor& v) {
    v.field("area", area);
    v.field("speed", speed);
    v.field("turnSpeed", turnSpeed);
}

void NavWalker::onCreate() { bind(); }

void NavWalker::onEnable() {
    bind();
    attachToSystem();
}

void NavWalker::onDisable() { detachFromSystem(); }

void NavWalker::onDestroy() { detachFromSystem(); }

void NavWalker::attachToSystem() {
    if (registered_) return;
    if (auto* e = Engine::currentOrNull()) {
        e->nav().add(this);
        registered_ = true;
    }
}

void NavWalker::detachFromSystem() {
    // Disabling, destroying and the destructor all come here; the flag lets only the first of them
    // act.
    if (!registered_) return;
    registered_ = false;
    if (auto* e = Engine::currentOrNull()) e->nav().remove(this);
}

void NavWalker::bind() {
    if (area == boundPath_) return;
    // Noted before loading, so a path that fails is tried and warned about once, until area
    // changes.
    boundPath_ = area;
    area_.reset();
    if (area.empty()) return;
    if (auto* e = Engine::currentOrNull()) area_ = e->assets().loadNavArea(area);
    if (!area_) logWarning("[engine] nav walker: no nav area \"" + area + "\"");
}

void NavWalker::setArea(std::shared_ptr<const NavArea> a) {
    area_ = std::move(a);
    // Marks the current path as bound, or the next bind could replace the area given here. A way
    // already under way is kept.
    boundPath_ = area;
}

bool NavWalker::setDestination(const glm::vec3& destination) {
    bind();  // the area's path may have been changed at run time
    corners_.clear();
    next_ = 0;
    rest_ = 0.0f;
    hasWay_ = false;
    walking_ = false;
    if (!area_ || area_->empty()) {
        if (!warned_) logWarning("[engine] nav walker: nowhere to walk (no nav area, or an empty one)");
        warned_ = true;
        return false;
    }
    corners_ = area_->findPath(transform().position(), destination);
    hasWay_ = !corners_.empty();
    next_ = corners_.size() > 1 ? 1 : corners_.size();
    walking_ = next_ < corners_.size();
    // Starts at next_, leaving out the stretch being walked, which remainingDistance measures from
    // the current position.
    for (size_t k = next_; k + 1 < corners_.size(); ++k) rest_ += glm::length(corners_[k + 1] - corners_[k]);
    return hasWay_;
}

float NavWalker::remainingDistance() const {
    if (!hasWay_) return std::numeric_limits<float>::infinity();
    if (!walking_) return 0.0f;
    return glm::length(corners_[next_] - transform().position()) + rest_;
}

std::vector<glm::vec3> NavWalker::cornersAhead() const {
    if (!walking_) return {};
    return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

void NavWalker::advance(float dt) {
    // Written as negated comparisons so that a NaN step or speed also returns here.
    if (!walking_ || stopped_ || !(dt > 0.0f) || !(speed > 0.0f)) return;
    Transform& t = transform();
    glm::vec3 pos = t.position();
    float budget = speed * dt;
    glm::vec3 heading(0.0f);
    while (budget > 0.0f && next_ < corners_.size()) {
        const glm::vec3 to = corners_[next_] - pos;
        const float d = glm::length(to);
        if (d > 1e-6f) heading = to / d;
        if (d > budget) {
            pos += heading * budget;
            break;
        }
        pos = corners_[next_];
        budget -= d;
        // At speed 3 and dt 0.5 the budget is 1.5: a corner 1 away is passed, the following
        // stretch of 4 leaves rest_, and 0.5 of it is walked.
        if (++next_ < corners_.size()) rest_ -= glm::length(corners_[next_] - corners_[next_ - 1]);
    }
    if (next_ >= corners_.size()) {
        walking_ = false;
        rest_ = 0.0f;
    } else if (rest_ < 0.0f) {
        rest_ = 0.0f;
    }
    t.setPosition(pos);

    // Face the way it goes, over the ground.
    if (heading.x * heading.x + heading.z * heading.z < 1e-8f) return;
    const float want = glm::degrees(std::atan2(heading.x, heading.z));
    const glm::vec3 f = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float now = glm::degrees(std::atan2(f.x, f.z));
    float turn = wrapDegrees(want - now);
    if (turnSpeed > 0.0f) turn = std::clamp(turn, -turnSpeed * dt, turnSpeed * dt);
    if (std::abs(turn) < 1e-4f) return;
    // Built from the heading alone, so any tilt the object had is dropped once it turns.
    t.setRotation(glm::angleAxis(glm::radians(now + turn), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace engine
