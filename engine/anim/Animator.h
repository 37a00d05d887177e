#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SteppedList.h"

namespace engine {

// An immutable state-machine asset ("Anim/<name>.json"):
// {
//   "defaultState": "Idle",
//   "states": [{"name": "Idle", "loop": true, "speed": 1, "length": 1.0,
//               "tracks": [{"path": "Root/Arm", "property": "euler", "keys": [[0, 0,0,0], [0.5, 0,0,30], [1, 0,0,0]]}],
//               "events": [{"time": 0.9, "function": "AnimCallBackEvent", "argument": "Complete"}]}],
//   "transitions": [{"from": "Idle", "to": "Show", "trigger": "Show"},
//                   {"from": "Any", "to": "Idle", "trigger": "Idle"},
//                   {"from": "Show", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}]
// }
// Track properties: "position", "euler", "scale" (local, 3 values), "active" (1 value, > 0.5 shows), "alpha"
// (1 value: a canvas group's or graphic's alpha). Keys are [time, values...] and interpolate linearly; "" is the
// animator's own object. Exit times are fractions of the state's length, counted from entering the state (a looping
// state's second pass is 1..2). A state without "length" lasts until its last key or event (1 s when it has none);
// "from": "Any" matches every state, the current one included. "hasExitTime" defaults to whether "exitTime" is given.
struct AnimController {
    struct Key {
        float time = 0;
        glm::vec3 value{0.0f};
    };
    struct Track {
        std::string path;
        enum class Property { Position, Euler, Scale, Active, Alpha } property = Property::Position;
        std::vector<Key> keys;
    };
    struct Event {
        float time = 0;
        std::string function;
        std::string argument;
    };
    struct State {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        std::vector<Track> tracks;
        std::vector<Event> events;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::string trigger;  // empty: exit time only
        bool hasExitTime = false;
        float exitTime = 1.0f;
        int triggerId = -1;  // index into `triggers`, -1 without a trigger
    };
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;
    std::vector<std::string> triggers;  // every trigger name used

    int stateIndex(std::string_view name) const;
    int triggerIndex(std::string_view name) const;
};

// Parses a controller's JSON text; null (and `error`) when it is not one.
std::shared_ptr<const AnimController> parseAnimController(std::string_view json, std::string* error);

// Plays a controller on its object's subtree. Triggers latch until a transition consumes them or `unfire` clears
// them. Enabling (or activating) restarts at the default state with no triggers set; disabling freezes it. It
// advances in the animator phase by scaled time × speed, evaluating transitions once per update. Unknown state or
// trigger names do nothing (one warning per name).
// An update takes at most one transition (entering its state at time 0), then advances the time, poses the tracks
// and sends the events whose time it crossed (a state's events at 0 on entering it; each pass of a loop) to
// onAnimEvent of the enabled components on the animator's object. An event that stops the animator ends the update;
// scrub and restart called from an event apply at the next update.
class Animator : public Component {
    STRATA_COMPONENT(Animator)
public:
    ~Animator() override;

    std::string controller;  // "Anim/<name>" asset path
    float speed = 1.0f;      // multiplies the scaled delta at once; below 0 counts as 0

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void fire(std::string_view trigger);
    void unfire(std::string_view trigger);
    // Jumps to `state` at time t (seconds, kept within the state's length) and shows that pose; the next update
    // does not advance it. Nothing on an inactive animator.
    void scrub(std::string_view state, float t);
    // Default state, time 0, triggers cleared, track targets looked up again.
    void restart();
    // Whether a trigger is set (waiting for a transition that uses it).
    bool isSet(std::string_view trigger) const;
    std::string_view state() const;
    float time() const;  // seconds in the current state
    const AnimController* controllerAsset() const { return asset_.get(); }
    void setController(std::shared_ptr<const AnimController> c);

    // The frame's animator phase (the engine's animator system calls it).
    void advance(float dt);

private:
    struct Pending {
        bool restart = false;
        bool scrub = false;
        int state = 0;
        float time = 0.0f;
    };
    void bind();
    void resolveTracks();
    void apply();
    void doRestart();
    void enterState(int state, float t);
    bool takeTransition();
    void fireEvents(const std::shared_ptr<const AnimController>& asset, float from, float to, bool inclusiveFrom,
                    int wraps);
    bool dispatchEvent(const AnimController::Event& e);
    bool stillRunning(uint64_t epoch) const;
    void warnOnce(const std::string& key, const std::string& message);
    void attachToSystem();
    void detachFromSystem();

    std::shared_ptr<const AnimController> asset_;
    std::string boundPath_;  // the `controller` value asset_ was loaded for
    int state_ = 0;
    float time_ = 0.0f;     // within the state's length (wrapped or clamped)
    float elapsed_ = 0.0f;  // since entering the state, unwrapped (exit times)
    bool fresh_ = true;     // just entered at time 0: events at 0 are due
    std::vector<bool> triggers_;
    std::vector<Ref<SceneObject>> targets_;  // per state, per track (flattened)
    std::vector<size_t> trackOffset_;
    bool skipAdvance_ = false;
    bool registered_ = false;
    bool inEvents_ = false;
    uint64_t epoch_ = 0;  // bumped by every restart, scrub, enable and disable
    Pending pending_;
    std::vector<std::string> warned_;
};

// Steps every registered animator and particle emitter in the frame's animator phase.
// Items added during a pass first run in the next pass; items removed during a pass are skipped.
class ParticleSystem;

class AnimationSystem {
public:
    void add(Animator* a);
    void add(ParticleSystem* p);
    void remove(Component* c);
    void advance(float scaledDelta);
    size_t count() const { return items_.size(); }
    // The registered emitters still alive, in the order they were added.
    std::vector<ParticleSystem*> emitters() const;
    // A seed for a new emitter's own generator. It reads the engine's generator without drawing from it (the
    // game counts its draws), so emitters follow the run's seed yet never shift the game's sequence.
    uint64_t nextEmitterSeed();

private:
    struct Item {
        Animator* animator = nullptr;  // one of the two is set
        ParticleSystem* emitter = nullptr;
    };
    SteppedList<Item> items_;
    uint64_t emitters_ = 0;
};

}  // namespace engine
