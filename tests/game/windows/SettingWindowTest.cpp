/*
 * Taps through the settings window and the language list it opens, and checks the controls, the
 * saved settings and the texts on screen. The tests go through real button taps, then compare
 * three places that have to agree: SettingsMgr, LocalSave and what the window draws. The language
 * test keeps both windows in play and makes sure that closing the list leaves the settings window
 * open.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LocalSave.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/windows/LanguageWindow.h"
#include "game/windows/SettingWindow.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

namespace {

using game::LanguageWindow;
using game::SettingsMgr;
using game::SettingWindow;
using game::WindowMgr;

class SettingWindowTest : public factory_windows_test::ShippedWindowFixture {
protected:
    // Runs 30 frames after opening, so callers get the window after its first half minute of
    // frames has been stepped rather than in the state of the opening call.
    SettingWindow* open() {
        WindowMgr::Instance().OpenWindow<SettingWindow>();
        frames(30);
        return SettingWindow::Instance();
    }
    // A missing image or sprite becomes "(none)", so a check fails with a readable name instead of
    // crashing on null.
    static std::string spriteOf(const engine::ui::Image* img) {
        return img && img->sprite ? img->sprite->name : std::string("(none)");
    }
    // The length is compared first because the unsigned subtraction would wrap round for a tail
    // longer than the string. Matching the tail alone lets a sprite name carry any prefix.
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(SettingWindowTest, BindsItsControlsAndHidesTheRestoreButton) {
    SettingWindow* win = open();
    ASSERT_NE(win, nullptr);
    // The casts to const void* let pointers of different types share one list.
    for (const void* control : {static_cast<const void*>(win->btnClose), static_cast<const void*>(win->btnSound),
                                static_cast<const void*>(win->imgSound), static_cast<const void*>(win->btnMusic),
                                static_cast<const void*>(win->imgMusic), static_cast<const void*>(win->btnVibrate),
                                static_cast<const void*>(win->imgVibrate), static_cast<const void*>(win->btnLanguage),
                                static_cast<const void*>(win->txtBtnLanguage), static_cast<const void*>(win->BGRT),
                                static_cast<const void*>(win->btnRestore)})
        EXPECT_NE(control, nullptr);
    // The restore button is bound like the others, but it must not be visible.
    EXPECT_FALSE(win->btnRestore->object()->treeActive());
    EXPECT_EQ(win->BGRT->size(), glm::vec2(SettingWindow::kWidth, SettingWindow::kHeight));
    EXPECT_EQ(win->txtBtnLanguage->text, "English");
}

TEST_F(SettingWindowTest, EachSwitchFlipsSavesAndRedrawsItsIcon) {
    SettingWindow* win = open();
    ASSERT_NE(win, nullptr);
    struct Case {
        const char* name;
        engine::ui::Button* button;
        engine::ui::Image* icon;
        // A pointer to the getter lets one loop read three different settings.
        bool (SettingsMgr::*state)() const;
        const char* key;
        const char* onSprite;
        const char* offSprite;
    };
    const std::vector<Case> cases = {
        {"sound", win->btnSound, win->imgSound, &SettingsMgr::OpenSound, "OpenSound", "UI_btn_sound_on",
         "UI_btn_sound_off"},
        {"music", win->btnMusic, win->imgMusic, &SettingsMgr::OpenMusic, "OpenMusic", "sound03", "sound03_off"},
        {"vibration", win->btnVibrate, win->imgVibrate, &SettingsMgr::OpenVibrate, "OpenVibrate", "virateOn",
         "virateOff"},
    };
    SettingsMgr& settings = SettingsMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each switch has to start on; the loop below turns it off and on again, so it also ends
        // on.
        ASSERT_TRUE((settings.*c.state)());
        EXPECT_TRUE(endsWith(spriteOf(c.icon), c.onSprite)) << spriteOf(c.icon);
        for (bool on : {false, true}) {
            tap(c.button);
            EXPECT_EQ((settings.*c.state)(), on);
            // The default is the opposite of the expected value, so a setting that was never saved
            // fails the check.
            EXPECT_EQ(game::LocalSave::GetBool(c.key, !on), on);
            EXPECT_TRUE(endsWith(spriteOf(c.icon), on ? c.onSprite : c.offSprite)) << spriteOf(c.icon);
            settle();
        }
    }
}

TEST_F(SettingWindowTest, TurningTheSoundOffIsSilentAndBackOnClicks) {
    SettingWindow* win = open();
    ASSERT_NE(win, nullptr);
    settle();
    int before = clicks();
    tap(win->btnSound);
    // The tap that turns the sound off adds no click, and the later one that turns it on adds
    // exactly one: the new setting already applies to the tap that made it.
    EXPECT_EQ(clicks(), before);
    settle();
    before = clicks();
    tap(win->btnSound);
    EXPECT_EQ(clicks() - before, 1);
}

TEST_F(SettingWindowTest, ChoosingALanguageClosesTheListAndRelabelsAtOnce) {
    SettingWindow* win = open();
    ASSERT_NE(win, nullptr);
    tap(win->btnLanguage);
    settle();  // the list's opening animation moves its buttons
    ASSERT_TRUE(isOpen("LanguageWindow"));
    LanguageWindow* list = LanguageWindow::Instance();
    ASSERT_NE(list, nullptr);
    // The prefab stays hidden; the entries the player sees are those in btnViewList.
    EXPECT_FALSE(list->viewPrefab->selfActive());

    const auto& languages = SettingsMgr::Instance().languageDic();
    // The loop indexes both lists with the same i, so unequal sizes have to stop the test here.
    ASSERT_EQ(list->btnViewList.size(), languages.size());
    for (size_t i = 0; i < languages.size(); ++i) {
        // Entries follow the order of languageDic, where first is the language number and second
        // the name shown.
        EXPECT_EQ(list->btnViewList[i]->lang, languages[i].first);
        EXPECT_EQ(list->btnViewList[i]->txtDesc->text, languages[i].second);
        EXPECT_TRUE(list->btnViewList[i]->go->treeActive());
    }
    struct Name {
        int lang;
        const char* ownName;
    };
    // Each language under its own name for itself.
    for (const Name& n : std::vector<Name>{{23, "한국어"}, {37, "Türkçe"}, {15, "Deutsch"}, {40, "简体中文"}})
        EXPECT_EQ(SettingsMgr::Instance().GetLanguageDesc(n.lang), n.ownName);

    const struct {
        int lang;
        const char* label;
        const char* title;
    } choices[] = {{15, "Deutsch", "Einstellungen"}, {40, "简体中文", "设置"}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.label);
        // The list is still open for the first choice. Choosing closed it, so the second choice
        // has to open it again.
        if (!isOpen("LanguageWindow")) {
            settle();
            tap(win->btnLanguage);
            settle();
        }
        // If no entry has the language, nothing is tapped and the list stays open, which the next
        // check reports.
        for (const auto& view : list->btnViewList)
            if (view->lang == choice.lang) tap(view->button);
        EXPECT_FALSE(isOpen("LanguageWindow"));
        EXPECT_TRUE(isOpen("SettingWindow"));
        EXPECT_EQ(SettingsMgr::CurLang(), choice.lang);
        EXPECT_EQ(game::LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, 0), choice.lang);
        EXPECT_EQ(win->txtBtnLanguage->text, choice.label);
        // The title is read from the settings window that stayed open throughout, which shows that
        // its texts change without reopening it.
        auto* title = game::Util::GetChildControl<engine::ui::Text>(win->object(), "Root/BG/txtTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, choice.title);
    }
    // The list's own close button closes only the list.
    settle();
    tap(win->btnLanguage);
    settle();
    // The pointer taken at the first opening is used again here, so the list has to outlive being
    // closed.
    tap(list->btnClose);
    EXPECT_FALSE(isOpen("LanguageWindow"));
    EXPECT_TRUE(isOpen("SettingWindow"));
    settle();
    tap(win->btnClose);
    EXPECT_FALSE(isOpen("SettingWindow"));
}

}  // namespace
