/*
 * Turns the JSON text of an animation controller into states with time-sorted tracks and events,
 * and transitions resolved to indices. The reading goes down from the whole controller to states
 * and then tracks, each level passing on a text that says where it is. A fault at any depth is
 * thrown and caught at the public entry, so a caller gets either a complete controller or null
 * with a message. States are read before transitions, because a transition may name any of them.
 */
#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Reading stops at the first fault; the message names where it is.
struct BadController : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being marked as never returning lets propertyOf() end with this call instead of a return value.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw BadController(where + ": " + what); }

// Only a missing key gives the fallback. An explicit null is a fault here, unlike in text(). Whole
// numbers are accepted and converted.
float number(const json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) fail(where, std::string("\"") + key + "\" is not a number");
    return it->get<float>();
}

// Missing and null both read as an empty string, so a caller that requires the value has to test
// for empty itself.
std::string text(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) fail(where, std::string("\"") + key + "\" is not a string");
    return it->get<std::string>();
}

bool flag(const json& j, const char* key, bool fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

// The result is a reference into the document, or to a static empty list when the key is missing,
// so callers can loop over it without a test. It must not outlive the document.
const json& list(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) fail(where, std::string("\"") + key + "\" is not a list");
    return *it;
}

// Names match exactly, including case. A missing property arrives as an empty string and fails as
// unknown.
AnimController::Track::Property propertyOf(const std::string& name, const std::string& where) {
    using P = AnimController::Track::Property;
    if (name == "position") return P::Position;
    if (name == "euler") return P::Euler;
    if (name == "scale") return P::Scale;
    if (name == "active") return P::Active;
    if (name == "alpha") return P::Alpha;
    fail(where, "unknown property \"" + name + "\"");
}

AnimController::Track readTrack(const json& j, const std::string& where) {
    using P = AnimController::Track::Property;
    if (!j.is_object()) fail(where, "not an object");
    AnimController::Track t;
    t.path = text(j, "path", where);
    t.property = propertyOf(text(j, "property", where), where);
    // Active and alpha keys hold one value after the time, the others three. For a position, [0.5,
    // 1, 2, 3] gives time 0.5 and value (1, 2, 3); for alpha, [0.5, 1] sets only the first
    // component. An active key needs a number too, as true or false is refused below.
    const size_t values = (t.property == P::Active || t.property == P::Alpha) ? 1 : 3;
    for (const json& k : list(j, "keys", where)) {
        if (!k.is_array() || k.size() != values + 1)
            fail(where, "a key is not [time, " + std::string(values == 1 ? "value" : "x, y, z") + "]");
        for (const json& n : k)
            if (!n.is_number()) fail(where, "a key holds something other than numbers");
        AnimController::Key key;
        key.time = k[0].get<float>();
        for (size_t i = 0; i < values; ++i) key.value[static_cast<int>(i)] = k[i + 1].get<float>();
        t.keys.push_back(key);
    }
    // readState() takes the last key of each track without a test and relies on this check.
    if (t.keys.empty()) fail(where, "no keys");
    // The file may list keys in any order. Stable, so keys at the same time keep their file order.
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return t;
}

AnimController::State readState(const json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "not an object");
    AnimController::State s;
    s.name = text(j, "name", where);
    if (s.name.empty()) fail(where, "no name");
    // The name joins the location, so a fault deeper down reads like: state 2 "Walk" track 0: no
    // keys.
    const std::string at = where + " \"" + s.name + "\"";
    s.loop = flag(j, "loop", false, at);
    s.speed = number(j, "speed", 1.0f, at);
    int i = 0;
    for (const json& t : list(j, "tracks", at)) s.tracks.push_back(readTrack(t, at + " track " + std::to_string(i++)));
    i = 0;
    for (const json& e : list(j, "events", at)) {
        const std::string ew = at + " event " + std::to_string(i++);
        if (!e.is_object()) fail(ew, "not an object");
        AnimController::Event ev;
        ev.time = number(e, "time", 0.0f, ew);
        ev.function = text(e, "function", ew);
        ev.argument = text(e, "argument", ew);
        if (ev.function.empty()) fail(ew, "no function");
        s.events.push_back(std::move(ev));
    }
    std::stable_sort(s.events.begin(), s.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    // Without a length the state lasts until its last key or event.
    float last = 0.0f;
    // The tracks are already sorted, so the last key is also the latest.
    for (const auto& t : s.tracks) last = std::max(last, t.keys.back().time);
    for (const auto& e : s.events) last = std::max(last, e.time);
    // With a last key at 0.8 and an event at 1.2 the default is 1.2; with nothing later than 0 it
    // is 1. A length given in the file wins even when it is shorter than the keys.
    s.length = number(j, "length", last > 0.0f ? last : 1.0f, at);
    // Zero passes. The negated test would also refuse a value that is not a number.
    if (!(s.length >= 0.0f)) fail(at, "negative length");
    return s;
}

std::shared_ptr<AnimController> read(const json& root) {
    if (!root.is_object()) fail("controller", "not an object");
    auto c = std::make_shared<AnimController>();
    int i = 0;
    for (const json& s : list(root, "states", "controller")) {
        c->states.push_back(readState(s, "state " + std::to_string(i++)));
        // Compares the state just added with those before it. Unique names are what make a lookup
        // by name unambiguous for the default state and the transitions.
        for (size_t k = 0; k + 1 < c->states.size(); ++k)
            if (c->states[k].name == c->states.back().name)
                fail("controller", "two states named \"" + c->states[k].name + "\"");
    }
    if (c->states.empty()) fail("controller", "no states");
    const std::string def = text(root, "defaultState", "controller");
    // With no default named, the first state is used; the check above guarantees there is one.
    c->defaultState = def.empty() ? 0 : c->stateIndex(def);
    if (c->defaultState < 0) fail("controller", "unknown default state \"" + def + "\"");
    i = 0;
    for (const json& t : list(root, "transitions", "controller")) {
        const std::string where = "transition " + std::to_string(i++);
        if (!t.is_object()) fail(where, "not an object");
        AnimController::Transition tr;
        const std::string from = text(t, "from", where);
        const std::string to = text(t, "to", where);
        // "Any" is reserved as a source and stored as -1, even if a state has that name. As a
        // target it is looked up like other names. A missing source is an empty string, which
        // matches no state because readState() refuses empty names.
        if (from == "Any") {
            tr.from = -1;
        } else {
            tr.from = c->stateIndex(from);
            if (tr.from < 0) fail(where, "unknown state \"" + from + "\"");
        }
        tr.to = c->stateIndex(to);
        if (tr.to < 0) fail(where, "unknown state \"" + to + "\"");
        tr.trigger = text(t, "trigger", where);
        // Giving an exit time switches it on by itself: exitTime 0.5 alone means true and 0.5.
        // hasExitTime true alone means an exit time of 1, and an explicit false wins over a given
        // exitTime.
        tr.hasExitTime = flag(t, "hasExitTime", t.contains("exitTime"), where);
        tr.exitTime = number(t, "exitTime", 1.0f, where);
        // Such a transition would have no condition that could start it.
        if (tr.trigger.empty() && !tr.hasExitTime) fail(where, "neither a trigger nor an exit time");
        if (!tr.trigger.empty()) {
            // Each distinct trigger gets one index, in order of first use: "run", "jump", "run"
            // become 0, 1, 0. Transitions that share a trigger therefore share its index.
            tr.triggerId = c->triggerIndex(tr.trigger);
            if (tr.triggerId < 0) {
                tr.triggerId = static_cast<int>(c->triggers.size());
                c->triggers.push_back(tr.trigger);
            }
        }
        c->transitions.push_back(std::move(tr));
    }
    return c;
}

}  // namespace

// Linear search, with -1 for an unknown name. read() depends on that value to detect bad
// references.
int AnimController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimController::triggerIndex(std::string_view name) const {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimController> parseAnimController(std::string_view text, std::string* error) {
    // The last argument turns off the parser's exceptions; malformed text comes back as a
    // discarded value instead.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not JSON";
        return nullptr;
    }
    try {
        return read(root);
    } catch (const std::exception& e) {
        // The error text is written only on failure, and the caller may pass null for it. Catching
        // the base class also covers exceptions thrown by the JSON library.
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace engine
