/*
 * Creates a uniquely named temporary folder, fills it with silent WAV clips built byte by byte,
 * and deletes it when the holder is destroyed, so the holder must outlive whatever loads from it.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testing_support {

// A throwaway assets folder holding short silent PCM WAV clips under Sound/, for tests that need sound
// effects to exist. Removed again when the holder goes.
class TempSoundAssets {
public:
    TempSoundAssets(std::initializer_list<std::string_view> clips, float seconds = 0.5f) {
        // The process id separates test programs running at once, and the counter separates
        // holders within one program.
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("strata-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_ / "Sound");
        for (auto clip : clips) writeWav(dir_ / "Sound" / (std::string(clip) + ".wav"), seconds);
    }
    ~TempSoundAssets() {
        // The error_code form reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the folder while the other holder still uses it.
    TempSoundAssets(const TempSoundAssets&) = delete;
    TempSoundAssets& operator=(const TempSoundAssets&) = delete;

    std::string soundRoot() const { return dir_.string(); }

private:
    static void writeWav(const std::filesystem::path& file, float seconds) {
        constexpr uint32_t kRate = 8000;
        constexpr uint16_t kChannels = 1;
        constexpr uint16_t kBits = 16;
        const uint32_t byteRate = kRate * kChannels * kBits / 8;
        // 0.5 seconds at 16000 bytes per second gives 8000 bytes; clearing the lowest bit keeps
        // whole 16-bit samples.
        const uint32_t dataSize = static_cast<uint32_t>(seconds * static_cast<float>(byteRate)) & ~1u;
        std::ofstream out(file, std::ios::binary);
        // WAV numbers are little-endian, so the low byte goes first whatever the host's order.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&](uint16_t v) {
            out.put(static_cast<char>(v & 0xFF));
            out.put(static_cast<char>(v >> 8));
        };
        out.write("RIFF", 4);
        // Counts everything after this field: 36 header bytes plus the samples, 8036 for half a
        // second.
        u32(36 + dataSize);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(kChannels);
        u32(kRate);
        u32(byteRate);
        u16(static_cast<uint16_t>(kChannels * kBits / 8));
        u16(kBits);
        out.write("data", 4);
        u32(dataSize);
        for (uint32_t i = 0; i < dataSize; ++i) out.put('\0');
    }

    std::filesystem::path dir_;
};

}  // namespace testing_support
