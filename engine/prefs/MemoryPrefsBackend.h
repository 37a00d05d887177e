#pragma once

#include "engine/prefs/Prefs.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A store that lives only as long as the process: tests, and play when persistence is not wanted.
class MemoryPrefsBackend : public Prefs::Backend {
public:
    MemoryPrefsBackend() = default;
    explicit MemoryPrefsBackend(std::vector<std::pair<std::string, Prefs::Value>> initial);

    std::vector<std::pair<std::string, Prefs::Value>> loadAll() override;
    void commit(const std::vector<std::pair<std::string, Prefs::Value>>& changed,
                const std::vector<std::string>& erased, bool durable) override;
    void clearAll() override;

private:
    std::map<std::string, Prefs::Value> rows_;
};

}  // namespace engine
