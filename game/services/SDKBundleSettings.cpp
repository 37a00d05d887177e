/*
 * Turns the packaged JSON text into an immutable settings object. Load() fetches the text and
 * hands it to Parse(), which starts from the struct's defaults and lets read() overwrite one field
 * at a time, so a bad field costs only itself while text that is not an object gives null.
 */
#include "game/services/SDKBundleSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace game::ZarnGames::Bundles::Internal {

namespace {

template <class T>
void read(const nlohmann::json& j, const char* name, T& into) {
    // A key that is absent or explicitly null leaves the target untouched. The conversion throws
    // before the assignment takes place, so a wrong kind does the same: for
    // interstitialIntervalTime, 20 gives 20.0f, but the string "20" logs a warning and leaves
    // 15.0f.
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    try {
        into = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        // The field's name only: its value may be a key.
        engine::logWarning(std::string("SDKBundle settings: field ") + name + " has the wrong kind");
    }
}

}  // namespace

std::shared_ptr<const SDKBundleSettings> SDKBundleSettings::Parse(std::string_view text) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next line checks.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    auto s = std::make_shared<SDKBundleSettings>();
// The macro uses the member's name as the JSON key too, so renaming a member also changes the key
// it is read from. A new field needs its own line here, or it stays at its default.
#define STRATA_SETTING(field) read(j, #field, s->field)
    STRATA_SETTING(enableFPS);
    STRATA_SETTING(analyticsAndroidGameKey);
    STRATA_SETTING(analyticsAndroidSecretKey);
    STRATA_SETTING(analyticsIosGameKey);
    STRATA_SETTING(analyticsIosSecretKey);
    STRATA_SETTING(appEventsAppId);
    STRATA_SETTING(enableAdMediation);
    STRATA_SETTING(interstitialIntervalTime);
    STRATA_SETTING(adMediationSDKKey);
    STRATA_SETTING(enableAdReview);
    STRATA_SETTING(enableDevMode);
    STRATA_SETTING(enableBanner);
    STRATA_SETTING(androidAdNetworkAppID);
    STRATA_SETTING(androidRewardAdUnitID);
    STRATA_SETTING(androidInterstitialAdUnitID);
    STRATA_SETTING(androidBannerAdUnitID);
    STRATA_SETTING(iOSAdNetworkAppID);
    STRATA_SETTING(iOSRewardAdUnitID);
    STRATA_SETTING(iOSInterstitialAdUnitID);
    STRATA_SETTING(iOSBannerAdUnitID);
    STRATA_SETTING(enableAttribution);
    STRATA_SETTING(attributionAPIkey);
    STRATA_SETTING(attributionSecretkey);
    STRATA_SETTING(EditorIdfa);
#undef STRATA_SETTING
    return s;
}

std::shared_ptr<const SDKBundleSettings> SDKBundleSettings::Load() {
    auto asset = engine::Engine::current().assets().loadText(SETTING_RESOURCES_PATH);
    if (!asset) return nullptr;
    return Parse(asset->text);
}

}  // namespace game::ZarnGames::Bundles::Internal
