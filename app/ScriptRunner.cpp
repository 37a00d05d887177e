/*
 * Plays a checked scenario against a running game. load() reads and parses the whole script and
 * has to succeed first, since it fills the lines that run() plays; run() then starts a game and
 * sends each line through step(), which calls the handler held by the command's table entry.
 * Handlers look objects up by path, act on them through the engine and advance the game only
 * through frame(), which also notices a stop request. The flags stopped_ and quit_ end the run
 * between lines, and clockOffsetMs_ outlives each game, so a restarted one begins with the clock
 * already moved.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ProfileFile.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/render/Camera.h"
#include "engine/text/Text.h"
#include "engine/time/WallClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerActions.h"

namespace {

using Kind = ScriptCommand::Kind;

// Compares exactly, with no tolerance: a stored float 0.1 widens to about 0.1000000015 and is not
// equal to the double 0.1. An operator outside the six gives false, which the caller reports as a
// failed expectation.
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
engine::SceneObject* findNamed(engine::SceneObject* o, std::string_view name, bool activeOnly = false) {
    // The object is tested before its children, so the search is depth first and the outermost
    // match wins. With activeOnly a hidden match does not end the search; its children are still
    // visited.
    if (o->name() == name && (!activeOnly || o->treeActive())) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (auto* f = findNamed(o->child(i), name, activeOnly)) return f;
    return nullptr;
}

// Goes down through direct children only, one segment at a time. An empty `rest` returns `from`
// itself, and an empty segment in the middle, as in "a//b", gives null because SplitSegment
// refuses it.
engine::SceneObject* walkPath(engine::SceneObject* from, std::string_view rest) {
    while (from && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        // The last segment needs its own case: npos + 1 wraps to 0, and substr(0) would return the
        // same text again, so the loop would not move on.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::string name;
        int index = 0;
        if (!ScriptParser::SplitSegment(seg, name, index)) return nullptr;
        engine::SceneObject* next = nullptr;
        // The index is counted down only on a child whose name matches, because && skips the
        // decrement otherwise. For "Floor[1]" the first Floor sees 1 and leaves 0, and the second
        // Floor sees 0 and is taken.
        for (size_t i = 0; i < from->childCount() && !next; ++i)
            if (from->child(i)->name() == name && index-- == 0) next = from->child(i);
        from = next;
    }
    return from;
}

engine::SceneObject* findByPath(engine::Scene& scene, const std::string& path) {
    // The scene's own lookup is tried first, but not for a path with an index, which only walkPath
    // takes apart.
    if (path.find('[') == std::string::npos)
        if (auto* o = scene.find(path)) return o;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // The first object with the starting name settles the result: when the rest of the path fails
    // below it, no later object of that name is tried.
    for (size_t i = 0; i < scene.rootCount(); ++i)
        if (auto* start = findNamed(scene.root(i), first)) return walkPath(start, rest);
    return nullptr;
}

// For a press or expect-active: a bare name ("Antique(Clone)") is the first such object that is shown, so a
// pooled copy waiting hidden does not hide the one in play.
engine::SceneObject* findShownByPath(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* found = findByPath(scene, path);
    // Only a bare name that led to a hidden object goes on to the second search. A path with a
    // slash names one place, so its hidden object is returned as it is.
    if (!found || found->treeActive() || path.find('/') != std::string::npos) return found;
    std::string name;
    int index = 0;
    if (!ScriptParser::SplitSegment(path, name, index) || index != 0) return found;
    for (size_t i = 0; i < scene.rootCount(); ++i)
        if (auto* shown = findNamed(scene.root(i), name, true)) return shown;
    // With no shown copy the hidden one is returned instead of null, so a caller can tell an
    // inactive object from a missing one. Callers therefore still have to test treeActive().
    return found;
}

// The first object from `o` up to its root that is switched off itself: why `o` is not active in the hierarchy.
const engine::SceneObject* firstInactive(const engine::SceneObject* o) {
    const engine::SceneObject* found = nullptr;
    for (; o; o = o->parent())
        if (!o->selfActive()) found = o;
    return found;
}

std::string inactiveReason(const engine::SceneObject* o) {
    const engine::SceneObject* off = firstInactive(o);
    if (!off || off == o) return "it is inactive";
    return "it is inactive: " + off->name() + " above it is switched off";
}

// Offsets are kept far inside int64 however many clock moves a scenario repeats.
int64_t addClamped(int64_t offsetMs, double seconds) {
    // The limit also lies below 2^53, so each whole millisecond in range is exact in a double. An
    // offset of 1500 moved by 2.5 s gives 4000; a hundred moves of kMaxClockSeconds (1e13 ms each)
    // reach the limit, and further ones leave it there.
    constexpr double kLimitMs = 1e15;  // about 31,000 years
    const double ms = std::clamp(static_cast<double>(offsetMs) + std::round(seconds * 1000.0), -kLimitMs, kLimitMs);
    return static_cast<int64_t>(ms);
}

}  // namespace

// Only stores its arguments; no game exists until run(). The stop flag is not owned and must
// outlive the runner.
ScriptRunner::ScriptRunner(MakeApp make, double frameStep, std::string prefsPath, const std::atomic<bool>* stop)
    : make_(std::move(make)), frameStep_(frameStep), prefsPath_(std::move(prefsPath)), stop_(stop) {}

// The stop is tested before the game steps, so false means that no frame was run. stopped_ stays
// set from then on, and further calls return false without reading the flag again.
bool ScriptRunner::frame() {
    if (stopped_ || (stop_ && stop_->load())) {
        stopped_ = true;
        return false;
    }
    // The counter is raised before the test, so frames 12, 24, 36 and so on are drawn. It is not
    // reset by a restart, so the rhythm runs on through all games of the script.
    const bool draw = ++framesRun_ % kDrawEvery == 0;
    app_->frame(frameStep_, draw);
    lastDrawn_ = draw;
    return true;
}

// Brings the picture up to date after a command: 30 frames from the start of a run are drawn at 12
// and 24, and this adds the state after the 30th. app_ can be null here, after a restart or
// profile that failed. Setting the flag at the end keeps the outer step of a repeat from drawing
// the same state twice.
void ScriptRunner::drawIfSkipped() {
    if (!lastDrawn_ && app_ && !stopped_ && !quit_) app_->redraw();
    lastDrawn_ = true;
}

// The previous game must be destroyed before this call, because make_ builds the new one before
// the assignment could release the old. On failure app_ is left null, which run() takes as the end
// of the script.
bool ScriptRunner::startApp(std::string& error) {
    app_ = make_(clockOffsetMs_);
    lastDrawn_ = true;  // nothing of the new game to draw before its first frame
    if (app_->ok()) return true;
    const auto& why = engine::SqlitePrefsBackend::lastOpenFailure();
    if (why.inUse)
        error = "the data dir is in use by another run";
    else
        error = "cannot open the store " + prefsPath_ + (why.reason.empty() ? "" : ": " + why.reason);
    app_.reset();
    return false;
}

// The order matters: check the file, end the running game, write the keys, start again. If the
// store cannot be opened after the game has ended, app_ stays null and the run cannot go on.
bool ScriptRunner::loadProfile(const std::string& file, std::string& error) {
    // The comma expression sets `error` and then yields false as the return value; the handlers
    // below use the same form for their failures.
    if (prefsPath_.empty()) return error = "no data dir to write a profile into", false;
    const std::string path = file.starts_with('/') ? file : scriptDir_ + file;
    // Every line is checked before anything is written: a bad profile changes nothing.
    ProfileFile::Values values;
    if (!ProfileFile::Read(path, values, error)) return false;
    app_.reset();
    {
        // The braces close the store before startApp() has the new game open it. Nothing here
        // clears the store, so keys that the profile does not name keep their saved values.
        auto prefs = engine::Prefs::openFile(prefsPath_);
        if (!prefs) {
            const auto& why = engine::SqlitePrefsBackend::lastOpenFailure();
            error = why.inUse ? "the data dir is in use by another run" : "cannot open the store: " + why.reason;
            return false;
        }
        for (auto& [key, value] : values) prefs->set(key, value);
        prefs->flush();
    }
    if (!startApp(error)) return error = "restart failed: " + error, false;
    return true;
}

// Returns 2 when the file cannot be read and 1 when it has malformed lines. lines_ is replaced
// only on success.
int ScriptRunner::load(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Tested before opening because on Linux a folder can be opened as a stream and fails only
    // when it is read. The error_code form does not throw for a missing path, which goes on to the
    // open below and its errno message.
    if (fs::is_directory(path, ec)) {
        std::fprintf(stderr, "script: %s is a folder, not a script file\n", path.c_str());
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Copied at once, since a later library call may change errno.
        const int err = errno;
        std::fprintf(stderr, "script: cannot read %s: %s\n", path.c_str(), std::strerror(err));
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is tested. An empty file sets the fail bit on `text`, not on `in`, so
    // it counts as a script without lines and not as a read error.
    if (in.bad()) {
        std::fprintf(stderr, "script: cannot read %s\n", path.c_str());
        return 2;
    }
    path_ = path;
    const size_t slash = path.rfind('/');
    // The slash is kept so that a profile name can simply be appended: "runs/day1.txt" gives
    // "runs/". A bare file name gives an empty prefix, which leaves profiles relative to the
    // current folder.
    scriptDir_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    ScriptParser::Script script = ScriptParser::Parse(text.str());
    // Every malformed line is named at once, before any game starts.
    for (const auto& p : script.problems)
        std::fprintf(stderr, "%s:%d: %s: %s\n", path.c_str(), p.number, p.text.c_str(), p.error.c_str());
    if (!script.problems.empty()) return 1;
    lines_ = std::move(script.lines);
    return 0;
}

// A failed line is printed and counted but does not end the script, so one run shows all failed
// expectations it reaches. The result is 2 when there is no playable game, 1 when a line failed
// and 0 otherwise, also after a stop with no failure before it.
int ScriptRunner::run() {
    std::string error;
    if (!startApp(error)) {
        std::fprintf(stderr, "script: %s\n", error.c_str());
        return 2;
    }
    int failures = 0;
    for (const ScriptParser::Line& line : lines_) {
        if (quit_) break;
        // Needed besides the test in frame(): commands such as clock or expect-log run no frame
        // and would not notice the stop.
        if (stop_ && stop_->load()) stopped_ = true;
        if (stopped_) break;
        error.clear();
        if (!step(line.command, error)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", path_.c_str(), line.number, line.text.c_str(), error.c_str());
            ++failures;
        }
        if (stopped_) {
            engine::logInfo("[app] script stopped by a signal at line " + std::to_string(line.number));
            break;
        }
        // A failed restart leaves no game to run the rest on, and a start-up that stopped (a table the game cannot
        // run without is missing or empty: the log says which) none to play.
        if (!app_ || app_->startFailed()) return 2;
    }
    app_.reset();  // the quit sequence when the script did not quit
    return failures == 0 ? 0 : 1;
}

// Calls the handler through the member pointer in the table. The picture is updated for failed
// commands too, and runRepeat() comes back through here for its inner command.
bool ScriptRunner::step(const ScriptCommand& c, std::string& error) {
    const bool ok = (this->*c.entry().run)(c, error);
    drawIfSkipped();
    return ok;
}

// A stop in the middle is not a failure of the line; run() sees stopped_ afterwards and ends the
// script.
bool ScriptRunner::runFrames(const ScriptCommand& c, std::string&) {
    for (long i = 0; i < c.count; ++i)
        if (!frame()) break;
    return true;
}

bool ScriptRunner::runWait(const ScriptCommand& c, std::string&) {
    auto& eng = app_->engine();
    // The small subtraction keeps a quotient that rounding left a hair above a whole number from
    // costing an extra frame. One second at a step of 1/60 s gives 60 frames.
    const long frames = static_cast<long>(std::ceil(c.seconds / frameStep_ - 1e-9));
    const double target = eng.clock().gameTime() + c.seconds - 1e-9;
    // Runs at least `frames` frames, then continues while game time is short of the target, but
    // not in the background and not past four times the count. A wait of one second thus takes 60
    // to 240 frames, and the cap ends it even if game time stands still.
    for (long i = 0; i < frames || (!eng.background() && eng.clock().gameTime() < target && i < frames * 4); ++i)
        if (!frame()) break;
    return true;
}

bool ScriptRunner::runClock(const ScriptCommand& c, std::string&) {
    auto& eng = app_->engine();
    const int64_t before = clockOffsetMs_;
    clockOffsetMs_ = addClamped(clockOffsetMs_, c.seconds);
    // The running clock is shifted by the difference that was really applied, not by c.seconds, so
    // it stays in step with clockOffsetMs_ when the clamp cuts a move short. With another kind of
    // clock only the next game sees the new offset.
    if (auto* clock = dynamic_cast<engine::OffsetWallClock*>(&eng.wallClock())) clock->shift(clockOffsetMs_ - before);
    return true;
}

// Runs no frame itself. While the game is in the background, runWait() counts frames alone and
// does not wait for game time.
bool ScriptRunner::runFocus(const ScriptCommand& c, std::string&) {
    app_->setBackground(c.lost);
    return true;
}

bool ScriptRunner::runRestart(const ScriptCommand& c, std::string& error) {
    // Ends the old game before the offset changes, so its quit sequence still sees the old time.
    app_.reset();
    // "restart +S": the device clock moves while the game is not running (the player comes back later).
    clockOffsetMs_ = addClamped(clockOffsetMs_, c.seconds);
    if (!startApp(error)) return error = "restart failed: " + error, false;
    return true;
}

// Stops at the first failure and puts the round in front of its message, as in "time 3 of 10: no
// such key". The parsed command must hold an inner command, since front() is taken without a test.
bool ScriptRunner::runRepeat(const ScriptCommand& c, std::string& error) {
    for (long i = 0; i < c.count && !stopped_; ++i)
        if (!step(c.inner.front(), error)) {
            error = "time " + std::to_string(i + 1) + " of " + std::to_string(c.count) + ": " + error;
            return false;
        }
    return true;
}

bool ScriptRunner::runProfile(const ScriptCommand& c, std::string& error) { return loadProfile(c.text, error); }

bool ScriptRunner::runQuit(const ScriptCommand&, std::string&) {
    app_->quit();
    // run() tests this before the next line, so no later command reaches a game that has quit. The
    // game object itself is released at the end of run().
    quit_ = true;
    return true;
}

// logs_ belongs to the runner and is not cleared here, so lines logged before a restart still
// count, for this check and for the opposite one below.
bool ScriptRunner::runExpectLog(const ScriptCommand& c, std::string& error) {
    if (!logs_.contains(c.text)) return error = "no log line contains it", false;
    return true;
}

bool ScriptRunner::runExpectNoLog(const ScriptCommand& c, std::string& error) {
    for (auto& l : logs_.lines())
        if (l.text.find(c.text) != std::string::npos) return error = "found: " + l.text, false;
    return true;
}

bool ScriptRunner::runExpectPref(const ScriptCommand& c, std::string& error) {
    const std::string& key = c.key;
    const std::string& op = c.op;
    const std::string& expected = c.text;
    // Read as stored, whatever its kind: the store's typed getters would log a kind they were not asked for.
    const engine::Prefs::Value* stored = app_->engine().prefs().find(key);
    if (!stored) return error = "no such key", false;
    std::string s;
    std::optional<double> actual;
    std::string shown;
    if (const auto* text = std::get_if<std::string>(stored)) {
        s = *text;
        // Text that reads as a number is compared as one: a stored "9" is less than "10", and "10"
        // equals "10.0", where a comparison of characters would say otherwise.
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
        // Passes when equality and operator agree: for "a" and "b" with != both sides are false,
        // so the line holds. Ordering operators need a number on both sides and fail below.
        ok = (s == expected) == (op == "==");
    } else {
        return error = "found " + shown + ", which is not a number", false;
    }
    if (!ok) return error = "found " + shown, false;
    return true;
}

// expect-active and expect-inactive.
bool ScriptRunner::runExpectActive(const ScriptCommand& c, std::string& error) {
    // A path that finds nothing fails both ways: a misspelt path must not pass as "inactive".
    const engine::SceneObject* target = c.kind == Kind::ExpectActive ? findShownByPath(app_->engine().scene(), c.text)
                                                                     : findByPath(app_->engine().scene(), c.text);
    if (!target) return error = "no object at " + c.text, false;
    if (c.kind == Kind::ExpectActive && !target->treeActive())
        return error = "found it, but " + inactiveReason(target), false;
    // The first match decides here, with no search for a shown copy as expect-active makes.
    if (c.kind == Kind::ExpectInactive && target->treeActive()) return error = "found it active", false;
    return true;
}

bool ScriptRunner::runExpectText(const ScriptCommand& c, std::string& error) {
    const engine::SceneObject* target = findByPath(app_->engine().scene(), c.path);
    if (!target) return error = "no object at " + c.path, false;
    const auto* text = target->get<engine::ui::Text>();
    if (!text) return error = "the object at " + c.path + " has no text", false;
    // A substring is enough, so a label with changing parts can be checked by its fixed part. The
    // Text must sit on the object at the path itself; children are not searched.
    if (text->text.find(c.text) == std::string::npos) return error = "found \"" + text->text + "\"", false;
    // A hidden text shows the player nothing.
    if (!target->treeActive()) return error = "found \"" + text->text + "\", but " + inactiveReason(target), false;
    return true;
}

// The step before this one has already brought the picture up to date, so the command runs no
// frame and the image shows the state that the previous line left.
bool ScriptRunner::runScreenshot(const ScriptCommand& c, std::string& error) {
    if (!app_->hasDisplay()) return error = "no display: run with --offscreen to take screenshots", false;
    if (!app_->screenshot(c.text)) return error = "could not write " + c.text, false;
    return true;
}

// Where a press on `target` lands: an interface element at the centre of its rect, an object of the 3D scene at
// its collider's centre as the main camera shows it. The press must reach the target (or an object below it):
// no interface above a scene object, nothing else in front.
std::optional<glm::vec2> ScriptRunner::pressPoint(engine::SceneObject* target, std::string& error) {
    auto& eng = app_->engine();
    const glm::vec2 screen(static_cast<float>(eng.device().screenWidth), static_cast<float>(eng.device().screenHeight));
    // The far edges are outside: on a screen 1920 wide, x = 1919.5 counts as on it and x = 1920
    // does not.
    auto onScreen = [&](glm::vec2 at) { return at.x >= 0 && at.y >= 0 && at.x < screen.x && at.y < screen.y; };
    auto below = [target](const engine::SceneObject* o) { return o && (o == target || o->isDescendantOf(target)); };
    constexpr const char* kOffScreen = "off screen: the object is not where a finger can press";
    if (engine::ui::placement::of(target).inCanvas) {
        const glm::vec2 at = engine::ui::placement::of(target).screenRect().center();
        if (!onScreen(at)) return error = kOffScreen, std::nullopt;
        // A hit on a child, such as the label on a button, counts as reaching the target.
        auto hit = eng.ui().raycast(at);
        if (!below(hit.object))
            return error = "covered: the pointer hits " + (hit.object ? hit.object->path() : std::string("nothing")),
                   std::nullopt;
        return at;
    }
    engine::physics::Collider* own = target->get<engine::physics::Collider>();
    // Without a collider of its own, the object borrows the first one found among its direct
    // children; deeper levels are not searched.
    for (size_t i = 0; !own && i < target->childCount(); ++i) own = target->child(i)->get<engine::physics::Collider>();
    if (!own || !own->activeAndEnabled())
        return error = "the object at the path is no interface element and has no collider", std::nullopt;
    const engine::render::Camera* cam = engine::render::Camera::main();
    if (!cam) return error = "no camera shows the scene", std::nullopt;
    const glm::vec3 p = cam->worldToScreen(own->object()->transform().toWorld(own->center));
    const glm::vec2 at(p.x, p.y);
    // The depth is tested as well, because a point behind the camera can still project to
    // coordinates inside the screen.
    if (p.z <= cam->nearClip || !onScreen(at)) return error = kOffScreen, std::nullopt;
    if (auto hit = eng.ui().raycast(at)) return error = "covered: the pointer hits " + hit.object->path(), std::nullopt;
    engine::physics::Collider* found = eng.physics().pickAt(eng.scene(), at);
    if (!found || !below(found->object()))
        return error = "covered: the pointer hits " + (found ? found->object()->path() : std::string("nothing")),
               std::nullopt;
    return at;
}

bool ScriptRunner::runColliderClick(engine::SceneObject* target, std::string& error) {
    auto at = pressPoint(target, error);
    if (!at) return false;
    auto& eng = app_->engine();
    // No frame runs between measuring the point and queueing both events, so the target cannot
    // have moved since the check. The frames that follow let the game handle them.
    eng.input().pushPress(*at);
    eng.input().pushRelease(*at);
    for (int i = 0; i < 3; ++i)
        if (!frame()) break;
    return true;
}

// Only waits until a press would land; it does not press. The object is looked up again on each
// pass, because the frame in between may have created, hidden or replaced it, and the last
// obstacle seen becomes the error.
bool ScriptRunner::runWaitFor(const ScriptCommand& c, std::string& error) {
    const long frames = static_cast<long>(std::ceil(c.seconds / frameStep_ - 1e-9));
    std::string why = "no active object at " + c.text;
    for (long i = 0;; ++i) {
        engine::SceneObject* target = findShownByPath(app_->engine().scene(), c.text);
        if (target && target->treeActive()) {
            if (pressPoint(target, why)) return true;
        } else {
            why = "no active object at " + c.text;
        }
        // The check comes before the frame, so a wait of 0 s still looks once and one of 60 frames
        // looks 61 times. A stop also leaves through here and makes the line fail.
        if (i >= frames || !frame()) break;
    }
    return error = "not pressable within " + engine::text::toText(c.seconds) + " s: " + why, false;
}

bool ScriptRunner::runClick(const ScriptCommand& c, std::string& error) {
    auto& eng = app_->engine();
    engine::SceneObject* target = findShownByPath(eng.scene(), c.text);
    if (!target || !target->treeActive()) return error = "no active object at " + c.text, false;
    // Objects outside a canvas are not pressed through the interface's clickObject; they take the
    // collider route that tap uses.
    if (!engine::ui::placement::of(target).inCanvas) return runColliderClick(target, error);
    auto report = eng.ui().clickObject(target);
    if (report.offScreen) return error = "off screen: the object is not where a finger can press", false;
    if (!report.ok)
        return error = "covered: the pointer hits " + (report.hit ? report.hitPath : std::string("nothing")), false;
    // The press and the release are delivered over the next frames.
    for (int i = 0; i < 3; ++i)
        if (!frame()) break;
    return true;
}

bool ScriptRunner::runTap(const ScriptCommand& c, std::string& error) {
    // A click kept to the 3D scene: a moving object (a robber running in) is pressed where its collider is on the
    // screen this frame, and the press must reach it first, as a finger's would.
    engine::SceneObject* target = findShownByPath(app_->engine().scene(), c.text);
    if (!target || !target->treeActive()) return error = "no active object at " + c.text, false;
    // pressPoint() would accept a canvas element as well, so without this test a tap would press
    // interface elements too.
    if (engine::ui::placement::of(target).inCanvas)
        return error = "the object at " + c.text + " is an interface element: it is pressed with click", false;
    return runColliderClick(target, error);
}

bool ScriptRunner::runDrag(const ScriptCommand& c, std::string&) {
    // The pointer goes down at the first point (screen pixels, origin bottom-left), moves to the second over
    // the frames and goes up there.
    auto& eng = app_->engine();
    const glm::vec2 a(c.points[0], c.points[1]), b(c.points[2], c.points[3]);
    const long frames = c.count;
    eng.input().pushPress(a);
    // The press gets a frame of its own before the first move. A drag over 10 frames therefore
    // runs 13 in all: one for the press, ten for the moves and two after the release.
    if (!frame()) return true;
    for (long i = 1; i <= frames; ++i) {
        // Starting at 1 makes the last move land on the end point: from x = 100 to 200 over 4
        // frames it visits 125, 150, 175 and 200. A count of 0 skips the moves and releases at the
        // second point.
        eng.input().pushMove(a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
        if (!frame()) return true;
    }
    eng.input().pushRelease(b);
    for (int i = 0; i < 2; ++i)
        if (!frame()) break;
    return true;
}

bool ScriptRunner::runKey(const ScriptCommand& c, std::string&) {
    app_->engine().input().pushKey(c.text);
    for (int i = 0; i < 2; ++i)
        if (!frame()) break;
    return true;
}

bool ScriptRunner::runAd(const ScriptCommand& c, std::string&) {
    using Outcome = engine::AdNetworkService::ShowOutcome;
    static constexpr Outcome kOutcomes[] = {Outcome::Complete, Outcome::CloseEarly, Outcome::DisplayFail,
                                            Outcome::NoFill};
    // The outcome is used as an index without a test, so it must be 0 to 3, and the array's order
    // must match the numbers that the command's argument check assigns. Nothing is shown yet; the
    // result is queued for a later ad.
    app_->engine().services().ads().queueShow(kOutcomes[c.outcome]);
    return true;
}

// Sets how the store answers the next purchase; it buys nothing itself. For "fail" the name in
// c.text must already be known as valid, because the optional is dereferenced untested. A key that
// matches no branch means success.
bool ScriptRunner::runBuy(const ScriptCommand& c, std::string&) {
    using Next = engine::StoreService::NextPurchase;
    auto& store = app_->engine().services().store();
    if (c.key == "fail")
        store.setNextPurchase(Next::Fail, *engine::StorePurchaseFailureFromName(c.text));
    else if (c.key == "cancel")
        store.setNextPurchase(Next::Fail, engine::StorePurchaseFailure::UserCancelled);
    else if (c.key == "pending")
        store.setNextPurchase(Next::Pending);
    else if (c.key == "deferred")
        store.setNextPurchase(Next::Deferred);
    else if (c.key == "crash")
        store.setNextPurchase(Next::Crash);
    else
        store.setNextPurchase(Next::Ok);
    return true;
}

bool ScriptRunner::runCall(const ScriptCommand& c, std::string& error) {
    // The first argument is the action's name and the rest are passed on, so args must not be
    // empty. The action reports failure through a non-empty text, which becomes the line's error.
    std::vector<std::string> actionArgs(c.args.begin() + 1, c.args.end());
    std::string result = game::PlayerActions::Call(c.args.front(), actionArgs);
    if (!result.empty()) return error = result, false;
    return true;
}
