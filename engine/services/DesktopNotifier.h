#pragma once

#include <string>

namespace engine {

// Shows one notification through the desktop session's notification service. Does nothing, and says so once
// at Debug, without a session bus or when the build has no notification library.
class DesktopNotifier {
public:
    // Whether a desktop session bus is there to ask.
    static bool sessionAvailable();
    // False when nothing was shown.
    static bool show(const std::string& title, const std::string& body);
};

}  // namespace engine
