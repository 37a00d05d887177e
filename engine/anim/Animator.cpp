/*
 * Runs a state machine over keyed tracks and writes the sampled values to objects below the
 * animator. Each update binds the controller, applies a queued restart or scrub, takes a
 * transition, moves the time, poses the tracks and then sends the events it crossed. Posing and
 * events both call out to other components, which may disable, restart or destroy this one. The
 * epoch counter exposes that: code notes it before calling out and stops when it has changed.
 * Triggers, track targets and the state index all belong to the current asset, so they are rebuilt
 * together in doRestart().
 */
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

STRATA_REGISTER_COMPONENT(Animator);

namespace {

// A huge step on a short looping state would otherwise replay its events without end.
constexpr int kMaxWrapsPerUpdate = 64;

// Holds the first value before the first key and the last value after the last one, and needs keys
// in ascending time. With 0 at 0 s and 30 at 0.5 s, time 0.25 gives f = 0.5 and the value 15. Two
// inner keys at the same time make a jump, with the earlier one used at exactly that time.
glm::vec3 sample(const AnimController::Track& t, float time) {
    const auto& keys = t.keys;
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        const float span = b.time - a.time;
        const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * f;
    }
    return keys.back().value;
}

// Clears a flag on every way out of a scope.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};

}  // namespace

Animator::~Animator() { detachFromSystem(); }

void Animator::fields(FieldVisitor& v) {
    v.field("controller", controller);
    v.field("speed", speed);
}

void Animator::onCreate() { bind(); }

void Animator::onEnable() {
    bind();
    // Marks an update that is still on the stack as outdated, for instance when an event switches
    // the animator off and on again.
    ++epoch_;
    doRestart();
    attachToSystem();
}

void Animator::onDisable() {
    // Frozen where it is; enabling again starts over.
    ++epoch_;
    detachFromSystem();
}

void Animator::onDestroy() {
    ++epoch_;
    detachFromSystem();
}

void Animator::attachToSystem() {
    // Disable, destroy and the destructor all lead to a detach, so this flag keeps add and remove
    // paired. Without an engine it stays false, and a later enable tries again.
    if (registered_) return;
    if (auto* e = Engine::currentOrNull()) {
        e->animation().add(this);
        registered_ = true;
    }
}

void Animator::detachFromSystem() {
    if (!registered_) return;
    registered_ = false;
    if (auto* e = Engine::currentOrNull()) e->animation().remove(this);
}

void Animator::bind() {
    if (controller == boundPath_) return;
    // Recorded before loading, so a path that fails is not tried again on every update. An empty
    // path drops the asset.
    boundPath_ = controller;
    std::shared_ptr<const AnimController> c;
    if (!controller.empty()) {
        if (auto* e = Engine::currentOrNull()) c = e->assets().loadAnimController(controller);
        if (!c) warnOnce("controller:" + controller, "no controller \"" + controller + "\"");
    }
    asset_ = std::move(c);
    doRestart();
}

void Animator::setController(std::shared_ptr<const AnimController> c) {
    asset_ = std::move(c);
    // Marks the current path as already bound; otherwise the next bind() could replace the given
    // asset with the one at the path.
    boundPath_ = controller;
    ++epoch_;
    doRestart();
}

void Animator::warnOnce(const std::string& key, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    logWarning("[engine] Animator on " + (object() ? object()->path() : std::string("?")) + ": " + message);
}

void Animator::doRestart() {
    // A queued scrub holds a state index of the old asset, so it must not survive a change of
    // controller.
    pending_ = Pending{};
    skipAdvance_ = false;
    // Sized to the asset's trigger list, because fire() and takeTransition() index it by trigger
    // id without a further check.
    triggers_.assign(asset_ ? asset_->triggers.size() : 0, false);
    enterState(asset_ ? asset_->defaultState : 0, 0.0f);
    resolveTracks();
}

void Animator::enterState(int state, float t) {
    state_ = state;
    time_ = t;
    elapsed_ = t;
    // Only an entry at 0 makes events at the start time due. After a scrub to 0.5, an event at
    // exactly 0.5 is not sent.
    fresh_ = t == 0.0f;
}

// Flattens the targets of all states into one list. With two tracks in state 0 and three in state
// 1 the offsets are 0 and 2, so track 1 of state 1 is targets_[3].
void Animator::resolveTracks() {
    targets_.clear();
    trackOffset_.clear();
    if (!asset_ || !object()) return;
    for (const auto& s : asset_->states) {
        trackOffset_.push_back(targets_.size());
        for (const auto& t : s.tracks) {
            SceneObject* o = object()->find(t.path);
            if (!o) warnOnce("path:" + t.path, "no object \"" + t.path + "\" for a track of state \"" + s.name + "\"");
            // A missing object still takes its slot, which keeps later tracks aligned with their
            // targets; apply() skips it.
            targets_.emplace_back(o);
        }
    }
}

void Animator::restart() {
    if (inEvents_) {
        // Restart and scrub each reset the queue first, so the last request made during events
        // wins.
        pending_ = Pending{};
        pending_.restart = true;
        return;
    }
    ++epoch_;
    doRestart();
}

void Animator::fire(std::string_view trigger) {
    if (!asset_) return;
    const int id = asset_->triggerIndex(trigger);
    if (id < 0) {
        warnOnce("trigger:" + std::string(trigger), "unknown trigger \"" + std::string(trigger) + "\"");
        return;
    }
    triggers_[static_cast<size_t>(id)] = true;
}

void Animator::unfire(std::string_view trigger) {
    if (!asset_) return;
    const int id = asset_->triggerIndex(trigger);
    if (id < 0) {
        warnOnce("trigger:" + std::string(trigger), "unknown trigger \"" + std::string(trigger) + "\"");
        return;
    }
    triggers_[static_cast<size_t>(id)] = false;
}

bool Animator::isSet(std::string_view trigger) const {
    if (!asset_) return false;
    const int id = asset_->triggerIndex(trigger);
    return id >= 0 && triggers_[static_cast<size_t>(id)];
}

void Animator::scrub(std::string_view state, float t) {
    if (!asset_ || !activeAndEnabled()) return;
    const int id = asset_->stateIndex(state);
    if (id < 0) {
        warnOnce("state:" + std::string(state), "unknown state \"" + std::string(state) + "\"");
        return;
    }
    const float length = asset_->states[static_cast<size_t>(id)].length;
    t = std::clamp(t, 0.0f, length);
    if (inEvents_) {
        pending_ = Pending{};
        pending_.scrub = true;
        pending_.state = id;
        pending_.time = t;
        return;
    }
    ++epoch_;
    enterState(id, t);
    // Makes the next advance() show this pose again and return before it looks at transitions or
    // moves the time.
    skipAdvance_ = true;
    apply();
}

std::string_view Animator::state() const {
    if (!asset_ || state_ < 0 || static_cast<size_t>(state_) >= asset_->states.size()) return {};
    return asset_->states[static_cast<size_t>(state_)].name;
}

float Animator::time() const { return time_; }

// The epoch check catches what the enabled check cannot: an animator that was stopped and started
// again during the call.
bool Animator::stillRunning(uint64_t epoch) const { return isAlive() && activeAndEnabled() && epoch_ == epoch; }

// The first match in list order wins. A trigger is consumed only by the transition taken, so one
// that still waits for its exit time stays set. With length 2 and exit time 1.5, the transition
// waits until 3 seconds have elapsed.
bool Animator::takeTransition() {
    const auto& st = asset_->states[static_cast<size_t>(state_)];
    for (const auto& tr : asset_->transitions) {
        if (tr.from >= 0 && tr.from != state_) continue;
        if (tr.triggerId >= 0 && !triggers_[static_cast<size_t>(tr.triggerId)]) continue;
        if (tr.hasExitTime && elapsed_ < tr.exitTime * st.length) continue;
        if (tr.triggerId >= 0) triggers_[static_cast<size_t>(tr.triggerId)] = false;
        enterState(tr.to, 0.0f);
        return true;
    }
    return false;
}

void Animator::advance(float dt) {
    if (!activeAndEnabled()) return;
    // Must come before the asset check and the queue, since a new path restarts the animator and
    // discards queued requests.
    bind();  // the controller path may have been changed at run time
    if (!asset_) return;
    auto asset = asset_;  // an event may replace the controller; this update keeps reading the one it started with
    if (pending_.restart) {
        doRestart();
    } else if (pending_.scrub) {
        enterState(pending_.state, pending_.time);
        skipAdvance_ = true;
    }
    pending_ = Pending{};
    // Read after the queued request is applied, so only changes made from here on end the update.
    const uint64_t epoch = epoch_;
    if (skipAdvance_) {
        skipAdvance_ = false;
        apply();
        return;
    }
    takeTransition();

    const auto& st = asset->states[static_cast<size_t>(state_)];
    // Neither speed can turn time backwards, and the event ranges below rely on that.
    const float step = dt * std::max(speed, 0.0f) * std::max(st.speed, 0.0f);
    const float from = time_;
    const bool inclusive = fresh_;
    fresh_ = false;
    elapsed_ += step;
    float to = time_ + step;
    int wraps = 0;
    // A loop of zero length takes the other branch, where its time is clamped to 0; wrapping could
    // never bring it below its length.
    if (st.loop && st.length > 0.0f) {
        while (to >= st.length && wraps < kMaxWrapsPerUpdate) {
            to -= st.length;
            ++wraps;
        }
        // With length 0.01 and a step of 1, 64 wraps leave about 0.36, which is reduced here. The
        // passes dropped this way send no events.
        if (to >= st.length) to = std::fmod(to, st.length);
    } else {
        to = std::min(to, st.length);
    }
    time_ = to;

    apply();
    if (!stillRunning(epoch)) return;
    fireEvents(asset, from, to, inclusive, wraps);
}

// Sends the events between two times, start excluded unless just entered and end included, so none
// is sent twice by successive updates. With length 1, from 0.9 and a step of 0.3, there is one
// wrap: first the events after 0.9 up to 1, then those from 0 to 0.2.
void Animator::fireEvents(const std::shared_ptr<const AnimController>& asset, float from, float to, bool inclusiveFrom,
                          int wraps) {
    const auto& st = asset->states[static_cast<size_t>(state_)];
    if (st.events.empty()) return;
    const uint64_t epoch = epoch_;
    FlagScope inside(inEvents_);
    // One pass of the state's time line between a and b; a loop's end and the next start are distinct points.
    auto segment = [&](float a, float b, bool includeA) {
        for (const auto& e : st.events) {
            // Relies on the events being sorted by time.
            if (e.time > b) break;
            if (includeA ? e.time < a : e.time <= a) continue;
            if (!dispatchEvent(e) || !stillRunning(epoch)) return false;
        }
        return true;
    };
    if (wraps == 0) {
        segment(from, to, inclusiveFrom);
        return;
    }
    if (!segment(from, st.length, inclusiveFrom)) return;
    for (int i = 1; i < wraps; ++i)
        if (!segment(0.0f, st.length, true)) return;
    segment(0.0f, to, true);
}

bool Animator::dispatchEvent(const AnimController::Event& e) {
    SceneObject* o = object();
    if (!o) return false;
    // Handlers may add, remove or destroy components, so the loop walks a list of references taken
    // beforehand and skips those that have gone.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(o->componentCount());
    for (size_t i = 0; i < o->componentCount(); ++i) receivers.emplace_back(o->component(i));
    const uint64_t epoch = epoch_;
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || !c->activeAndEnabled()) continue;
        Scene::guarded(std::string(c->typeName()) + ".onAnimEvent",
                       [c, &e] { c->onAnimEvent(e.function, e.argument); });
        if (!stillRunning(epoch)) return false;
    }
    return true;
}

void Animator::apply() {
    // The offsets are empty when there was no asset or no object to resolve against.
    if (!asset_ || static_cast<size_t>(state_) >= trackOffset_.size()) return;
    const auto& st = asset_->states[static_cast<size_t>(state_)];
    const size_t base = trackOffset_[static_cast<size_t>(state_)];
    const uint64_t epoch = epoch_;
    using P = AnimController::Track::Property;
    for (size_t i = 0; i < st.tracks.size() && base + i < targets_.size(); ++i) {
        SceneObject* o = targets_[base + i].get();
        if (!o || o->destroyed()) continue;
        const auto& track = st.tracks[i];
        const glm::vec3 v = sample(track, time_);
        switch (track.property) {
        case P::Position: o->transform().setLocalPosition(v); break;
        case P::Euler: o->transform().setLocalEuler(v); break;
        case P::Scale: o->transform().setLocalScale(v); break;
        case P::Active: {
            const bool on = v.x > 0.5f;
            // Called only on a change, so holding a value does not switch the object again each
            // update.
            if (o->selfActive() != on) {
                o->setActive(on);
                // Hiding may have switched this animator off, or a hook may have restarted it.
                if (!stillRunning(epoch)) return;
            }
            break;
        }
        case P::Alpha:
            // Only the first kind found is written, with the canvas group ahead of the object's
            // own graphic.
            if (auto* g = o->get<ui::CanvasGroup>())
                g->alpha = v.x;
            else if (auto* gr = o->get<ui::Graphic>())
                gr->color.a = v.x;
            else if (auto* sr = o->get<ui::SpriteRenderer>())
                sr->color.a = v.x;
            break;
        }
    }
}

}  // namespace engine
