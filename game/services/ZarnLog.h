/*
 * Declares a static log shared by the whole bundle, filtered by one level and one on/off switch.
 * Both start fully open, so messages sent before Initialize() are written too.
 */
#pragma once

#include <string_view>

namespace game::ZarnGames::Bundles::Internal {

// The order matters: a message is written when the current level is at least its own, so WARNING
// lets warnings and errors through and drops debug lines.
enum class ZarnLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

// The bundle's levelled log: " SDKBundle/" + tag + ": " + message, written when the level allows it.
class ZarnLog {
public:
    static constexpr const char* TAG = "SDKBundle";

    static void Initialize(ZarnLogLevel level);
    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);
    static void EnableLogs() { enabled_ = true; }
    static void DisableLogs() { enabled_ = false; }
    static bool IsLogsEnabled() { return enabled_; }
    static ZarnLogLevel Level() { return logLevel_; }

private:
    static inline ZarnLogLevel logLevel_ = ZarnLogLevel::DEBUG;
    static inline bool enabled_ = true;
};

}  // namespace game::ZarnGames::Bundles::Internal
