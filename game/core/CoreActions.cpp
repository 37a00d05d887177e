// Player actions of the application core, for scenario scripts. None of them has a button to press yet: the
// coin and diamond aids are test aids through the wallet's own operations, and the settings window (whose
// switches the language, sound, music and vibrate actions stand for) is not built, so they call the settings
// functions its switches are to call.
#include "engine/text/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/SettingsMgr.h"

namespace game {

namespace {

std::string withNumber(const std::vector<std::string>& args, double& out) {
    if (args.size() != 1) return "expected one number";
    auto v = engine::text::parseDouble(args[0]);
    if (!v) return "not a number: " + args[0];
    out = *v;
    return {};
}

std::string withSwitch(const std::vector<std::string>& args, bool& out) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "expected on or off";
    out = args[0] == "on";
    return {};
}

[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("add-coin", "AMOUNT", [](const std::vector<std::string>& a) {
        double v = 0;
        auto err = withNumber(a, v);
        if (err.empty()) CurrencyMgr::Instance().AddCoin(v);
        return err;
    });
    PlayerActions::Register("add-diamond", "AMOUNT", [](const std::vector<std::string>& a) {
        double v = 0;
        auto err = withNumber(a, v);
        if (err.empty()) CurrencyMgr::Instance().AddDiamond(v);
        return err;
    });
    PlayerActions::Register("language", "NUMBER", [](const std::vector<std::string>& a) {
        double v = 0;
        auto err = withNumber(a, v);
        if (err.empty()) SettingsMgr::SetCurLang(static_cast<int>(v));
        return err;
    });
    PlayerActions::Register("sound", "on|off", [](const std::vector<std::string>& a) {
        bool on = false;
        auto err = withSwitch(a, on);
        if (err.empty()) SettingsMgr::Instance().SetOpenSound(on);
        return err;
    });
    PlayerActions::Register("music", "on|off", [](const std::vector<std::string>& a) {
        bool on = false;
        auto err = withSwitch(a, on);
        if (err.empty()) SettingsMgr::Instance().SetOpenMusic(on);
        return err;
    });
    PlayerActions::Register("vibrate", "on|off", [](const std::vector<std::string>& a) {
        bool on = false;
        auto err = withSwitch(a, on);
        if (err.empty()) SettingsMgr::Instance().SetOpenVibrate(on);
        return err;
    });
    return true;
}();

}  // namespace

}  // namespace game
