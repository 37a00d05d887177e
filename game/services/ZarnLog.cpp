/*
 * Writes the bundle's messages to the engine log with a common prefix. Each call first checks the
 * shared switch and level, and the text is put together only if both let it through.
 */
#include "game/services/ZarnLog.h"

#include <string>

#include "engine/log/Log.h"

namespace game::ZarnGames::Bundles::Internal {

namespace {
std::string line(std::string_view tag, std::string_view message) {
    return std::string(" ") + ZarnLog::TAG + "/" + std::string(tag) + ": " + std::string(message);
}
}  // namespace

void ZarnLog::Initialize(ZarnLogLevel level) {
    logLevel_ = level;
    // Initializing also switches the log back on, undoing an earlier DisableLogs().
    EnableLogs();
}

void ZarnLog::Log(std::string_view tag, std::string_view message) {
    if (enabled_ && logLevel_ >= ZarnLogLevel::DEBUG) engine::logDebug(line(tag, message));
}

void ZarnLog::LogW(std::string_view tag, std::string_view message) {
    if (enabled_ && logLevel_ >= ZarnLogLevel::WARNING) engine::logWarning(line(tag, message));
}

void ZarnLog::LogE(std::string_view tag, std::string_view message) {
    // ERROR is the lowest level, so with the levels defined here only the switch can silence an
    // error.
    if (enabled_ && logLevel_ >= ZarnLogLevel::ERROR) engine::logError(line(tag, message));
}

}  // namespace game::ZarnGames::Bundles::Internal
