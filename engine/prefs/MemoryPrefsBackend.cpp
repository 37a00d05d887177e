/*
 * Keeps the rows in a map and applies each batch at once, so nothing outlasts the object and
 * `durable` makes no difference.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

MemoryPrefsBackend::MemoryPrefsBackend(std::vector<std::pair<std::string, Prefs::Value>> initial) {
    for (auto& [key, value] : initial) rows_.insert_or_assign(std::move(key), std::move(value));
}

std::vector<std::pair<std::string, Prefs::Value>> MemoryPrefsBackend::loadAll() { return {rows_.begin(), rows_.end()}; }

void MemoryPrefsBackend::commit(const std::vector<std::pair<std::string, Prefs::Value>>& changed,
                                const std::vector<std::string>& erased, bool /*durable*/) {
    // Erasing comes first, so a key in both lists ends up stored.
    for (const auto& key : erased) rows_.erase(key);
    for (const auto& [key, value] : changed) rows_.insert_or_assign(key, value);
}

void MemoryPrefsBackend::clearAll() { rows_.clear(); }

}  // namespace engine
