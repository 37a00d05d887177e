/*
 * Answers reads from a memory copy of the store, loaded once in the constructor, and collects
 * writes until a commit. A set puts the value in mem_ and its key in dirty_, a delete puts the key
 * in erased_, and a key is never in both sets. commit and flush hand the sets to the backend
 * through commitTo, which clears them only on success; deleteAll goes to the backend at once.
 * Exceptions from the backend's load, commit and clear are logged here and not passed on.
 */
#include "engine/prefs/Prefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/text/Text.h"

#include <exception>
#include <limits>
#include <type_traits>

namespace engine {

Prefs::Prefs(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    // A null backend becomes a memory store, so the other methods can use backend_ without a
    // check.
    if (!backend_) backend_ = std::make_unique<MemoryPrefsBackend>();
    try {
        // Loaded keys are not marked dirty, since the store already has them. If loadAll throws,
        // mem_ stays empty and reads give their defaults.
        for (auto& [key, value] : backend_->loadAll()) mem_.insert_or_assign(std::move(key), std::move(value));
    } catch (const std::exception& e) {
        logError(std::string("[engine] prefs: cannot load the store: ") + e.what());
    } catch (...) {
        logError("[engine] prefs: cannot load the store");
    }
}

// Pending changes go out without the durable sync; a backend exception is caught in commitTo and
// so does not leave the destructor.
Prefs::~Prefs() { commit(); }

std::unique_ptr<Prefs> Prefs::inMemory() { return std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>()); }

std::unique_ptr<Prefs> Prefs::openFile(const std::string& path) {
    auto backend = SqlitePrefsBackend::open(path);
    if (!backend) return nullptr;
    return std::make_unique<Prefs>(std::move(backend));
}

namespace {

const char* kindName(const Prefs::Value& v) {
    if (std::holds_alternative<int64_t>(v)) return "an int";
    if (std::holds_alternative<float>(v)) return "a float";
    return "a text";
}

// Unprintable bytes as \xNN, quotes and backslashes escaped, cut after 64 bytes: a log line stays one line.
std::string escaped(std::string_view s) {
    constexpr size_t kShown = 64;
    std::string out;
    for (size_t i = 0; i < s.size() && i < kShown; ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and index outside kHex. A line
        // feed (0x0a) splits into 0 and a, giving \x0a; a two-byte UTF-8 character shows as two
        // such groups.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (s.size() > kShown) out += "...";
    return out;
}

}  // namespace

std::string Prefs::describe(const Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) return text::toText(*f) + " (float)";
    return "\"" + escaped(std::get<std::string>(v)) + "\"";
}

void Prefs::rejected(std::string_view key, const Value& found, std::string_view why, std::string_view used) {
    logError("saved \"" + escaped(key) + "\" holds " + describe(found) + ", " + std::string(why) + "; using " +
             std::string(used));
}

// The pointer leads straight into mem_: a later set of the same key changes the value behind it,
// and deleting the key ends its life.
const Prefs::Value* Prefs::find(std::string_view key) const {
    auto it = mem_.find(std::string(key));
    return it == mem_.end() ? nullptr : &it->second;
}

namespace {

// The value of kind T under the key; another kind is logged and gives the default.
template <class T, class D>
const T* typed(const Prefs& prefs, std::string_view key, const char* wanted, const D& def) {
    const Prefs::Value* v = prefs.find(key);
    if (!v) return nullptr;
    if (const T* t = std::get_if<T>(v)) return t;
    const std::string shown = [&] {
        // Value has no string_view alternative, so a text default has to be copied into a
        // std::string first. This runs only on a kind mismatch, which keeps ordinary reads free of
        // it.
        if constexpr (std::is_same_v<D, std::string_view>)
            return Prefs::describe(Prefs::Value(std::string(def)));
        else
            return Prefs::describe(Prefs::Value(def));
    }();
    Prefs::rejected(key, *v, std::string(kindName(*v)) + ", not " + wanted, shown);
    return nullptr;
}

}  // namespace

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
    const auto* v = typed<int64_t>(*this, key, "an int", static_cast<int64_t>(def));
    if (!v) return def;
    // A stored 3000000000 is above the limit of 2147483647, so it gives the default rather than a
    // wrapped number; getLong returns it whole.
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        rejected(key, *v, "outside the int range", std::to_string(def));
        return def;
    }
    return static_cast<int32_t>(*v);
}

int64_t Prefs::getLong(std::string_view key, int64_t def) const {
    const auto* v = typed<int64_t>(*this, key, "an int", def);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    const auto* v = typed<float>(*this, key, "a float", def);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    const auto* v = typed<std::string>(*this, key, "a text", def);
    return v ? *v : std::string(def);
}

bool Prefs::hasKey(std::string_view key) const { return mem_.count(std::string(key)) != 0; }

void Prefs::set(std::string_view key, Value v) {
    std::string k(key);
    // Cancels a pending delete, so that the next commit does not both erase and write the key. The
    // key is marked dirty even when the value is unchanged.
    erased_.erase(k);
    dirty_.insert(k);
    mem_.insert_or_assign(std::move(k), std::move(v));
}

// Widened because the store has a single integer kind; this is what lets getInt and getLong read
// each other's values.
void Prefs::setInt(std::string_view key, int32_t v) { set(key, static_cast<int64_t>(v)); }
void Prefs::setLong(std::string_view key, int64_t v) { set(key, v); }
void Prefs::setFloat(std::string_view key, float v) { set(key, v); }
void Prefs::setString(std::string_view key, std::string_view v) { set(key, std::string(v)); }

void Prefs::deleteKey(std::string_view key) {
    std::string k(key);
    mem_.erase(k);
    dirty_.erase(k);
    // Erased even when unknown here: the file may hold a row this build skipped while loading.
    erased_.insert(std::move(k));
}

void Prefs::deleteAll() {
    // Keys deleted earlier are no longer in mem_ but may still be stored, so they are kept
    // together with the current ones in case the clear fails.
    std::unordered_set<std::string> known = std::move(erased_);
    for (const auto& [key, value] : mem_) known.insert(key);
    mem_.clear();
    dirty_.clear();
    erased_.clear();
    try {
        backend_->clearAll();
    } catch (const std::exception& e) {
        // Deleting the known keys one by one at the next commit gets the same result.
        logError(std::string("[engine] prefs: clearing the store failed, retrying at the next commit: ") + e.what());
        // Memory is already empty, so reads give defaults meanwhile. A key set again before the
        // retry leaves erased_ through set and is written instead.
        erased_ = std::move(known);
    } catch (...) {
        logError("[engine] prefs: clearing the store failed, retrying at the next commit");
        erased_ = std::move(known);
    }
}

namespace {

void commitTo(Prefs::Backend& backend, const std::unordered_map<std::string, Prefs::Value>& mem,
              std::unordered_set<std::string>& dirty, std::unordered_set<std::string>& erased, bool durable) {
    std::vector<std::pair<std::string, Prefs::Value>> changed;
    changed.reserve(dirty.size());
    for (const auto& key : dirty) {
        // Values are looked up only now, so a key set three times since the last commit is written
        // once, with its last value.
        auto it = mem.find(key);
        if (it != mem.end()) changed.emplace_back(key, it->second);
    }
    std::vector<std::string> gone(erased.begin(), erased.end());
    // On failure the pending set stays as it is and goes out again with the next commit.
    const std::string failure = std::string("[engine] prefs: ") + (durable ? "flush" : "commit") + " failed, keeping " +
                                std::to_string(changed.size() + gone.size()) + " pending change(s)";
    try {
        backend.commit(changed, gone, durable);
    } catch (const std::exception& e) {
        logError(failure + ": " + e.what());
        return;
    } catch (...) {
        logError(failure);
        return;
    }
    // Reached only when the backend took the batch; clearing any earlier would lose the changes on
    // a failure.
    dirty.clear();
    erased.clear();
}

}  // namespace

void Prefs::commit() {
    // With nothing pending the backend is not called, so a commit on an idle frame costs next to
    // nothing.
    if (!dirty()) return;
    commitTo(*backend_, mem_, dirty_, erased_, false);
}

// No dirty() check here: an empty durable batch still has to reach the backend, because earlier
// commits may not be synced yet, and the SQLite backend answers it with a checkpoint.
void Prefs::flush() { commitTo(*backend_, mem_, dirty_, erased_, true); }

}  // namespace engine
