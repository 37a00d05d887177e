#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/core/Singleton.h"

namespace game {

// The short toast message. Until the window exists the toast goes to the log and is remembered.
class MsgTipWindow : public Singleton<MsgTipWindow> {
public:
    static void ShowTip(const std::string& text) {
        engine::logInfo("[toast] " + text);
        Instance().shown.push_back(text);
    }
    std::vector<std::string> shown;
};

}  // namespace game
