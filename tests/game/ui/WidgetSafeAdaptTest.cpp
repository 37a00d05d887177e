/*
 * Tests the component that moves or scales a panel to suit the screen's shape and the system's API
 * level. Two static helpers, the device class and the version parser, are checked directly. The
 * other tests set the fake device first and then create a panel, because the adapter does its work
 * once, when its object becomes active. The outcome is read from the panel's anchored position and
 * scale, or from the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeAdapt.h"
#include "tests/support/GameFixture.h"

namespace {

using game::SafeAdapt;
using Device = game::SafeAdaptDevice;

class WidgetSafeAdapt : public testing_support::GameFixture {
protected:
    void screen(int w, int h, int api) {
        eng->device().screenWidth = w;
        eng->device().screenHeight = h;
        eng->device().apiLevel = api;
    }
    // A panel at (0, 100) whose adapter, set up by `setup` before its creation hook runs, adapts it.
    template <class F>
    engine::SceneObject* panel(F setup) {
        auto* go = scene().createObject("panel");
        // Inactive while the adapter is added, so its creation hook waits until the flags are set;
        // activating the object then runs it.
        go->setActive(false);
        auto* rt = go->add<engine::ui::RectTransform>();
        rt->anchoredPosition = {0.0f, 100.0f};
        setup(*go->add<SafeAdapt>());
        go->setActive(true);
        return go;
    }
    static glm::vec2 pos(engine::SceneObject* go) { return go->get<engine::ui::RectTransform>()->anchoredPosition; }
};

TEST_F(WidgetSafeAdapt, DeviceClassByAspectRatio) {
    struct Case {
        float w, h;
        Device want;
    };
    // The ratio of height to width decides: 2.0 and 2.22 are PhoneX, 1.78 is Phone, and 1.6 and
    // below, landscape included, is Ipad. A zero height gives Phone.
    for (const Case& c : {Case{1080, 2400, Device::PhoneX}, Case{1080, 1920, Device::Phone},
                          Case{1536, 2048, Device::Ipad}, Case{1000, 2000, Device::PhoneX},
                          Case{1000, 1600, Device::Ipad}, Case{1920, 1080, Device::Ipad}, Case{100, 0, Device::Phone}})
        EXPECT_EQ(SafeAdapt::DeviceOf(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST_F(WidgetSafeAdapt, ApiLevelParseNeverThrows) {
    struct Case {
        const char* text;
        int want;
        bool ok;
    };
    // The number must follow API- directly. A missing, non-numeric or overflowing one returns the
    // fallback, 30 here, and clears ok.
    for (const Case& c :
         {Case{"Android OS 10 / API-29 (QKQ1.190910.002)", 29, true},
          Case{"Android OS 8.1.0 / API-27 (OPM1)", 27, true}, Case{"API-33", 33, true},
          Case{"Linux 6.1-amd64", 30, false}, Case{"", 30, false}, Case{"API-", 30, false}, Case{"API-x9", 30, false},
          Case{"Android-API-", 30, false}, Case{"API-99999999999999", 30, false}, Case{"a-b-API-28", 28, true}}) {
        // Starts as the opposite of the expected value, so a parser that never sets it fails the
        // test.
        bool ok = !c.ok;
        EXPECT_EQ(SafeAdapt::ParseSdkVersion(c.text, 30, &ok), c.want) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST_F(WidgetSafeAdapt, ApiLevelComesFromTheDescriptionElseTheDeviceAndIsCached) {
    screen(1080, 1920, 30);
    eng->device().osDescription = "Linux 6.1-amd64";
    auto* a = panel([](SafeAdapt&) {})->get<SafeAdapt>();
    EXPECT_EQ(a->AndroidSDKVersion(), 30);
    // Changed after the first read, so a second read of the device would give 26.
    eng->device().apiLevel = 26;
    EXPECT_EQ(a->AndroidSDKVersion(), 30);  // read once

    eng->device().osDescription = "Android OS 9 / API-28 (PKQ1)";
    auto* b = panel([](SafeAdapt&) {})->get<SafeAdapt>();
    // The description wins over the device's 26, and the new adapter reads for itself: the cached
    // level belongs to one adapter.
    EXPECT_EQ(b->AndroidSDKVersion(), 28);
}

TEST_F(WidgetSafeAdapt, ADescriptionWithoutAnApiLevelIsReportedOncePerRun) {
    screen(1080, 1920, 30);
    eng->device().osDescription = "Linux 6.1-amd64";
    logs.clear();
    // Three separate adapters, so the report is limited across all of them and not just within
    // each.
    for (int i = 0; i < 3; ++i) panel([](SafeAdapt&) {})->get<SafeAdapt>()->AndroidSDKVersion();
    EXPECT_EQ(logs.count("no API level in"), 1);

    // A new run (a restart builds a new game context) reports it again.
    ctx.reset();
    ctx = std::make_unique<game::GameContext>();
    panel([](SafeAdapt&) {})->get<SafeAdapt>()->AndroidSDKVersion();
    EXPECT_EQ(logs.count("no API level in"), 2);
}

TEST_F(WidgetSafeAdapt, PhoneXAdapterShiftsOnlyTallScreensOfOldSystems) {
    struct Case {
        int w, h, api;
        bool onlyScale;
        float wantY;
    };
    // A shift moves the panel down by 88, from 100 to 12. It needs a tall screen, an API level
    // below 28 and isOnlyScale off; each later case breaks one of these.
    for (const Case& c :
         {Case{1080, 2400, 27, false, 12.0f}, Case{1080, 2400, 28, false, 100.0f}, Case{1080, 2400, 33, false, 100.0f},
          Case{1080, 1920, 27, false, 100.0f}, Case{1080, 2400, 27, true, 100.0f}}) {
        SCOPED_TRACE(std::to_string(c.h) + " api " + std::to_string(c.api));
        screen(c.w, c.h, c.api);
        auto* go = panel([&](SafeAdapt& a) { a.isOnlyScale = c.onlyScale; });
        EXPECT_FLOAT_EQ(pos(go).y, c.wantY);
        EXPECT_EQ(go->transform().localScale(), glm::vec3(1.0f));
    }
}

TEST_F(WidgetSafeAdapt, PhoneXAdapterWithoutARectOnlyLogs) {
    screen(1080, 2400, 27);
    logs.clear();
    auto* go = scene().createObject("bare");
    // Same order as in the panel helper, but with no RectTransform, so the hook finds nothing to
    // move.
    go->setActive(false);
    go->add<SafeAdapt>();
    go->setActive(true);
    EXPECT_TRUE(logs.contains("RectTransfrom is null!"));
}

TEST_F(WidgetSafeAdapt, IpadAdapterFlags) {
    struct Case {
        int w, h;
        bool ipadMove, onlyScale;
        float wantScale, wantY;
    };
    // Either flag scales the panel to 0.75, but only isIpadMove also shifts it by 88. With neither
    // flag, or on a tall phone, nothing changes.
    for (const Case& c : {Case{1536, 2048, false, false, 1.0f, 100.0f}, Case{1536, 2048, false, true, 0.75f, 100.0f},
                          Case{1536, 2048, true, false, 0.75f, 12.0f}, Case{1536, 2048, true, true, 0.75f, 12.0f},
                          Case{1080, 2400, true, true, 1.0f, 100.0f}}) {
        SCOPED_TRACE(std::to_string(c.ipadMove) + std::to_string(c.onlyScale) + " " + std::to_string(c.h));
        screen(c.w, c.h, 27);
        auto* go = panel([&](SafeAdapt& a) {
            a.AdaptDevice = Device::Ipad;
            a.isIpadMove = c.ipadMove;
            a.isOnlyScale = c.onlyScale;
        });
        EXPECT_EQ(go->transform().localScale(), glm::vec3(c.wantScale));
        EXPECT_FLOAT_EQ(pos(go).y, c.wantY);
    }
}

}  // namespace
