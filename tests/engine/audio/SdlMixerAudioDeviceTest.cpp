#include <memory>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/resources/Assets.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::SdlMixerAudioDevice;

namespace {

// SDL's "dummy" audio driver mixes without a sound card, so the mixer path runs in CI.
class RenderSdlMixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        device = SdlMixerAudioDevice::open(SdlMixerAudioDevice::assetsResolver(STRATA_ASSETS_DIR), 2);
        mixer = dynamic_cast<SdlMixerAudioDevice*>(device.get());
        if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver did not open";
        // A long clip, so nothing ends on its own while a test looks.
        music.name = "BGM";
    }
    void TearDown() override {
        device.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    std::unique_ptr<AudioDevice> device;
    SdlMixerAudioDevice* mixer = nullptr;
    AudioClip music;
};

}  // namespace

TEST_F(RenderSdlMixerAudio, LoopAndOneShotsFollowTheSourceVolumeAndMute) {
    mixer->play(1, music, 0.5f, false, true);
    mixer->play(1, music, 0.5f, false, false);  // a one-shot over the music, same source
    EXPECT_EQ(mixer->playingChannels(1), 2);
    EXPECT_EQ(mixer->mixerVolume(1), 64);

    mixer->setVolume(1, 0.5f, true);  // muting mid-play silences what already plays
    EXPECT_EQ(mixer->mixerVolume(1), 0);
    EXPECT_EQ(mixer->playingChannels(1), 2);
    mixer->setVolume(1, 1.0f, true);  // a volume set while muted is kept for the unmute
    EXPECT_EQ(mixer->mixerVolume(1), 0);
    mixer->setVolume(1, 1.0f, false);
    EXPECT_EQ(mixer->mixerVolume(1), 128);

    mixer->stop(1);
    EXPECT_EQ(mixer->playingChannels(1), 0);
    ASSERT_EQ(mixer->plays().size(), 2u);
    EXPECT_EQ(mixer->plays()[0].clip, "BGM");
    EXPECT_TRUE(mixer->plays()[0].loop);
    EXPECT_FALSE(mixer->plays()[1].loop);
}

TEST_F(RenderSdlMixerAudio, SourcesAreIndependentAndAFullPoolDropsTheOldest) {
    mixer->play(1, music, 1.0f, false, true);
    mixer->play(2, music, 1.0f, false, false);
    mixer->play(2, music, 1.0f, false, false);
    mixer->play(3, music, 0.25f, false, false);  // the pool holds 2: source 2's first one-shot gives way
    EXPECT_EQ(mixer->playingChannels(1), 1);     // the music keeps its reserved channel
    EXPECT_EQ(mixer->playingChannels(2), 1);
    EXPECT_EQ(mixer->playingChannels(3), 1);
    mixer->setVolume(2, 0.0f, true);
    EXPECT_EQ(mixer->mixerVolume(1), 128);
    EXPECT_EQ(mixer->mixerVolume(3), 32);
    // Looping again replaces the music instead of stacking a second copy.
    mixer->play(1, music, 1.0f, false, true);
    EXPECT_EQ(mixer->playingChannels(1), 1);
}

TEST_F(RenderSdlMixerAudio, AClipWithNoFileIsRecordedButSilent) {
    AudioClip ghost;
    ghost.name = "NoSuchSound";
    mixer->play(4, ghost, 1.0f, false, false);
    EXPECT_EQ(mixer->playingChannels(4), 0);
    EXPECT_EQ(mixer->plays().size(), 1u);
}

TEST(RenderAudioFallback, NoAudioDeviceGivesTheNullDeviceWithOneInfoLine) {
    engine::LogCapture cap;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-audio-driver");
    auto device = SdlMixerAudioDevice::open(SdlMixerAudioDevice::assetsResolver(STRATA_ASSETS_DIR));
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<engine::NullAudioDevice*>(device.get()), nullptr);
    EXPECT_EQ(cap.count("[engine] no audio device"), 1);
    EXPECT_TRUE(cap.contains(engine::LogLevel::Info, "sound is off"));
}
