#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

// Opens, closes and keeps the windows by type. The window framework comes with the interface; until then the
// manager records what was asked of it so the start-up sequence and the reward paths can be followed.
class WindowMgr : public Singleton<WindowMgr> {
public:
    void OpenWindow(const std::string& windowName) {
        opened.push_back(windowName);
        if (!IsOpen(windowName)) openNow.push_back(windowName);
    }
    void CloseWindow(const std::string& windowName) {
        openNow.erase(std::remove(openNow.begin(), openNow.end(), windowName), openNow.end());
    }
    // Until windows know their groups, closing any group closes every window.
    void CloseGroupWindow(int group) {
        closedGroups.push_back(group);
        openNow.clear();
    }
    bool IsOpen(const std::string& windowName) const {
        return std::find(openNow.begin(), openNow.end(), windowName) != openNow.end();
    }

    std::vector<std::string> opened;  // every opening, in order
    std::vector<int> closedGroups;
    std::vector<std::string> openNow;
};

}  // namespace game
