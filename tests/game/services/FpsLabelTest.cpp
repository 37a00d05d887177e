// The frame-rate label of the bundle's settings: shown only when switched on, refreshed twice a second.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/services/ZarnSDKBundleBehaviour.h"
#include "tests/game/core/TempAssets.h"
#include "tests/support/GameFixture.h"

namespace {

using game::ZarnGames::Bundles::Internal::ZarnSDKBundleBehaviour;

// Writes the settings file before the game starts, because both fixtures call this while
// initialising their base class, which then opens the directory. The directories are static so
// they outlive every fixture, and each value has its own, so switching the label off never
// overwrites the file that switches it on.
core_test::TempAssets& assetsWith(bool fps) {
    static core_test::TempAssets on, off;
    core_test::TempAssets& a = fps ? on : off;
    a.write("SDKBundle/Settings.json", std::string("{\"enableFPS\": ") + (fps ? "true" : "false") + "}\n");
    return a;
}

class FpsLabelOn : public testing_support::GameFixture {
protected:
    FpsLabelOn() : GameFixture(assetsWith(true).dir()) {}
};
class FpsLabelOff : public testing_support::GameFixture {
protected:
    FpsLabelOff() : GameFixture(assetsWith(false).dir()) {}
};

TEST_F(FpsLabelOn, TheLabelReadsTheFrameRateEveryHalfSecond) {
    scene().createObject("ZarnSDKBundle")->add<ZarnSDKBundleBehaviour>();
    engine::SceneObject* label = scene().find("FpsCanvas/FpsLabel");
    ASSERT_NE(label, nullptr);
    const auto* text = label->get<engine::ui::Text>();
    // Sixty frames make a second, so 20 frames stop at about 0.33 s, short of the first refresh,
    // and the next 20 reach about 0.67 s, just past it.
    frames(20);
    EXPECT_TRUE(text->text.empty()) << "nothing before the first half second";
    frames(20);
    EXPECT_EQ(text->text.rfind("FPS: ", 0), 0u) << text->text;
}

TEST_F(FpsLabelOff, NoLabelUnlessTheSettingsAskForIt) {
    scene().createObject("ZarnSDKBundle")->add<ZarnSDKBundleBehaviour>();
    // Runs as long as the other test needs to get its text, so a canvas created late would be
    // caught too.
    frames(40);
    EXPECT_EQ(scene().find("FpsCanvas"), nullptr);
}

}  // namespace
