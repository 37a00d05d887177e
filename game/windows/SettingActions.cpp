// Player actions of the settings, language and spin windows, for scenario scripts. Each one presses the
// buttons a player would: the HUD's button that opens the window, the switch or choice, then the close button.
#include <string>
#include <vector>

#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "game/core/ActionHelpers.h"
#include "game/core/PlayerActions.h"
#include "game/core/SettingsMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/windows/LanguageWindow.h"
#include "game/windows/SettingWindow.h"
#include "game/windows/SpinWindow.h"

namespace game {

namespace {

using Args = std::vector<std::string>;
using actions::press;

// Accepts exactly one argument, "on" or "off", and writes `out` only then. The returned text is
// the error; an empty string means success, as in the other actions here.
std::string withSwitch(const Args& args, bool& out) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "expected on or off";
    out = args[0] == "on";
    return {};
}

// Opens the settings window from the currency bar's settings button.
SettingWindow* openSettings(std::string& error) {
    // The window may exist while closed, so hasOpen decides whether the button has to be pressed.
    // An already open window is returned as it is. A missing currency bar gives press a null
    // button, which ends in the same error as a button that is not shown.
    TopDataWindow* top = TopDataWindow::Instance();
    SettingWindow* win = SettingWindow::Instance();
    if (!win) {
        error = "the settings window cannot be made";
        return nullptr;
    }
    if (!win->hasOpen && !press(top ? top->btnSetting.get() : nullptr)) {
        error = "the settings button is not shown";
        return nullptr;
    }
    return win;
}

// Closes through the window's own button, so the script takes the player's path, click sound
// included. The result is empty on success, which lets callers return it directly as their own.
std::string closeSettings(SettingWindow* win) {
    return press(win->btnClose) ? std::string() : "the settings window shows no close button";
}

// Sets one switch of the settings window to `on` by pressing it when it differs.
std::string setSwitch(const Args& a, engine::ui::Button* SettingWindow::*button, bool (SettingsMgr::*state)() const) {
    // The argument is checked before the window is opened, so a misspelt switch leaves the screen
    // as it was.
    bool on = false;
    std::string err = withSwitch(a, on);
    if (!err.empty()) return err;
    SettingWindow* win = openSettings(err);
    if (!win) return err;
    // The button flips the setting rather than setting it, so it is pressed only when the state
    // differs. With sound already on, "sound on" just opens and closes the window; with sound off
    // it presses once.
    if ((SettingsMgr::Instance().*state)() != on && !press(win->*button)) return "the switch is not shown";
    return closeSettings(win);
}

// Takes the language by its number, the `lang` value of a button in the language list. Both the
// argument count and the number are checked before a window opens.
std::string language(const Args& a) {
    if (a.size() != 1) return "expected one language number";
    auto number = engine::text::parseInt(a[0]);
    if (!number) return "not a number: " + a[0];
    std::string err;
    SettingWindow* win = openSettings(err);
    if (!win) return err;
    // Pressing this button runs SettingWindow::OnLanguageClick, which opens the language list that
    // is searched next.
    if (!press(win->btnLanguage)) return "the settings window shows no language button";
    LanguageWindow* list = LanguageWindow::Instance();
    if (!list) return "the language window cannot be made";
    for (const auto& view : list->btnViewList) {
        if (view->lang != *number) continue;
        if (!press(view->button)) return "the language button is not shown";
        return closeSettings(win);
    }
    // No button carries the number, so both windows are closed again before the error is returned.
    // The results of these two presses are dropped, because the unknown language is the error to
    // report.
    press(list->btnClose);
    closeSettings(win);
    return "the language list has no language " + a[0];
}

// Opens the spin window from the top panel if needed and presses the spin button. It returns
// without waiting for the turn and leaves the window open, so a script has to allow time for the
// wheel before it looks at the prize.
std::string spin(const Args& a) {
    if (!a.empty()) return "expected no arguments";
    MainWindow* main = MainWindow::Instance();
    TopPanelProxy* top = main ? main->topPanelProxy.get() : nullptr;
    SpinWindow* win = SpinWindow::Instance();
    if (!win) return "the spin window cannot be made";
    if (!win->hasOpen && !press(top ? top->btnSpin : nullptr)) return "the spin button is not shown";
    // SpinWindow::OnSpinClick silently ignores a press during a turn; testing here first gives the
    // script an error instead.
    if (win->IsSpinning()) return "the wheel is turning";
    if (!press(win->btnSpin)) return "the spin window shows no spin button";
    return {};
}

// The initialiser runs during static initialisation and registers the actions as a side effect;
// the bool exists just to hold its result. The three switches share setSwitch and differ in two
// member pointers, the button to press and the getter to compare, which must belong to the same
// setting.
[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("sound", "on|off", [](const Args& a) {
        return setSwitch(a, &SettingWindow::btnSound, &SettingsMgr::OpenSound);
    });
    PlayerActions::Register("music", "on|off", [](const Args& a) {
        return setSwitch(a, &SettingWindow::btnMusic, &SettingsMgr::OpenMusic);
    });
    PlayerActions::Register("vibrate", "on|off", [](const Args& a) {
        return setSwitch(a, &SettingWindow::btnVibrate, &SettingsMgr::OpenVibrate);
    });
    PlayerActions::Register("language", "NUMBER", language);
    PlayerActions::Register("spin", "", spin);
    return true;
}();

}  // namespace

}  // namespace game
