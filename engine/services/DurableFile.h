#pragma once

#include <optional>
#include <string>

namespace engine {

// Whole-file reads and replacements that survive a crash or a power cut: a replacement is written to a
// temporary file beside the target, synced, renamed over it and the folder synced, so a reader sees either the
// old content or the new one, never a mix.
class DurableFile {
public:
    // Suffix of the temporary file a replacement goes through (left behind only by a crash mid-write).
    static constexpr const char* kTempSuffix = ".tmp";

    // False, with `error` saying why, when any step fails; the target is then untouched. `mode` is the new
    // file's permission bits.
    static bool replace(const std::string& path, const std::string& content, std::string* error = nullptr,
                        unsigned mode = 0644);
    // The file's content, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> read(const std::string& path);
    // Makes the folder (and its parents) when missing; false when it cannot be made or is not a folder.
    static bool makeFolder(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
