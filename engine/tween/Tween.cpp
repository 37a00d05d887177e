/*
 * Changes values over time: a factory packs a getter, a setter and an end value into a shared
 * TweenState, registers it with the engine's Tweens and returns a handle on that same state. Each
 * pass of advance adds the frame delta, captures the start value once the delay has run out, then
 * writes the eased value through the setter. Every ending goes through finish, which raises the
 * done flag and releases the closures, while the list entry may stay until advance or killAll
 * removes it. Callbacks can kill or create tweens mid-pass, so the done flag, not presence in the
 * list, decides whether a tween still runs.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace detail {

// Values travel as vec3; one-dimensional tweens use x only.
struct TweenState {
    // Liveness of the target; a dead target drops the tween without a callback.
    std::shared_ptr<AliveFlag> aliveFlag;
    std::weak_ptr<const void> weakOwner;
    // Needed because a default weak_ptr already reports expired; without the flag, every tween
    // with no weak owner would count as dead.
    bool hasWeakOwner = false;
    const void* target = nullptr;        // for killAllOf
    // Lets killAllOf on a scene object also end the tweens of its components; stays null for
    // tweens on the object itself.
    const void* targetObject = nullptr;  // the scene object a component target sits on

    std::function<glm::vec3()> get;
    std::function<void(const glm::vec3&)> set;
    glm::vec3 from{0.0f};
    // Holds the offset rather than the end value while a relative tween has not started; start()
    // turns it into the absolute end. Paths leave it unused.
    glm::vec3 to{0.0f};

    bool isPath = false;
    std::vector<glm::vec3> waypoints;
    std::vector<glm::vec3> samples;  // the sampled curve, start first
    // Parallel to samples and never decreasing, which the binary search in pathAt depends on.
    std::vector<float> lengths;      // arc length from the start to each sample

    Ease ease = Ease::OutQuad;
    float duration = 0.0f;
    float delay = 0.0f;
    double time = 0.0;  // since the first advance, delay included
    bool unscaled = false;
    bool relative = false;
    bool fresh = true;     // not advanced yet
    bool started = false;  // start value captured
    bool done = false;
    std::function<void()> onComplete;

    // The flag and the weak owner are independent conditions, and either one can end the tween.
    // With neither set, the tween counts as alive until it finishes or is killed.
    bool alive() const {
        if (aliveFlag && !aliveFlag->alive) return false;
        if (hasWeakOwner && weakOwner.expired()) return false;
        return true;
    }
};

}  // namespace detail

namespace {

using detail::TweenState;

constexpr int kPathResolution = 10;
// Frame deltas are floats: sixty frames of 1/60 s must finish a one-second tween, not leave it a frame short.
constexpr double kTimeEpsilon = 1e-6;

// Point on the span from p1 to p2; p0 and p3 only shape the tangents. u = 0 gives p1 and u = 1
// gives p2, so neighbouring spans join up.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// Samples the curve from the captured start through the waypoints, so s.from must be set first.
// Three waypoints make three spans and 1 + 3 * 10 = 31 samples. With no waypoints the loop is
// skipped and the start is the only sample.
void buildPath(TweenState& s) {
    std::vector<glm::vec3> points;
    points.reserve(s.waypoints.size() + 1);
    points.push_back(s.from);
    for (auto& w : s.waypoints) points.push_back(w);
    s.samples.clear();
    s.samples.push_back(points.front());
    size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // Phantom end points continue the first and last spans in a straight line.
        glm::vec3 p0 = i > 0 ? points[i - 1] : 2.0f * points[0] - points[1];
        glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.0f * points[n - 1] - points[n - 2];
        for (int k = 1; k < kPathResolution; ++k)
            s.samples.push_back(catmullRom(p0, points[i], points[i + 1], p3, static_cast<float>(k) / kPathResolution));
        s.samples.push_back(points[i + 1]);  // exactly through every waypoint
    }
    s.lengths.assign(s.samples.size(), 0.0f);
    // Sums the chords between samples, so the length is that of the polyline, not of the exact
    // curve.
    for (size_t i = 1; i < s.samples.size(); ++i)
        s.lengths[i] = s.lengths[i - 1] + glm::length(s.samples[i] - s.samples[i - 1]);
}

// Turns a fraction of the total length into a point, which keeps the speed even where samples are
// unevenly spaced. With lengths 0, 1, 3 and fraction 0.5, want is 1.5, the search stops at index 2
// and u = 0.5 / 2 = 0.25. Fractions below 0 or above 1 stay at the first or last sample, so an
// overshooting ease does not leave the path.
glm::vec3 pathAt(const TweenState& s, float fraction) {
    // Covers a path with no waypoints or with all points in one place, where there is no length to
    // walk along.
    if (s.samples.size() < 2 || s.lengths.back() <= 0.0f) return s.samples.empty() ? s.from : s.samples.back();
    float want = fraction * s.lengths.back();
    // Finds the first sample strictly beyond the wanted length, which steps over repeated points
    // that add no length.
    auto it = std::upper_bound(s.lengths.begin(), s.lengths.end(), want);
    if (it == s.lengths.end()) return s.samples.back();
    size_t i = static_cast<size_t>(it - s.lengths.begin());
    if (i == 0) return s.samples.front();
    float span = s.lengths[i] - s.lengths[i - 1];
    float u = span > 0.0f ? (want - s.lengths[i - 1]) / span : 0.0f;
    return s.samples[i - 1] + (s.samples[i] - s.samples[i - 1]) * u;
}

// Must run once per tween, before apply: a second run would add the offset of a relative tween
// again, and a path has no samples until it is built here.
void start(TweenState& s) {
    s.started = true;
    s.from = s.get();
    if (s.isPath) {
        buildPath(s);
        return;
    }
    if (s.relative) s.to = s.from + s.to;
}

// At the end the stored end value is written directly instead of being interpolated, so rounding
// cannot leave the target slightly off.
void apply(TweenState& s, float eased, bool end) {
    if (s.isPath)
        s.set(end ? (s.samples.empty() ? s.from : s.samples.back()) : pathAt(s, eased));
    else
        s.set(end ? s.to : s.from + (s.to - s.from) * eased);
}

// Ends the tween; the closures go at once, so a completion that captured its own handle leaves no cycle.
std::function<void()> finish(TweenState& s) {
    // Set before the caller runs the returned completion, so a kill or an option call made from
    // inside it finds the tween already ended.
    s.done = true;
    std::function<void()> fn = std::move(s.onComplete);
    s.onComplete = nullptr;
    s.get = nullptr;
    s.set = nullptr;
    return fn;
}

// Jumps to the end whatever the delay or elapsed time. A tween that never started is started here
// first, so a relative offset of 5 on a value of 10 still lands on 15.
void completeNow(const std::shared_ptr<TweenState>& state) {
    TweenState& s = *state;
    bool applied = false;
    Scene::guarded("tween", [&] {
        if (!s.started) start(s);
        apply(s, 1.0f, true);
        applied = true;
    });
    auto fn = finish(s);
    // If the getter or setter threw, the end value was not applied, and the completion is skipped.
    if (applied && fn) Scene::guarded("tween completion", fn);
}

// Ending twice does nothing. A completing kill on a dead target falls back to a plain finish,
// since the closures may point into the destroyed target.
void killState(const std::shared_ptr<TweenState>& state, bool complete) {
    if (!state || state->done) return;
    if (complete && state->alive())
        completeNow(state);
    else
        finish(*state);
}

// Without an engine the state is dropped and the handle is inert. Negative and NaN durations fail
// the comparison and become 0, which ends the tween on the first pass after its delay.
TweenHandle registerTween(std::shared_ptr<TweenState> s, float duration) {
    Engine* e = Engine::currentOrNull();
    if (!e) return {};
    s->duration = duration > 0.0f ? duration : 0.0f;
    return e->tweens().add(std::move(s));
}

std::shared_ptr<TweenState> forObject(SceneObject* obj) {
    auto s = std::make_shared<TweenState>();
    s->aliveFlag = obj->aliveToken();
    // Stored as the Tracked base address because killAllOf compares against a Tracked pointer;
    // once converted to void, the address of another base could differ for the same object.
    s->target = static_cast<const Tracked*>(obj);
    return s;
}

std::shared_ptr<TweenState> forComponent(Component* c) {
    auto s = std::make_shared<TweenState>();
    s->aliveFlag = c->aliveToken();
    s->target = static_cast<const Tracked*>(c);
    s->targetObject = static_cast<const Tracked*>(c->object());
    return s;
}

// One axis of a vec3 property as a one-dimensional tween.
TweenHandle axisTween(SceneObject* obj, int axis, float end, float duration, glm::vec3 (*read)(Transform&),
                      void (*write)(Transform&, const glm::vec3&)) {
    if (!obj) return {};
    auto s = forObject(obj);
    // A raw pointer is enough here because advance and killState check alive() before they reach
    // these closures.
    Transform* tr = &obj->transform();
    s->get = [tr, axis, read] { return glm::vec3(read(*tr)[axis], 0.0f, 0.0f); };
    s->set = [tr, axis, read, write](const glm::vec3& v) {
        // Rereads the whole vector on each write and replaces one component, so an x tween and a y
        // tween on the same position can run together without undoing each other.
        glm::vec3 cur = read(*tr);
        cur[axis] = v.x;
        write(*tr, cur);
    };
    s->to = glm::vec3(end, 0.0f, 0.0f);
    return registerTween(std::move(s), duration);
}

TweenHandle vecTween(SceneObject* obj, const glm::vec3& end, float duration, glm::vec3 (*read)(Transform&),
                     void (*write)(Transform&, const glm::vec3&)) {
    if (!obj) return {};
    auto s = forObject(obj);
    Transform* tr = &obj->transform();
    s->get = [tr, read] { return read(*tr); };
    s->set = [tr, write](const glm::vec3& v) { write(*tr, v); };
    s->to = end;
    return registerTween(std::move(s), duration);
}

// Plain functions of one shared signature, so axisTween and vecTween can take any transform
// property as a read and write pair.
glm::vec3 readLocalPosition(Transform& t) { return t.localPosition(); }
void writeLocalPosition(Transform& t, const glm::vec3& v) { t.setLocalPosition(v); }
glm::vec3 readPosition(Transform& t) { return t.position(); }
void writePosition(Transform& t, const glm::vec3& v) { t.setPosition(v); }
glm::vec3 readScale(Transform& t) { return t.localScale(); }
void writeScale(Transform& t, const glm::vec3& v) { t.setLocalScale(v); }
glm::vec3 readEuler(Transform& t) { return t.localEuler(); }
void writeEuler(Transform& t, const glm::vec3& v) { t.setLocalEuler(v); }

// Wraps a scalar getter and setter to fit the vec3 state, with the value in x. An empty function
// on either side gives an inert handle, and nothing is registered.
TweenHandle floatTween(std::shared_ptr<TweenState> s, std::function<float()> get, std::function<void(float)> set,
                       float end, float duration) {
    if (!get || !set) return {};
    s->get = [get = std::move(get)] { return glm::vec3(get(), 0.0f, 0.0f); };
    s->set = [set = std::move(set)](const glm::vec3& v) { set(v.x); };
    s->to = glm::vec3(end, 0.0f, 0.0f);
    return registerTween(std::move(s), duration);
}

}  // namespace

// ---- handle ----

TweenHandle TweenHandle::ease(Ease e) const {
    // Also works in mid-flight: the next pass applies the new curve to the elapsed fraction, so
    // the value may jump.
    if (state_ && !state_->done) state_->ease = e;
    return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
    // Elapsed time includes the delay, so changing it later shifts the progress: at time 0.6,
    // raising the delay from 0 to 0.5 leaves 0.1 seconds of progress.
    if (state_ && !state_->done) state_->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle TweenHandle::unscaled(bool on) const {
    if (state_ && !state_->done) state_->unscaled = on;
    return *this;
}

TweenHandle TweenHandle::relative(bool on) const {
    // Refused once started, because start() has by then already resolved the end value.
    if (state_ && !state_->done && !state_->started) state_->relative = on;
    return *this;
}

TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
    // Replaces an earlier completion rather than adding to it.
    if (state_ && !state_->done) state_->onComplete = std::move(fn);
    return *this;
}

// Replaces the liveness flag and the target, so the tween now follows this owner instead of the
// previous one, and killAllOf finds it by this owner. A null owner changes nothing.
TweenHandle TweenHandle::boundTo(const Tracked* owner) const {
    if (state_ && !state_->done && owner) {
        state_->aliveFlag = owner->aliveToken();
        state_->target = owner;
    }
    return *this;
}

// Adds a condition beside the liveness flag instead of replacing it, and leaves target alone, so
// killAllOf does not find a tween by this owner.
TweenHandle TweenHandle::boundTo(std::weak_ptr<const void> owner) const {
    if (state_ && !state_->done) {
        state_->hasWeakOwner = true;
        state_->weakOwner = std::move(owner);
    }
    return *this;
}

void TweenHandle::kill(bool complete) const { killState(state_, complete); }

bool TweenHandle::active() const { return state_ && !state_->done && state_->alive(); }

// ---- manager ----

Tweens::~Tweens() { killAll(); }

TweenHandle Tweens::add(std::shared_ptr<detail::TweenState> state) {
    list_.push_back(state);
    return TweenHandle(std::move(state));
}

void Tweens::advance(float scaledDelta, float unscaledDelta) {
    // Index walk over the tweens present at the start: completions may append (next pass) or kill (flagged).
    size_t count = list_.size();
    // The second bound matters when a callback calls killAll, which empties the list during the
    // walk.
    for (size_t i = 0; i < count && i < list_.size(); ++i) {
        // Holds its own reference, since a callback may grow or clear the list while this state is
        // in use.
        std::shared_ptr<TweenState> state = list_[i];
        TweenState& s = *state;
        if (s.done) continue;
        if (!s.alive()) {
            finish(s);
            continue;
        }
        double dt = s.unscaled ? unscaledDelta : scaledDelta;
        if (s.fresh) {
            s.fresh = false;
            dt = 0.0;
        }
        s.time += dt;
        // The start value is not read until the delay has passed, so changes made to the target
        // meanwhile are respected.
        if (s.time < s.delay) continue;
        double local = s.time - s.delay;
        // A zero duration is at its end as soon as the delay is over, so the division below never
        // sees it.
        bool end = local + kTimeEpsilon >= s.duration;
        bool ok = false;
        Scene::guarded("tween", [&] {
            if (!s.started) start(s);
            float t = end ? 1.0f : static_cast<float>(local / s.duration);
            apply(s, easeValue(s.ease, t), end);
            ok = true;
        });
        if (!ok) {
            finish(s);  // a throwing getter or setter ends its tween quietly
            continue;
        }
        if (end) {
            auto fn = finish(s);
            if (fn) Scene::guarded("tween completion", fn);
        }
    }
    // Erasing waits until the walk is over so indices stay valid, and remove_if keeps the creation
    // order of the rest.
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& s) { return s->done; }), list_.end());
}

void Tweens::killAllOf(const Tracked* target, bool complete) {
    if (!target) return;
    // Collect first: a completion may start new tweens on the same target, which must survive.
    std::vector<std::shared_ptr<TweenState>> hit;
    for (auto& s : list_)
        if (!s->done && (s->target == target || s->targetObject == target)) hit.push_back(s);
    // An earlier completion may already have ended a later entry; killState skips those. The list
    // itself is not touched here, and the next pass erases the entries.
    for (auto& s : hit) killState(s, complete);
}

void Tweens::killAll() {
    // The completions that finish returns are discarded, so none run. Handles may outlive the
    // list, but their states no longer hold closures.
    for (auto& s : list_) finish(*s);
    list_.clear();
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    // Ended tweens can remain listed until the next pass, and dead targets are only noticed there,
    // so both are filtered out.
    for (auto& s : list_)
        if (!s->done && s->alive()) ++n;
    return n;
}

// ---- targets and factories ----

TweenTarget::TweenTarget(Transform& transform) : object(transform.object()) {}
// A null component gives a null object, which the factories answer with an inert handle.
TweenTarget::TweenTarget(Component* component) : object(component ? component->object() : nullptr) {}

namespace tween {

TweenHandle moveTo(TweenTarget target, const glm::vec3& world, float duration) {
    return vecTween(target.object, world, duration, readPosition, writePosition);
}

TweenHandle localMoveTo(TweenTarget target, const glm::vec3& local, float duration) {
    return vecTween(target.object, local, duration, readLocalPosition, writeLocalPosition);
}

TweenHandle localMoveXTo(TweenTarget target, float x, float duration) {
    return axisTween(target.object, 0, x, duration, readLocalPosition, writeLocalPosition);
}

TweenHandle localMoveYTo(TweenTarget target, float y, float duration) {
    return axisTween(target.object, 1, y, duration, readLocalPosition, writeLocalPosition);
}

TweenHandle localMoveZTo(TweenTarget target, float z, float duration) {
    return axisTween(target.object, 2, z, duration, readLocalPosition, writeLocalPosition);
}

TweenHandle scaleTo(TweenTarget target, float uniform, float duration) {
    return vecTween(target.object, glm::vec3(uniform), duration, readScale, writeScale);
}

TweenHandle scaleTo(TweenTarget target, const glm::vec3& scale, float duration) {
    return vecTween(target.object, scale, duration, readScale, writeScale);
}

TweenHandle scaleZTo(TweenTarget target, float z, float duration) {
    return axisTween(target.object, 2, z, duration, readScale, writeScale);
}

TweenHandle rotateTo(TweenTarget target, const glm::vec3& eulerDegrees, float duration) {
    return vecTween(target.object, eulerDegrees, duration, readEuler, writeEuler);
}

// The curve is built when the tween starts, from the position at that moment. An empty waypoint
// list keeps the object where it is and still completes.
TweenHandle pathTo(TweenTarget target, std::vector<glm::vec3> waypoints, float duration) {
    SceneObject* obj = target.object;
    if (!obj) return {};
    auto s = forObject(obj);
    Transform* tr = &obj->transform();
    s->get = [tr] { return tr->position(); };
    s->set = [tr](const glm::vec3& v) { tr->setPosition(v); };
    s->isPath = true;
    s->waypoints = std::move(waypoints);
    return registerTween(std::move(s), duration);
}

// Drives the alpha channel alone, so colour changes made elsewhere during the fade are kept.
TweenHandle fadeTo(ui::Image* image, float alpha, float duration) {
    if (!image) return {};
    return floatTween(
        forComponent(image), [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, alpha,
        duration);
}

TweenHandle fadeTo(ui::Text* text, float alpha, float duration) {
    if (!text) return {};
    return floatTween(
        forComponent(text), [text] { return text->color.a; }, [text](float a) { text->color.a = a; }, alpha, duration);
}

TweenHandle fadeTo(ui::CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    return floatTween(
        forComponent(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}

// Writes only x, so it can run beside anchorYTo on the same rect.
TweenHandle anchorXTo(ui::RectTransform* rect, float x, float duration) {
    if (!rect) return {};
    return floatTween(
        forComponent(rect), [rect] { return rect->anchoredPosition.x; },
        [rect](float v) { rect->anchoredPosition.x = v; }, x, duration);
}

TweenHandle anchorYTo(ui::RectTransform* rect, float y, float duration) {
    if (!rect) return {};
    return floatTween(
        forComponent(rect), [rect] { return rect->anchoredPosition.y; },
        [rect](float v) { rect->anchoredPosition.y = v; }, y, duration);
}

TweenHandle fillTo(ui::Image* image, float fillAmount, float duration) {
    if (!image) return {};
    return floatTween(
        forComponent(image), [image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; },
        fillAmount, duration);
}

// Starts with no owner and no target: killAllOf cannot find it until boundTo names a Tracked
// owner.
TweenHandle to(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return floatTween(std::make_shared<TweenState>(), std::move(get), std::move(set), end, duration);
}

TweenHandle to(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& end,
               float duration) {
    if (!get || !set) return {};
    auto s = std::make_shared<TweenState>();
    s->get = std::move(get);
    s->set = std::move(set);
    s->to = end;
    return registerTween(std::move(s), duration);
}

TweenHandle fadeTo(std::function<float()> get, std::function<void(float)> set, float alpha, float duration) {
    return to(std::move(get), std::move(set), alpha, duration);
}

TweenHandle pathTo(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                   std::vector<glm::vec3> waypoints, float duration) {
    if (!get || !set) return {};
    auto s = std::make_shared<TweenState>();
    s->get = std::move(get);
    s->set = std::move(set);
    s->isPath = true;
    s->waypoints = std::move(waypoints);
    return registerTween(std::move(s), duration);
}

}  // namespace tween

}  // namespace engine
