#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace core_test {

// A throw-away assets folder under /tmp, removed with everything in it when the test ends. Files can be added
// while the game runs (the platform looks a missing file up again on the next load).
class TempAssets {
public:
    TempAssets() {
        char tmpl[] = "/tmp/strata-assets-XXXXXX";
        const char* made = mkdtemp(tmpl);
        dir_ = made ? made : "";
    }
    ~TempAssets() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& dir() const { return dir_; }

    // Writes `text` to the file at `relPath` (folders created).
    void write(const std::string& relPath, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(dir_) / relPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << text;
    }

    // An object template "<relPath>.json".
    void writeTemplate(const std::string& relPath, const std::string& json) const { write(relPath + ".json", json); }

    // A picture "<relPath>.png" of the given size: the signature and the header chunk are all the platform reads.
    void writePng(const std::string& relPath, uint32_t width, uint32_t height) const {
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
        bytes += std::string("\x08\x06\0\0\0", 5);
        write(relPath + ".png", bytes);
    }

private:
    std::string dir_;
};

}  // namespace core_test
