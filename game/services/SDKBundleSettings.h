#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace game::ZarnGames::Bundles::Internal {

// The bundle's settings, loaded from the packaged resource "SDKBundle/Settings" (JSON with these field names).
// The committed file holds empty keys: the local services need none. Values are never logged.
struct SDKBundleSettings {
    static constexpr const char* SETTING_RESOURCES_PATH = "SDKBundle/Settings";

    bool enableFPS = false;
    std::string analyticsAndroidGameKey, analyticsAndroidSecretKey;
    std::string analyticsIosGameKey, analyticsIosSecretKey;
    std::string appEventsAppId;
    bool enableAdMediation = false;
    float interstitialIntervalTime = 15.0f;
    std::string adMediationSDKKey;
    bool enableAdReview = true;
    bool enableDevMode = false;
    bool enableBanner = false;
    std::string androidAdNetworkAppID;
    std::string androidRewardAdUnitID, androidInterstitialAdUnitID, androidBannerAdUnitID;
    std::string iOSAdNetworkAppID, iOSRewardAdUnitID, iOSInterstitialAdUnitID, iOSBannerAdUnitID;
    bool enableAttribution = false;
    std::string attributionAPIkey, attributionSecretkey;
    std::string EditorIdfa;

    // Fields missing from `json` keep their defaults; a field of the wrong kind is logged by name and keeps its
    // default. Null when the text is not a JSON object.
    static std::shared_ptr<const SDKBundleSettings> Parse(std::string_view json);
    // From the packaged resource; null when it is missing or unreadable.
    static std::shared_ptr<const SDKBundleSettings> Load();
};

}  // namespace game::ZarnGames::Bundles::Internal
