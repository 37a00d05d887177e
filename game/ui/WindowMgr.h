#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

// Opens, closes and keeps the windows by type. The window framework comes with the interface; until then the
// manager records what was asked of it so the start-up sequence can be followed.
class WindowMgr : public Singleton<WindowMgr> {
public:
    void OpenWindow(const std::string& windowName) { opened.push_back(windowName); }
    void CloseGroupWindow(int group) { closedGroups.push_back(group); }

    std::vector<std::string> opened;
    std::vector<int> closedGroups;
};

}  // namespace game
