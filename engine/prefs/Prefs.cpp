#include "engine/prefs/Prefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/SqlitePrefsBackend.h"

#include <exception>
#include <limits>

namespace engine {

Prefs::Prefs(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryPrefsBackend>();
    try {
        for (auto& [key, value] : backend_->loadAll()) mem_.insert_or_assign(std::move(key), std::move(value));
    } catch (const std::exception& e) {
        logError(std::string("[engine] prefs: cannot load the store: ") + e.what());
    } catch (...) {
        logError("[engine] prefs: cannot load the store");
    }
}

Prefs::~Prefs() { commit(); }

std::unique_ptr<Prefs> Prefs::inMemory() { return std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>()); }

std::unique_ptr<Prefs> Prefs::openFile(const std::string& path) {
    auto backend = SqlitePrefsBackend::open(path);
    if (!backend) return nullptr;
    return std::make_unique<Prefs>(std::move(backend));
}

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
    auto it = mem_.find(std::string(key));
    if (it == mem_.end()) return def;
    const auto* v = std::get_if<int64_t>(&it->second);
    if (!v) return def;
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        logError("[engine] prefs: \"" + std::string(key) + "\" holds " + std::to_string(*v) +
                 ", outside the int range; using the default");
        return def;
    }
    return static_cast<int32_t>(*v);
}

int64_t Prefs::getLong(std::string_view key, int64_t def) const {
    auto it = mem_.find(std::string(key));
    if (it == mem_.end()) return def;
    const auto* v = std::get_if<int64_t>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    auto it = mem_.find(std::string(key));
    if (it == mem_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    auto it = mem_.find(std::string(key));
    if (it == mem_.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool Prefs::hasKey(std::string_view key) const { return mem_.count(std::string(key)) != 0; }

void Prefs::set(std::string_view key, Value v) {
    std::string k(key);
    erased_.erase(k);
    dirty_.insert(k);
    mem_.insert_or_assign(std::move(k), std::move(v));
}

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
    std::unordered_set<std::string> known = std::move(erased_);
    for (const auto& [key, value] : mem_) known.insert(key);
    mem_.clear();
    dirty_.clear();
    erased_.clear();
    try {
        backend_->clearAll();
    } catch (const std::exception& e) {
        // Deleting the known keys one by one at the next commit gets the same result.
        logError(std::string("[engine] prefs: clearing the store failed, retrying at the next commit: ") +
                 e.what());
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
        auto it = mem.find(key);
        if (it != mem.end()) changed.emplace_back(key, it->second);
    }
    std::vector<std::string> gone(erased.begin(), erased.end());
    // On failure the pending set stays as it is and goes out again with the next commit.
    const std::string failure = std::string("[engine] prefs: ") + (durable ? "flush" : "commit") +
                                " failed, keeping " + std::to_string(changed.size() + gone.size()) +
                                " pending change(s)";
    try {
        backend.commit(changed, gone, durable);
    } catch (const std::exception& e) {
        logError(failure + ": " + e.what());
        return;
    } catch (...) {
        logError(failure);
        return;
    }
    dirty.clear();
    erased.clear();
}

}  // namespace

void Prefs::commit() {
    if (!dirty()) return;
    commitTo(*backend_, mem_, dirty_, erased_, false);
}

void Prefs::flush() { commitTo(*backend_, mem_, dirty_, erased_, true); }

}  // namespace engine
