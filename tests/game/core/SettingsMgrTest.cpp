/*
 * Checks the player's settings (language, sound, music and vibration) together with the audio
 * player they control. Tests store preferences, call Init() to apply them, then flip switches or
 * play clips and read the result from the fake device's play log, the two sound sources, the
 * message count or the logs. Stored values must be in place before Init(), because that call picks
 * the language, sets both volumes and announces the language. Effects and music use separate
 * sources, so most expectations come in pairs: what changed on one and what stayed on the other.
 */
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/SoundMgr.h"
#include "tests/game/core/TempSoundAssets.h"
#include "tests/support/GameFixture.h"

namespace {

using game::SettingsMgr;
using game::SoundMgr;
using game::SoundType;

// Ignores the arguments and counts deliveries, which is enough to tell one announcement from two.
struct Counter {
    int n = 0;
    void On(const game::Args&) { ++n; }
};

// A game whose assets hold the clips the start of play and the wallets use (Upgrade is left out on purpose).
class AudioGame : protected testing_support::TempSoundAssets, public testing_support::GameFixture {
protected:
    // Bases are built in the order they are declared, so the sound folder exists before
    // GameFixture receives its path, and it is removed only after the game has been torn down.
    AudioGame() : TempSoundAssets({"Click", "Collect", "BGM", "AddDiamond"}), GameFixture(soundRoot()) {}

    // Counts over the whole play log, so a result includes plays made earlier in the same test.
    int playsOf(const std::string& clip) const {
        int n = 0;
        for (auto& p : eng->audio().plays())
            if (p.clip == clip) ++n;
        return n;
    }
    // Gives null when the clip was never played, so callers assert that a play exists before
    // reading it.
    const engine::AudioDevice::Play* lastPlayOf(const std::string& clip) const {
        const engine::AudioDevice::Play* last = nullptr;
        for (auto& p : eng->audio().plays())
            if (p.clip == clip) last = &p;
        return last;
    }
    engine::SoundSource& music() { return *SoundMgr::Instance()->bgSource(); }
    engine::SoundSource& effects() { return *SoundMgr::Instance()->soundSource(); }
};

class SettingsTest : public AudioGame {};
class SoundTest : public AudioGame {};

// ---- language choice on start ----

struct LangCase {
    // `stored` is empty when no language has been saved yet, which is different from any saved
    // number; `device` is the system language reported at start.
    const char* name;
    std::optional<int> stored;
    int device;
    int expected;
};
// GoogleTest finds this by overload and prints the case name in failures in place of the raw bytes
// of the struct.
void PrintTo(const LangCase& c, std::ostream* os) { *os << c.name; }

class SettingsLanguage : public AudioGame, public ::testing::WithParamInterface<LangCase> {};

TEST_P(SettingsLanguage, ChosenStoredAndAnnouncedOnce) {
    const LangCase& c = GetParam();
    eng->device().setSystemLanguage(c.device);
    if (c.stored) prefs().setInt(SettingsMgr::CUR_LANGUAGE_KEY, *c.stored);
    Counter langChange;
    // Must come before Init(), since the announcement is sent from inside that call.
    game::Send::RegisterMsg(game::SendType::LangChange, game::Listener<&Counter::On>(&langChange));

    SettingsMgr::Instance().Init();

    EXPECT_EQ(SettingsMgr::CurLang(), c.expected);
    // The fallback of -1 matches no expected language, so this passes only if the choice was
    // really written back.
    EXPECT_EQ(prefs().getInt(SettingsMgr::CUR_LANGUAGE_KEY, -1), c.expected);
    EXPECT_EQ(langChange.n, 1);
}

// With nothing stored the device decides: 6 becomes 40, a supported language such as 15 is kept,
// and an unsupported one becomes 10. A stored value wins, so 22 stays 22 on a device set to 15.
// The names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsLanguage,
    ::testing::Values(LangCase{"PlainChineseBecomesSimplified", std::nullopt, 6, 40},
                      LangCase{"Simplified", std::nullopt, 40, 40}, LangCase{"Traditional", std::nullopt, 41, 41},
                      LangCase{"German", std::nullopt, 15, 15},
                      LangCase{"UnsupportedBecomesEnglish", std::nullopt, engine::Device::kOtherLanguage, 10},
                      LangCase{"English", std::nullopt, 10, 10}, LangCase{"StoredWinsOverDevice", 22, 15, 22},
                      LangCase{"StoredWinsOverChinese", 15, 6, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, LangChangeOncePerStartAndPerChange) {
    Counter langChange;
    game::Send::RegisterMsg(game::SendType::LangChange, game::Listener<&Counter::On>(&langChange));
    SettingsMgr::Instance().Init();
    SettingsMgr::SetCurLang(34);
    // One message from Init() and one from SetCurLang(34).
    EXPECT_EQ(langChange.n, 2);
    EXPECT_EQ(prefs().getInt(SettingsMgr::CUR_LANGUAGE_KEY, -1), 34);
    // The next start keeps the player's choice and announces it again.
    eng->device().setSystemLanguage(15);
    SettingsMgr::Instance().Init();
    EXPECT_EQ(SettingsMgr::CurLang(), 34);
    EXPECT_EQ(langChange.n, 3);
}

TEST_F(SettingsTest, LanguageDescriptions) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    struct Row {
        int lang;
        // 6 and 40 share one description, and a number without its own text, such as -1, falls
        // back to English.
        const char* desc;
    } rows[] = {{6, "简体中文"},
                {40, "简体中文"},
                {41, "繁體中文"},
                {14, "français"},
                {39, "Tiếng Việt"},
                {10, "English"},
                {engine::Device::kOtherLanguage, "English"},
                {-1, "English"}};
    for (auto& r : rows) EXPECT_EQ(s.GetLanguageDesc(r.lang), r.desc) << r.lang;

    // Asserted first because the next lines index into the list, which would be undefined on a
    // shorter one.
    ASSERT_EQ(s.languageDic().size(), 15u);
    EXPECT_EQ(s.languageDic().front().first, 10);
    EXPECT_EQ(s.languageDic()[1].first, 40);
    EXPECT_EQ(s.languageDic().back().first, 39);
    // A second start does not list the languages twice.
    s.Init();
    EXPECT_EQ(s.languageDic().size(), 15u);
}

// ---- switches and volumes ----

struct SwitchCase {
    bool sound;
    bool music;
    float effectVolume;
    float musicVolume;
};

TEST_F(SettingsTest, InitVolumesFollowStoredSwitches) {
    // The switches are independent: sound off with music on gives effects 0 and music 0.3. All
    // rows run on the same settings object, so each Init() must also replace the volumes left by
    // the row before.
    const SwitchCase rows[] = {
        {true, true, 0.6f, 0.3f}, {false, true, 0.0f, 0.3f}, {true, false, 0.6f, 0.0f}, {false, false, 0.0f, 0.0f}};
    for (auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "sound " << r.sound << " music " << r.music);
        prefs().setInt("OpenSound", r.sound ? 1 : 0);
        prefs().setInt("OpenMusic", r.music ? 1 : 0);
        SettingsMgr::Instance().Init();
        EXPECT_EQ(SettingsMgr::Instance().OpenSound(), r.sound);
        EXPECT_EQ(SettingsMgr::Instance().OpenMusic(), r.music);
        EXPECT_FLOAT_EQ(effects().volume(), r.effectVolume);
        EXPECT_FLOAT_EQ(music().volume(), r.musicVolume);
    }
}

TEST_F(SettingsTest, SwitchesDefaultOnAndAreWrittenWhenChanged) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    EXPECT_TRUE(s.OpenSound());
    EXPECT_TRUE(s.OpenMusic());
    EXPECT_TRUE(s.OpenVibrate());
    EXPECT_FALSE(prefs().hasKey("OpenSound"));  // nothing is written on a read

    s.SetOpenSound(false);
    s.SetOpenMusic(false);
    s.SetOpenVibrate(false);
    // The default is true here, so a false result proves that the value was saved.
    EXPECT_FALSE(game::LocalSave::GetBool("OpenSound", true));
    EXPECT_FALSE(game::LocalSave::GetBool("OpenMusic", true));
    EXPECT_FALSE(game::LocalSave::GetBool("OpenVibrate", true));
}

TEST_F(SettingsTest, SoundOffAtStartMeansMusicNeverStarts) {
    prefs().setInt("OpenSound", 0);
    auto& s = SettingsMgr::Instance();
    s.Init();
    // With sound off the request is dropped, not kept for later, so turning sound on afterwards
    // does not start the music. The frames on both sides leave room for a delayed start to show
    // itself.
    s.PlaySound(SoundType::BGM, true);
    frames(3);
    s.SetOpenSound(true);
    frames(3);
    EXPECT_EQ(playsOf("BGM"), 0);
    EXPECT_FALSE(music().playing());
    // Switching on lets new effects through.
    s.PlaySound(SoundType::Click);
    EXPECT_EQ(playsOf("Click"), 1);
}

TEST_F(SettingsTest, MusicStartsLoopingAtMusicVolumeWhenSoundIsOn) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    s.PlaySound(SoundType::BGM, true);
    ASSERT_EQ(playsOf("BGM"), 1);
    auto* play = lastPlayOf("BGM");
    EXPECT_TRUE(play->loop);
    EXPECT_EQ(play->source, music().id());
    EXPECT_FLOAT_EQ(play->volume, 0.3f);
    // 0.5 is the length in seconds of the generated clips.
    EXPECT_FLOAT_EQ(SoundMgr::Instance()->GetMusicLength(), 0.5f);
}

TEST_F(SettingsTest, MusicSwitchOnlyChangesMusicVolume) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    s.PlaySound(SoundType::BGM, true);

    // Turning music off only takes its volume to 0. The clip keeps playing, which is why turning
    // it on again needs no second play and the count below stays at 1.
    s.SetOpenMusic(false);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.6f);
    EXPECT_TRUE(music().playing());  // the music keeps running underneath
    s.PlaySound(SoundType::Click);
    ASSERT_EQ(playsOf("Click"), 1);
    EXPECT_FLOAT_EQ(lastPlayOf("Click")->volume, 0.6f);

    s.SetOpenMusic(true);
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    EXPECT_EQ(playsOf("BGM"), 1);  // not restarted
}

TEST_F(SettingsTest, SoundSwitchSilencesAndStopsEffects) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    s.SetOpenSound(false);
    EXPECT_FLOAT_EQ(effects().volume(), 0.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    // A dropped request must not start the clip's cooldown: no frame passes before the same clip
    // is played again below, and that second call has to be heard.
    s.PlaySound(SoundType::Collect);
    EXPECT_EQ(playsOf("Collect"), 0);

    s.SetOpenSound(true);
    EXPECT_FLOAT_EQ(effects().volume(), 0.6f);
    s.PlaySound(SoundType::Collect);
    EXPECT_EQ(playsOf("Collect"), 1);
}

TEST_F(SettingsTest, VibrateOnlyWhileSwitchIsOn) {
    auto& s = SettingsMgr::Instance();
    prefs().setInt("OpenVibrate", 0);
    s.Init();
    s.Vibrate();
    EXPECT_EQ(eng->device().vibrations(), 0);
    s.SetOpenVibrate(true);
    s.Vibrate();
    // Two calls in the same frame both count, so vibration has no cooldown of the kind effects
    // have.
    s.Vibrate();
    EXPECT_EQ(eng->device().vibrations(), 2);
    s.SetOpenVibrate(false);
    s.Vibrate();
    EXPECT_EQ(eng->device().vibrations(), 2);
}

// ---- the audio player ----

TEST_F(SoundTest, SourcesExistBeforeTheFirstFrame) {
    // Start-up sets the volumes before any frame has run.
    auto* mgr = SoundMgr::Instance();
    // The sources sit on named child objects, and the manager's pointers must lead to those same
    // components.
    auto* bg = mgr->object()->find("musicBg");
    auto* fx = mgr->object()->find("soundGo");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(bg->get<engine::SoundSource>(), mgr->bgSource());
    EXPECT_EQ(fx->get<engine::SoundSource>(), mgr->soundSource());
    EXPECT_TRUE(mgr->bgSource()->loop);
    EXPECT_FALSE(mgr->soundSource()->loop);

    SettingsMgr::Instance().Init();
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.6f);
}

struct CooldownCase {
    const char* name;
    SoundType first;
    double gap;  // raw seconds of frames between the two calls (0: same frame)
    float timeScale;
    SoundType second;
    // Both counts are totals at the end of the test. When the two clips are the same they describe
    // the same number, so AfterCooldown has 2 and 2.
    int firstPlays;
    int secondPlays;
};
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }

class SoundCooldown : public AudioGame, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(SoundCooldown, SameClipDoesNotStack) {
    const CooldownCase& c = GetParam();
    auto& s = SettingsMgr::Instance();
    s.Init();
    eng->clock().setTimeScale(c.timeScale);
    frames(1);
    s.PlaySound(c.first);
    // The gap passes as one long frame; with a gap of 0 no frame runs and both calls share one
    // moment.
    if (c.gap > 0) frames(1, c.gap);
    s.PlaySound(c.second);
    EXPECT_EQ(playsOf(std::string(engine::enumName(c.first))), c.firstPlays);
    EXPECT_EQ(playsOf(std::string(engine::enumName(c.second))), c.secondPlays);
}

// A gap of 0.05 is too short and 0.15 is enough at normal speed. At half speed 0.15 raw seconds
// are only 0.075 of game time, so the second click is still refused.
INSTANTIATE_TEST_SUITE_P(
    Sound, SoundCooldown,
    ::testing::Values(CooldownCase{"SameFrame", SoundType::Click, 0, 1, SoundType::Click, 1, 1},
                      CooldownCase{"WithinCooldown", SoundType::Click, 0.05, 1, SoundType::Click, 1, 1},
                      CooldownCase{"AfterCooldown", SoundType::Click, 0.15, 1, SoundType::Click, 2, 2},
                      CooldownCase{"OtherClipSameMoment", SoundType::Click, 0, 1, SoundType::Collect, 1, 1},
                      // Scaled game time: a paused game does not let the cooldown run out.
                      CooldownCase{"PausedTimeKeepsCooldown", SoundType::Click, 0.3, 0, SoundType::Click, 1, 1},
                      CooldownCase{"HalfSpeedStretchesCooldown", SoundType::Click, 0.15, 0.5f, SoundType::Click, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, EffectsOverlapOnTheEffectSource) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    s.PlaySound(SoundType::Click);
    s.PlaySound(SoundType::Collect);
    // Two different clips in one frame both play, because the cooldown is kept per clip.
    ASSERT_EQ(eng->audio().plays().size(), 2u);
    for (auto& p : eng->audio().plays()) {
        EXPECT_EQ(p.source, effects().id());
        EXPECT_FALSE(p.loop);
    }
}

TEST_F(SoundTest, MissingClipLogsAndStillStartsItsCooldown) {
    auto* mgr = SoundMgr::Instance();
    mgr->PlaySound("Upgrade");
    // Still in the first call's cooldown, so it does not even try to load and the log count stays
    // at 1. After 0.15 seconds the third call tries again and logs a second time.
    mgr->PlaySound("Upgrade");
    EXPECT_EQ(logs.count("Failed Load_Music from Sound/Upgrade"), 1);
    frames(1, 0.15);
    mgr->PlaySound("Upgrade");
    EXPECT_EQ(logs.count("Failed Load_Music from Sound/Upgrade"), 2);
    EXPECT_TRUE(eng->audio().plays().empty());

    mgr->PlayMusic("NoSuchMusic");
    EXPECT_TRUE(logs.contains("Failed Load_Music from Sound/NoSuchMusic"));
    EXPECT_FALSE(music().playing());
}

TEST_F(SoundTest, MuteAndReplayKeepVolumesAndSwitches) {
    auto& s = SettingsMgr::Instance();
    s.Init();
    // Music is switched off first so that its volume is already 0. Unmuting must then leave it at
    // 0 and not bring back 0.3.
    s.SetOpenMusic(false);
    s.PlaySound(SoundType::BGM, true);

    SoundMgr::Instance()->MuteSound();
    EXPECT_TRUE(music().mute());
    EXPECT_TRUE(effects().mute());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.6f);
    // Muting does not block plays: the click still reaches the device and is recorded there as
    // muted.
    s.PlaySound(SoundType::Click);
    ASSERT_NE(lastPlayOf("Click"), nullptr);
    EXPECT_TRUE(lastPlayOf("Click")->muted);

    SoundMgr::Instance()->ReplaySound();
    EXPECT_FALSE(music().mute());
    EXPECT_FALSE(effects().mute());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.6f);
    EXPECT_TRUE(s.OpenSound());
    EXPECT_FALSE(s.OpenMusic());
}

}  // namespace
