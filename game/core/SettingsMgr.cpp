#include "game/core/SettingsMgr.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveReader.h"
#include "game/core/Send.h"
#include "game/core/SoundMgr.h"

namespace game {

namespace {

constexpr int kEnglish = 10;
constexpr int kChinese = 6;
constexpr int kChineseSimplified = 40;

// The platform reports plain Chinese as its own number; the game only knows the simplified and traditional
// variants and shows plain Chinese as simplified.
int normalised(int lang) { return lang == kChinese ? kChineseSimplified : lang; }

}  // namespace

SettingsMgr::SettingsMgr() : SOUND_KEY("OpenSound"), MUSIC_KEY("OpenMusic"), VIBRATE_KEY("OpenVibrate") {}

void SettingsMgr::Init() {
    m_openSound = LocalSave::GetBool(SOUND_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
    m_openVibrate = LocalSave::GetBool(VIBRATE_KEY, true);

    auto* sound = SoundMgr::Instance();
    sound->SetMusicVol(musicValue, !m_openMusic);
    sound->SetSoundVo(soundValue, !m_openSound);

    languageDic_ = {
        {10, "English"},   {40, "简体中文"},         {41, "繁體中文"}, {15, "Deutsch"}, {34, "Español"},
        {14, "français"},  {20, "Bahasa Indonesia"}, {21, "Italiano"}, {22, "日本語"},  {23, "한국어"},
        {28, "português"}, {30, "русский"},          {36, "ไทย"},      {37, "Türkçe"},  {39, "Tiếng Việt"},
    };

    std::vector<int> numbers;
    for (auto& [number, name] : languageDic_) numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
    // A first start takes the device's language when the game has it; a saved number the game does not know is
    // logged and replaced by that same choice.
    int lang = normalised(engine::Engine::current().device().systemLanguage());
    if (!std::binary_search(numbers.begin(), numbers.end(), lang)) lang = kEnglish;
    lang = SaveReader::Id(CUR_LANGUAGE_KEY, lang, numbers, "a language", SaveReader::UnknownId::Default);
    // Written and announced on every start, so the texts built before Init re-render once.
    SetCurLang(lang);
}

void SettingsMgr::SetOpenSound(bool on) {
    m_openSound = on;
    LocalSave::SetBool(SOUND_KEY, on);
    SoundMgr::Instance()->SetSoundVo(soundValue, !on);
}

void SettingsMgr::SetOpenMusic(bool on) {
    m_openMusic = on;
    LocalSave::SetBool(MUSIC_KEY, on);
    SoundMgr::Instance()->SetMusicVol(musicValue, !on);
}

void SettingsMgr::SetOpenVibrate(bool on) {
    m_openVibrate = on;
    LocalSave::SetBool(VIBRATE_KEY, on);
}

int SettingsMgr::CurLang() {
    // Outside a running game (tools, early start-up) the language is the default.
    if (!GameContext::currentOrNull()) return kEnglish;
    return Instance().curLang_;
}

void SettingsMgr::SetCurLang(int lang) {
    Instance().curLang_ = lang;
    LocalSave::SetInt(CUR_LANGUAGE_KEY, lang);
    Send::SendMsg(SendType::LangChange);
}

void SettingsMgr::PlaySound(SoundType type, bool isBGMusic) {
    // The sound switch gates the music too: the music starts only through this call, once, when play starts.
    if (!m_openSound) return;
    std::string name = engine::enumText(type);
    if (isBGMusic)
        SoundMgr::Instance()->PlayMusic(name);
    else
        SoundMgr::Instance()->PlaySound(name);
}

void SettingsMgr::Vibrate() {
    if (m_openVibrate) engine::Engine::current().device().vibrateLight();
}

std::string SettingsMgr::GetLanguageDesc(int lang) const {
    lang = normalised(lang);
    const std::string* english = nullptr;
    for (auto& [number, name] : languageDic_) {
        if (number == lang) return name;
        if (number == kEnglish) english = &name;
    }
    return english ? *english : std::string("English");
}

}  // namespace game
