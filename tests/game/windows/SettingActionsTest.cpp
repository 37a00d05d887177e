/*
 * Runs the text commands for sound, music, vibration and language through PlayerActions and checks
 * the returned error, the saved value and that no settings window stays open. The cases share one
 * app and its save, so each starts from the settings the earlier ones left.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/LocalSave.h"
#include "game/core/PlayerActions.h"
#include "game/core/SettingsMgr.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

namespace {

using game::PlayerActions;
using game::SettingsMgr;

using SettingActionsTest = factory_windows_test::ShippedWindowFixture;

TEST_F(SettingActionsTest, ActionsPressTheSettingsWindowsButtonsAndLeaveItClosed) {
    struct Case {
        const char* action;
        std::vector<std::string> args;
        std::string error;  // empty: done
        // Null skips the check of the save, as for arguments that are refused before they name a
        // setting value.
        const char* key;    // the saved setting it changes, if any
        int saved;
    };
    const std::vector<Case> cases = {
        {"sound", {"off"}, "", "OpenSound", 0},
        {"sound", {"off"}, "", "OpenSound", 0},  // already off: nothing is pressed
        {"music", {"off"}, "", "OpenMusic", 0},
        {"vibrate", {"off"}, "", "OpenVibrate", 0},
        {"sound", {"on"}, "", "OpenSound", 1},
        {"sound", {"maybe"}, "expected on or off", nullptr, 0},
        {"language", {"15"}, "", SettingsMgr::CUR_LANGUAGE_KEY, 15},
        {"language", {"99"}, "the language list has no language 99", SettingsMgr::CUR_LANGUAGE_KEY, 15},
        {"language", {"ten"}, "not a number: ten", nullptr, 0},
    };
    // The order matters: the refused language 99 must leave the 15 saved by the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + (c.args.empty() ? "" : c.args[0]));
        EXPECT_EQ(PlayerActions::Call(c.action, c.args), c.error);
        if (c.key) {
            // The default of -1 keeps a key that was never written from passing as a saved 0.
            EXPECT_EQ(game::LocalSave::GetInt(c.key, -1), c.saved);
        }
        EXPECT_FALSE(isOpen("SettingWindow"));
        EXPECT_FALSE(isOpen("LanguageWindow"));
        settle();
    }
    // No later case turned the music back on, and the last language accepted was 15.
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    EXPECT_EQ(SettingsMgr::CurLang(), 15);
}

}  // namespace
