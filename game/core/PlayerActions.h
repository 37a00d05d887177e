#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Named player actions that the scenario runner can call ("call add-coin 500"). Each returns an empty text on
// success or what went wrong.
class PlayerActions {
public:
    using Action = std::function<std::string(const std::vector<std::string>& args)>;
    static void Register(std::string name, std::string usage, Action action);
    static std::string Call(std::string_view name, const std::vector<std::string>& args);
    static bool Has(std::string_view name);
    // "name usage" lines, for --help.
    static std::vector<std::string> List();
};

}  // namespace game
