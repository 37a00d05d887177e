#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/time/WallClock.h"
#include "game/core/PlayerActions.h"

namespace {

std::vector<std::string> splitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// "command the rest" → {"command", "the rest"}, both trimmed.
std::pair<std::string, std::string> splitCommand(std::string_view text) {
    text = engine::text::trim(text);
    const size_t space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {std::string(text), std::string()};
    return {std::string(text.substr(0, space)), std::string(engine::text::trim(text.substr(space + 1)))};
}

bool compareNumbers(double a, const std::string& op, double b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

// A path from a root object ("UIRoot/...") or from any object by its name, such as a window
// ("Win_MainWindow/Root/Bottom/btnCollect"). A segment "name[i]" is the i-th (from 0) of the same-named
// siblings, for pooled copies such as the floors of a factory ("Floors/Floor_1(Clone)[1]/...").
engine::SceneObject* findNamed(engine::SceneObject* o, std::string_view name) {
    if (o->name() == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (auto* f = findNamed(o->child(i), name)) return f;
    return nullptr;
}

// Splits "name[i]" into the name and the index (0 without a suffix); false for a malformed index.
bool indexedSegment(std::string_view seg, std::string& name, int& index) {
    index = 0;
    name = std::string(seg);
    if (seg.empty() || seg.back() != ']') return true;
    size_t open = seg.rfind('[');
    if (open == std::string_view::npos) return true;
    auto n = engine::text::parseInt(seg.substr(open + 1, seg.size() - open - 2));
    if (!n || *n < 0) return false;
    name = std::string(seg.substr(0, open));
    index = *n;
    return true;
}

engine::SceneObject* walkPath(engine::SceneObject* from, std::string_view rest) {
    while (from && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::string name;
        int index = 0;
        if (!indexedSegment(seg, name, index)) return nullptr;
        engine::SceneObject* next = nullptr;
        for (size_t i = 0; i < from->childCount() && !next; ++i)
            if (from->child(i)->name() == name && index-- == 0) next = from->child(i);
        from = next;
    }
    return from;
}

engine::SceneObject* findByPath(engine::Scene& scene, const std::string& path) {
    if (path.find('[') == std::string::npos)
        if (auto* o = scene.find(path)) return o;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (size_t i = 0; i < scene.rootCount(); ++i)
        if (auto* start = findNamed(scene.root(i), first)) return walkPath(start, rest);
    return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(MakeApp make, double frameStep, std::string prefsPath)
    : make_(std::move(make)), frameStep_(frameStep), prefsPath_(std::move(prefsPath)) {}

bool ScriptRunner::loadProfile(const std::string& file, std::string& error) {
    if (prefsPath_.empty()) return error = "no data dir to write a profile into", false;
    const std::string path = file.starts_with('/') ? file : scriptDir_ + file;
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    // Every line is checked before anything is written: a bad profile changes nothing.
    std::vector<std::pair<std::string, engine::Prefs::Value>> values;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view trimmed = engine::text::trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        std::vector<std::string> words = splitWords(std::string(trimmed));
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (words.size() < 3) return error = where + "expected KEY int|float|string VALUE", false;
        const std::string& type = words[1];
        if (type == "int") {
            auto v = engine::text::parseLong(words[2]);
            if (!v || words.size() != 3) return error = where + "expected a whole number", false;
            values.emplace_back(words[0], static_cast<int64_t>(*v));
        } else if (type == "float") {
            auto v = engine::text::parseDouble(words[2]);
            if (!v || words.size() != 3) return error = where + "expected a number", false;
            values.emplace_back(words[0], static_cast<float>(*v));
        } else if (type == "string") {
            // The value is the rest of the line, inner spaces kept.
            std::string_view after = trimmed.substr(trimmed.find(type, words[0].size()) + type.size());
            values.emplace_back(words[0], std::string(engine::text::trim(after)));
        } else {
            return error = where + "unknown type " + type + " (int, float or string)", false;
        }
    }
    app_.reset();
    {
        auto prefs = engine::Prefs::openFile(prefsPath_);
        for (auto& [key, value] : values) {
            if (auto* i = std::get_if<int64_t>(&value)) prefs->setLong(key, *i);
            else if (auto* f = std::get_if<float>(&value)) prefs->setFloat(key, *f);
            else prefs->setString(key, std::get<std::string>(value));
        }
        prefs->flush();
    }
    app_ = make_(clockOffsetMs_);
    if (!app_->ok()) return error = "restart failed: the data dir is in use", false;
    return true;
}

int ScriptRunner::run(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "script: cannot read %s\n", path.c_str());
        return 2;
    }
    const size_t slash = path.rfind('/');
    scriptDir_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    app_ = make_(clockOffsetMs_);
    if (!app_->ok()) {
        std::fprintf(stderr, "script: the data dir is in use by another run\n");
        return 2;
    }
    int failures = 0;
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(in, line)) {
        ++number;
        std::string_view trimmed = engine::text::trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        std::string text(trimmed);
        auto [command, rest] = splitCommand(text);
        std::string error;
        if (!step(command, splitWords(rest), rest, error)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", path.c_str(), number, text.c_str(), error.c_str());
            ++failures;
        }
    }
    app_.reset();  // the quit sequence when the script did not quit
    return failures == 0 ? 0 : 1;
}

bool ScriptRunner::step(const std::string& command, const std::vector<std::string>& args, const std::string& rest,
                        std::string& error) {
    auto& eng = app_->engine();
    if (command == "frames") {
        auto n = args.empty() ? std::nullopt : engine::text::parseInt(args[0]);
        if (!n || *n < 0) return error = "expected a frame count", false;
        for (int i = 0; i < *n; ++i) app_->frame(frameStep_);
        return true;
    }
    if (command == "wait") {
        auto s = args.empty() ? std::nullopt : engine::text::parseDouble(args[0]);
        if (!s || *s < 0) return error = "expected seconds", false;
        long frames = static_cast<long>(std::ceil(*s / frameStep_ - 1e-9));
        double target = eng.clock().gameTime() + *s - 1e-9;
        for (long i = 0; i < frames || (!eng.background() && eng.clock().gameTime() < target && i < frames * 4); ++i)
            app_->frame(frameStep_);
        return true;
    }
    if (command == "clock") {
        if (args.empty() || (args[0][0] != '+' && args[0][0] != '-')) return error = "expected +SECONDS or -SECONDS", false;
        auto s = engine::text::parseDouble(args[0].substr(1));
        if (!s) return error = "expected +SECONDS or -SECONDS", false;
        int64_t ms = static_cast<int64_t>(std::llround(*s * 1000.0)) * (args[0][0] == '-' ? -1 : 1);
        clockOffsetMs_ += ms;
        if (auto* clock = dynamic_cast<engine::OffsetWallClock*>(&eng.wallClock())) clock->shift(ms);
        return true;
    }
    if (command == "focus") {
        if (rest == "lost") return app_->setBackground(true), true;
        if (rest == "back") return app_->setBackground(false), true;
        return error = "expected lost or back", false;
    }
    if (command == "restart") {
        app_.reset();
        // "restart +S": the device clock moves while the game is not running (the player comes back later).
        if (!args.empty()) {
            if (args[0][0] != '+' && args[0][0] != '-') return error = "expected +SECONDS or -SECONDS", false;
            auto s = engine::text::parseDouble(args[0].substr(1));
            if (!s) return error = "expected +SECONDS or -SECONDS", false;
            clockOffsetMs_ += static_cast<int64_t>(std::llround(*s * 1000.0)) * (args[0][0] == '-' ? -1 : 1);
        }
        app_ = make_(clockOffsetMs_);
        if (!app_->ok()) return error = "restart failed: the data dir is in use", false;
        return true;
    }
    if (command == "repeat") {
        int times = -1;
        if (!args.empty())
            if (auto parsed = engine::text::parseInt(args[0])) times = *parsed;
        const auto [inner, innerRest] = splitCommand(splitCommand(rest).second);
        if (times < 0 || inner.empty()) return error = "expected a count and a command", false;
        if (inner == "repeat") return error = "a repeat cannot repeat a repeat", false;
        for (int i = 0; i < times; ++i)
            if (!step(inner, splitWords(innerRest), innerRest, error)) {
                error = "time " + std::to_string(i + 1) + " of " + std::to_string(times) + ": " + error;
                return false;
            }
        return true;
    }
    if (command == "profile") {
        if (rest.empty()) return error = "expected a file", false;
        return loadProfile(rest, error);
    }
    if (command == "quit") {
        app_->quit();
        quit_ = true;
        return true;
    }
    if (command == "expect-log" || command == "expect-no-log") {
        if (rest.empty()) return error = "expected a text", false;
        bool found = logs_.contains(rest);
        if (command == "expect-log" && !found) return error = "no log line contains it", false;
        if (command == "expect-no-log" && found) {
            for (auto& l : logs_.lines())
                if (l.text.find(rest) != std::string::npos) return error = "found: " + l.text, false;
        }
        return true;
    }
    if (command == "expect-pref") {
        if (args.size() < 3) return error = "expected KEY OP VALUE", false;
        const std::string& key = args[0];
        const std::string& op = args[1];
        std::string expected = rest.substr(rest.find(op, key.size()) + op.size());
        expected = std::string(engine::text::trim(expected));
        const engine::Prefs::Value* stored = eng.prefs().find(key);
        if (!stored) return error = "no such key", false;
        const std::string none = "\x01";
        std::string s = none;
        std::optional<double> actual;
        std::string shown;
        if (const auto* text = std::get_if<std::string>(stored)) {
            s = *text;
            actual = engine::text::parseDouble(s);
            shown = "\"" + s + "\"";
        } else if (const auto* i = std::get_if<int64_t>(stored)) {
            actual = static_cast<double>(*i);
            shown = std::to_string(*i);
        } else {
            const float f = std::get<float>(*stored);
            actual = f;
            shown = engine::text::toText(f);
        }
        auto want = engine::text::parseDouble(expected);
        bool ok;
        if (actual && want) {
            ok = compareNumbers(*actual, op, *want);
        } else if (op == "==" || op == "!=") {
            ok = (s == expected) == (op == "==");
        } else {
            return error = "found " + shown + ", which is not a number", false;
        }
        if (!ok) return error = "found " + shown, false;
        return true;
    }
    if (command == "screenshot") {
        if (rest.empty()) return error = "expected a file name", false;
        if (!app_->hasDisplay()) return error = "no display: run with --offscreen to take screenshots", false;
        if (!app_->screenshot(rest)) return error = "could not write " + rest, false;
        return true;
    }
    if (command == "click") {
        if (rest.empty()) return error = "expected a path", false;
        engine::SceneObject* target = findByPath(eng.scene(), rest);
        if (!target || !target->treeActive()) return error = "no active object at " + rest, false;
        auto report = eng.ui().clickObject(target);
        if (report.offScreen) return error = "off screen: the object is not where a finger can press", false;
        if (!report.ok)
            return error = "covered: the pointer hits " + (report.hit ? report.hitPath : std::string("nothing")), false;
        // The press and the release are delivered over the next frames.
        for (int i = 0; i < 3; ++i) app_->frame(frameStep_);
        return true;
    }
    if (command == "drag") {
        // drag X1 Y1 X2 Y2 [FRAMES]: the pointer goes down at the first point (screen pixels, origin bottom-left),
        // moves to the second over the frames (10 by default) and goes up there.
        std::vector<double> v;
        for (size_t i = 0; i < args.size() && i < 5; ++i) {
            auto d = engine::text::parseDouble(args[i]);
            if (!d) return error = "expected X1 Y1 X2 Y2 [FRAMES]", false;
            v.push_back(*d);
        }
        if (v.size() < 4) return error = "expected X1 Y1 X2 Y2 [FRAMES]", false;
        int frames = v.size() > 4 ? static_cast<int>(v[4]) : 10;
        if (frames < 1) return error = "expected at least one frame", false;
        glm::vec2 a(v[0], v[1]), b(v[2], v[3]);
        eng.input().pushPress(a);
        app_->frame(frameStep_);
        for (int i = 1; i <= frames; ++i) {
            eng.input().pushMove(a + (b - a) * (static_cast<float>(i) / frames));
            app_->frame(frameStep_);
        }
        eng.input().pushRelease(b);
        app_->frame(frameStep_);
        app_->frame(frameStep_);
        return true;
    }
    if (command == "key") {
        if (rest.empty()) return error = "expected a key name", false;
        eng.input().pushKey(rest);
        for (int i = 0; i < 2; ++i) app_->frame(frameStep_);
        return true;
    }
    if (command == "call") {
        if (args.empty()) return error = "expected an action", false;
        std::vector<std::string> actionArgs(args.begin() + 1, args.end());
        std::string result = game::PlayerActions::Call(args[0], actionArgs);
        if (!result.empty()) return error = result, false;
        return true;
    }
    error = "unknown command";
    return false;
}
