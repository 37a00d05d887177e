/*
 * Defines the script language: a table of commands and the argument checks its entries point to. A
 * check gets the words of a line, refuses a wrong count, kind or range with an error text, and
 * otherwise copies what the handler needs into the ScriptCommand. The parser has to set the
 * command's kind first, since a check shared by two commands reads it. The check for repeat calls
 * back into the parser for its inner command, which goes through the same table. Words holds views
 * into the line, so the line must outlive the check, while a finished command owns its strings.
 */
#include "app/ScriptCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "engine/services/Store.h"
#include "engine/text/Text.h"
#include "game/core/PlayerActions.h"

namespace {

using Kind = ScriptCommand::Kind;
using Words = ScriptCommand::Words;

// Gives back false so that a check can set its error and refuse in one return statement.
bool fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Both bounds are allowed. A word that is no number and one out of range give the same empty
// result, so callers need a single message for both.
std::optional<long> wholeNumber(std::string_view word, long min, long max) {
    auto n = engine::text::parseLong(word);
    if (!n || *n < min || *n > max) return std::nullopt;
    return static_cast<long>(*n);
}

// The finite test is needed for NaN: it compares false with both bounds and would otherwise pass
// the range check.
std::optional<double> number(std::string_view word, double min, double max) {
    auto d = engine::text::parseDouble(word);
    if (!d || !std::isfinite(*d) || *d < min || *d > max) return std::nullopt;
    return *d;
}

// "+S" or "-S" with S a plain number of seconds; the sign is part of the syntax, not of the number.
std::optional<double> signedSeconds(std::string_view word) {
    // The length test also makes word[1] below valid; a lone sign is refused here.
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return std::nullopt;
    const char next = word[1];
    // Keeps a second sign or a word such as `inf` from reaching the number parser: `+-5` stops
    // here, while `-90` goes on as 90 and comes back as -90.
    if (next != '.' && (next < '0' || next > '9')) return std::nullopt;
    auto s = number(word.substr(1), 0.0, ScriptParser::kMaxClockSeconds);
    if (!s) return std::nullopt;
    return word[0] == '-' ? -*s : *s;
}

// Walks the pieces between slashes and asks SplitSegment about each, using only its verdict. An
// empty piece fails, so `a//b`, `/a` and `a/` are all malformed.
bool validPath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        std::string name;
        int index = 0;
        // For the last piece `slash` is npos; the length is then larger than what is left, and
        // substr cuts it at the end of the path.
        if (!ScriptParser::SplitSegment(path.substr(start, slash - start), name, index)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// A wrong number of words is turned into the same empty result as a bad number, so both get one
// message. Zero frames are accepted.
bool parseFrames(const Words& w, ScriptCommand& out, std::string& error) {
    auto n = w.size() == 1 ? wholeNumber(w[0], 0, ScriptParser::kMaxFrames) : std::nullopt;
    if (!n) return fail(error, "expected a frame count from 0 to " + std::to_string(ScriptParser::kMaxFrames));
    out.count = *n;
    return true;
}

bool parseWait(const Words& w, ScriptCommand& out, std::string& error) {
    auto s = w.size() == 1 ? number(w[0], 0.0, ScriptParser::kMaxWaitSeconds) : std::nullopt;
    if (!s) return fail(error, "expected seconds from 0 to " + engine::text::toText(ScriptParser::kMaxWaitSeconds));
    out.seconds = *s;
    return true;
}

// clock +S | clock -S, and restart, which may also go without a time.
bool parseClockMove(const Words& w, ScriptCommand& out, std::string& error) {
    // Only restart may go bare, and `seconds` then keeps its default of 0; a bare clock falls
    // through to the error.
    if (out.kind == Kind::Restart && w.size() == 0) return true;
    auto s = w.size() == 1 ? signedSeconds(w[0]) : std::nullopt;
    if (!s) return fail(error, "expected +SECONDS or -SECONDS");
    out.seconds = *s;
    return true;
}

bool parseFocus(const Words& w, ScriptCommand& out, std::string& error) {
    if (w.size() != 1 || (w[0] != "lost" && w[0] != "back")) return fail(error, "expected lost or back");
    out.lost = w[0] == "lost";
    return true;
}

bool parseQuit(const Words& w, ScriptCommand&, std::string& error) {
    if (w.size() != 0) return fail(error, "quit takes nothing after it");
    return true;
}

bool parseRepeat(const Words& w, ScriptCommand& out, std::string& error) {
    // Set by the call below for the inner command, which limits repeats to one level: `repeat 2
    // repeat 3 wait 1` is refused.
    if (w.nested) return fail(error, "a repeat cannot repeat a repeat");
    auto n = w.size() >= 2 ? wholeNumber(w[0], 0, ScriptParser::kMaxRepeat) : std::nullopt;
    if (!n) return fail(error, "expected a count and a command");
    out.count = *n;
    ScriptCommand inner;
    // The inner line is a temporary string that lives until this call returns. That is enough
    // because the checks copy what they keep; a view stored in `inner` would dangle.
    if (!ScriptParser::ParseCommand(w.rest(1), inner, error, true)) return false;
    out.inner.push_back(std::move(inner));
    return true;
}

// Commands whose one argument is the rest of the line, with what they say when it is missing.
template <const char* Expected>
bool parseText(const Words& w, ScriptCommand& out, std::string& error) {
    out.text = w.rest(0);
    if (out.text.empty()) return fail(error, Expected);
    return true;
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char kFile[] = "expected a file";
constexpr char kText[] = "expected a text";
constexpr char kFileName[] = "expected a file name";
constexpr char kKeyName[] = "expected a key name";

bool parsePath(const Words& w, ScriptCommand& out, std::string& error) {
    // The path is the whole rest of the line, so object names may contain spaces: `click Main
    // Menu/Play` gives the path `Main Menu/Play`.
    out.text = w.rest(0);
    if (out.text.empty()) return fail(error, "expected a path");
    if (!validPath(out.text)) return fail(error, "malformed path (empty name or bad [index])");
    return true;
}

bool parseWaitFor(const Words& w, ScriptCommand& out, std::string& error) {
    const std::string usage =
        "expected PATH SECONDS (0 to " + engine::text::toText(ScriptParser::kMaxWaitSeconds) + ")";
    // Exactly two words, so unlike the commands whose path ends the line, this path cannot contain
    // a space.
    if (w.size() != 2) return fail(error, usage);
    if (!validPath(w[0])) return fail(error, "malformed path (empty name or bad [index])");
    auto s = number(w[1], 0.0, ScriptParser::kMaxWaitSeconds);
    if (!s) return fail(error, usage);
    out.text = std::string(w[0]);
    out.seconds = *s;
    return true;
}

bool parseExpectText(const Words& w, ScriptCommand& out, std::string& error) {
    if (w.size() < 2) return fail(error, "expected PATH TEXT");
    if (!validPath(w[0])) return fail(error, "malformed path (empty name or bad [index])");
    out.path = std::string(w[0]);
    // The path has to be a single word here, as the text begins right after it and keeps its inner
    // spaces.
    out.text = w.rest(1);
    return true;
}

bool parseExpectPref(const Words& w, ScriptCommand& out, std::string& error) {
    if (w.size() < 3) return fail(error, "expected KEY OP VALUE");
    static constexpr std::string_view kOps[] = {"==", "!=", "<", "<=", ">", ">="};
    // The comparison must stand as its own word: `coins >= 5` splits into key, op and value, while
    // `coins>=5` is one word and already fails the count above.
    if (std::find(std::begin(kOps), std::end(kOps), w[1]) == std::end(kOps))
        return fail(error, "unknown comparison " + std::string(w[1]) + " (== != < <= > >=)");
    out.key = std::string(w[0]);
    out.op = std::string(w[1]);
    // Kept as text: whether the value suits the saved key's type is not checked here.
    out.text = w.rest(2);
    return true;
}

bool parseDrag(const Words& w, ScriptCommand& out, std::string& error) {
    if (w.size() != 4 && w.size() != 5) return fail(error, "expected X1 Y1 X2 Y2 [FRAMES]");
    for (size_t i = 0; i < 4; ++i) {
        auto v = number(w[i], -ScriptParser::kMaxPixel, ScriptParser::kMaxPixel);
        // The limit holds on both sides of zero, so points outside the window are accepted.
        if (!v) return fail(error, "expected X1 Y1 X2 Y2 [FRAMES]: pixels from -1e6 to 1e6");
        out.points.push_back(*v);
    }
    // The default when FRAMES is left out; the usage line in the table names the same 10, so
    // change them together.
    out.count = 10;
    if (w.size() == 5) {
        // At least one frame, unlike the frames command, which accepts 0.
        auto n = wholeNumber(w[4], 1, ScriptParser::kMaxDragFrames);
        if (!n) return fail(error, "expected a frame count from 1 to " + std::to_string(ScriptParser::kMaxDragFrames));
        out.count = *n;
    }
    return true;
}

bool parseAd(const Words& w, ScriptCommand& out, std::string& error) {
    static constexpr std::string_view kOutcomes[] = {"reward", "close", "fail", "nofill"};
    // With any other number of words the loop does not run at all and the usage error follows.
    for (size_t i = 0; w.size() == 1 && i < std::size(kOutcomes); ++i)
        if (w[0] == kOutcomes[i]) {
            // The position in kOutcomes is the stored result, so `close` gives 1 and `nofill` 3.
            // Reordering the array changes what the handler receives.
            out.outcome = static_cast<int>(i);
            return true;
        }
    return fail(error, "expected reward, close, fail or nofill");
}

bool parseCall(const Words& w, ScriptCommand& out, std::string& error) {
    if (w.size() == 0) return fail(error, "expected an action");
    // Only the action's name is checked at this point, not the number or kind of its arguments.
    if (!game::PlayerActions::Has(w[0])) return fail(error, "unknown action " + std::string(w[0]) + " (see --help)");
    // Starts at 0, so args[0] is the action itself and its own arguments begin at args[1]. They
    // are split at blanks, so a run of spaces between words is not kept.
    for (size_t i = 0; i < w.size(); ++i) out.args.emplace_back(w[i]);
    return true;
}

bool parseBuy(const Words& w, ScriptCommand& out, std::string& error) {
    static constexpr std::string_view kUsage = "expected ok, fail REASON, cancel, pending, deferred or crash";
    if (w.size() == 0) return fail(error, std::string(kUsage));
    out.key = std::string(w[0]);
    // The one outcome with a second word. The reason is checked against the store's own names and
    // kept as text.
    if (out.key == "fail") {
        if (w.size() != 2 || !engine::StorePurchaseFailureFromName(w[1]))
            return fail(error,
                        "expected fail with UserCancelled, PaymentDeclined, ProductUnavailable, "
                        "ExistingPurchasePending or Unknown");
        out.text = std::string(w[1]);
        return true;
    }
    // A known word followed by anything more gets its own message, since fail() returns false:
    // `cancel now` says that cancel takes nothing after it.
    for (std::string_view word : {"ok", "cancel", "pending", "deferred", "crash"})
        if (out.key == word) return w.size() == 1 || fail(error, out.key + " takes nothing after it");
    return fail(error, std::string(kUsage));
}

}  // namespace

// Cuts the line just past the k-th argument instead of joining words again, which is what keeps
// inner spaces. For `repeat 3 wait 0.5` nameEnd is 6 and ends is 8, 13, 17, so rest(1) starts at 8
// and gives `wait 0.5`.
std::string ScriptCommand::Words::rest(size_t k) const {
    // Asking for more arguments than there are gives an empty text, not an error.
    const size_t from = k == 0 ? nameEnd : k <= ends.size() ? ends[k - 1] : line.size();
    return std::string(engine::text::trim(line.substr(std::min(from, line.size()))));
}

// Built on the first call and kept for the whole run, so the span and pointers to entries stay
// valid. The array size has to follow the number of entries: too small does not compile, too large
// leaves entries with null functions at the end. Some entries share a function, such as clock and
// restart or expect-active and expect-inactive, and the command's kind is what tells them apart.
std::span<const ScriptCommand::Entry> ScriptCommand::Table() {
    using R = ScriptRunner;
    // The handlers are the runner's own; this class is its friend.
    static const std::array<Entry, 23> kTable{{
        {"frames", "N", "run N frames", Kind::Frames, parseFrames, &R::runFrames},
        {"wait", "SECONDS", "run frames for that much game time", Kind::Wait, parseWait, &R::runWait},
        {"wait-for", "PATH SECONDS",
         "run frames until a click could press the object at PATH (shown, on screen, uncovered), at most SECONDS",
         Kind::WaitFor, parseWaitFor, &R::runWaitFor},
        {"clock", "+SECONDS|-SECONDS", "move the device clock (kept across restart)", Kind::Clock, parseClockMove,
         &R::runClock},
        {"focus", "lost|back", "the window goes to the background, or comes back", Kind::Focus, parseFocus,
         &R::runFocus},
        {"restart", "[+SECONDS|-SECONDS]",
         "quit sequence, a fresh start on the same data dir (the clock moved by SECONDS)", Kind::Restart,
         parseClockMove, &R::runRestart},
        {"quit", "", "quit sequence, end of the script", Kind::Quit, parseQuit, &R::runQuit},
        {"expect-log", "TEXT", "some log line so far contains TEXT", Kind::ExpectLog, parseText<kText>,
         &R::runExpectLog},
        {"expect-no-log", "TEXT", "no log line so far contains TEXT", Kind::ExpectNoLog, parseText<kText>,
         &R::runExpectNoLog},
        {"expect-pref", "KEY OP VALUE", "a saved key compares to VALUE (== != < <= > >=)", Kind::ExpectPref,
         parseExpectPref, &R::runExpectPref},
        {"expect-active", "PATH", "the object at PATH exists and is active in the hierarchy", Kind::ExpectActive,
         parsePath, &R::runExpectActive},
        {"expect-inactive", "PATH", "the object at PATH exists and is not active in the hierarchy",
         Kind::ExpectInactive, parsePath, &R::runExpectActive},
        {"expect-text", "PATH TEXT", "the text element at PATH is shown and contains TEXT", Kind::ExpectText,
         parseExpectText, &R::runExpectText},
        {"call", "ACTION ARGS...", "a player action (below)", Kind::Call, parseCall, &R::runCall},
        {"click", "PATH",
         "a real press and release at the centre of the active object at PATH (in the 3D scene: its collider)",
         Kind::Click, parsePath, &R::runClick},
        {"tap", "PATH", "a real press and release on the scene object at PATH, where its collider is on screen now",
         Kind::Tap, parsePath, &R::runTap},
        {"drag", "X1 Y1 X2 Y2 [FRAMES]", "the pointer goes down, moves over FRAMES frames (10) and goes up", Kind::Drag,
         parseDrag, &R::runDrag},
        {"screenshot", "FILE", "a PNG of the last frame (needs --offscreen)", Kind::Screenshot, parseText<kFileName>,
         &R::runScreenshot},
        {"key", "NAME", "a key press (Escape closes the window on top)", Kind::Key, parseText<kKeyName>, &R::runKey},
        {"repeat", "N COMMAND...", "the command N times; stops at the first that fails", Kind::Repeat, parseRepeat,
         &R::runRepeat},
        {"profile", "FILE", "restart with the keys of FILE (KEY int|float|string VALUE) in the store", Kind::Profile,
         parseText<kFile>, &R::runProfile},
        {"ad", "reward|close|fail|nofill",
         "the next ad: watched to its reward, skipped, not displayed, or none to show", Kind::Ad, parseAd, &R::runAd},
        {"buy", "ok|fail REASON|cancel|pending|deferred|crash",
         "how the store answers the next purchase of this run (crash: granted, then the run stops before the store "
         "confirms)",
         Kind::Buy, parseBuy, &R::runBuy},
    }};
    return kTable;
}

// The match is exact, including case.
const ScriptCommand::Entry* ScriptCommand::Find(std::string_view name) {
    for (const Entry& s : Table())
        if (s.name == name) return &s;
    return nullptr;
}

// Takes the first entry of this kind, so two entries must not share one. The fallback dereferences
// the result of Find, so the table must keep an entry named `quit`.
const ScriptCommand::Entry& ScriptCommand::entry() const {
    for (const Entry& s : Table())
        if (s.kind == kind) return s;
    // Every kind has its entry (a test holds the table to it); a default command is a quit.
    return *Find("quit");
}
