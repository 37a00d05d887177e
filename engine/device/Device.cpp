/*
 * Maps a locale name to the platform's language number. The environment lookup hands its first
 * non-empty variable to the locale parser, which cuts the name into language and region, and lets
 * the region decide for Chinese alone.
 */
#include "engine/device/Device.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

int Device::languageFromLocale(std::string_view locale) {
    // A list such as "fr:en" uses its first entry.
    if (size_t colon = locale.find(':'); colon != std::string_view::npos) locale = locale.substr(0, colon);
    // An empty first entry, as in ":en", lands here too and reads as English.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.") return 10;
    std::string lang, region;
    size_t i = 0;
    // "pt_BR.UTF-8" gives lang "pt" and region "BR"; the encoding and any "@" modifier are
    // dropped.
    while (i < locale.size() && locale[i] != '_' && locale[i] != '-' && locale[i] != '.' && locale[i] != '@')
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && locale[i] != '.' && locale[i] != '@')
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    if (lang == "zh") {
        if (region == "CN" || region == "SG" || region == "HANS") return 40;
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") return 41;
        // A bare "zh" or a region not listed above gets the general Chinese number.
        return 6;
    }
    static const struct {
        const char* code;
        int number;
    } table[] = {{"en", 10}, {"fr", 14}, {"de", 15}, {"id", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
                 {"pt", 28}, {"ru", 30}, {"es", 34}, {"th", 36}, {"tr", 37}, {"vi", 39}};
    for (auto& e : table)
        if (lang == e.code) return e.number;
    return kOtherLanguage;
}

int Device::languageFromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, so the search goes on.
        if (v && *v) return languageFromLocale(v);
    }
    return 10;
}

}  // namespace engine
