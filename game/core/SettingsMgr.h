#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "game/core/Singleton.h"

namespace game {

// The clip names of the game's sounds (the member name is the clip, loaded from "Sound/" + name).
// clang-format off
#define STRATA_SOUND_TYPES(X) \
    X(Click, 0) X(Collect, 1) X(Upgrade, 2) X(BreakStone, 3) X(AddDiamond, 4) X(BGM, 5) X(Complete, 6) X(Death, 7) \
        X(Fire, 8) X(Hit, 9)
// clang-format on
STRATA_DEFINE_ENUM(SoundType, STRATA_SOUND_TYPES)

// The player's switches (sound, music, vibration) and language; the one entry for sounds and haptic taps.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    SettingsMgr();

    const std::string SOUND_KEY;
    const std::string MUSIC_KEY;
    const std::string VIBRATE_KEY;
    static constexpr const char* CUR_LANGUAGE_KEY = "CurLanguage";
    float musicValue = 0.3f;
    float soundValue = 0.6f;

    void Init();
    void Clear() {}

    bool OpenSound() const { return m_openSound; }
    void SetOpenSound(bool on);
    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool on);
    bool OpenVibrate() const { return m_openVibrate; }
    void SetOpenVibrate(bool on);

    // The current language number (English 10 until Init).
    static int CurLang();
    // Stores, saves under "CurLanguage" and sends LangChange.
    static void SetCurLang(int lang);

    void PlaySound(SoundType type, bool isBGMusic = false);
    void Vibrate();
    std::string GetLanguageDesc(int lang) const;
    const std::vector<std::pair<int, std::string>>& languageDic() const { return languageDic_; }

private:
    bool m_openSound = true;
    bool m_openMusic = true;
    bool m_openVibrate = true;
    int curLang_ = 10;
    std::vector<std::pair<int, std::string>> languageDic_;
};

}  // namespace game
