/*
 * Keeps a process-wide map from action name to usage text and callable, filled by Register and
 * read by the other methods.
 */
#include "game/core/PlayerActions.h"

#include <map>

namespace game {

namespace {
struct Entry {
    std::string usage;
    PlayerActions::Action action;
};
// Code, not game state: the table of actions is the same for every run.
std::map<std::string, Entry, std::less<>>& table() {
    // Built on first use, so a Register call made during static initialisation finds it ready.
    static std::map<std::string, Entry, std::less<>> t;
    return t;
}
}  // namespace

void PlayerActions::Register(std::string name, std::string usage, Action action) {
    // Registering a name again replaces its earlier usage and action.
    table()[std::move(name)] = Entry{std::move(usage), std::move(action)};
}

std::string PlayerActions::Call(std::string_view name, const std::vector<std::string>& args) {
    auto it = table().find(name);
    if (it == table().end()) return "unknown action \"" + std::string(name) + "\"";
    return it->second.action(args);
}

bool PlayerActions::Has(std::string_view name) { return table().find(name) != table().end(); }

std::vector<std::string> PlayerActions::List() {
    std::vector<std::string> out;
    // The map is ordered, so the lines come out sorted by name.
    for (auto& [name, e] : table()) out.push_back(name + (e.usage.empty() ? "" : " " + e.usage));
    return out;
}

}  // namespace game
