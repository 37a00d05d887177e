#pragma once

#include <string>
#include <string_view>

namespace engine {

// Facts about the machine the game runs on, as the game's code expects them of a phone.
class Device {
public:
    // The system language in the platform's numbering (Chinese 6, English 10, French 14, German 15,
    // Indonesian 20, Italian 21, Japanese 22, Korean 23, Portuguese 28, Russian 30, Spanish 34, Thai 36,
    // Turkish 37, Vietnamese 39, ChineseSimplified 40, ChineseTraditional 41; others some other number).
    int systemLanguage() const { return systemLanguage_; }
    void setSystemLanguage(int lang) { systemLanguage_ = lang; }
    // From a locale name such as "pt_BR.UTF-8", "zh_TW", "fr:en", "C". Never fails.
    static int languageFromLocale(std::string_view locale);
    // The first usable entry of LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    static int languageFromEnvironment();

    static constexpr int kOtherLanguage = 42;  // Unknown

    int screenWidth = 1080;
    int screenHeight = 1920;
    int apiLevel = 30;  // the simulated Android API level (a setting)
    std::string platform = "Android";
    // The system's own description of itself, which may carry the API level as "API-<n>"; empty on the desktop.
    std::string osDescription;

    // Haptics: the light-impact preset, counted.
    void vibrateLight() { ++vibrations_; }
    int vibrations() const { return vibrations_; }

private:
    int systemLanguage_ = 10;
    int vibrations_ = 0;
};

}  // namespace engine
