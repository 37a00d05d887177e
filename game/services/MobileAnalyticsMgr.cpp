/*
 * Logs events to the mobile analytics service and adds up small ad revenues until they are worth
 * an event. Init restores the saved sum, subscribes to paid ads and asks for the service's
 * dependencies; the answer reaches OnDependencies on the main thread, which sets isInit and
 * replays the stored events. Until then TrackEvent keeps events in two lists.
 */
#include "game/services/MobileAnalyticsMgr.h"

#include "engine/Engine.h"
#include "game/core/LocalSave.h"
#include "game/services/ZarnLog.h"

namespace game::ZarnGames::Bundles::Internal {

namespace {
engine::MobileAnalyticsService& service() { return engine::Engine::current().services().mobileAnalytics(); }
constexpr const char* kTag = "MobileAnalyticsMgr";
using Parameter = engine::MobileAnalyticsService::Parameter;
}  // namespace

void MobileAnalyticsMgr::SetLastADRevenue(float value) {
    m_lastADRevenue = value;
    LocalSave::SetFloat(LAST_AD_REVENUE_KEY, value);
}

void MobileAnalyticsMgr::Init() {
    // Number and date text is en-US everywhere already: the text module never reads the process locale.
    m_lastADRevenue = LocalSave::GetFloat(LAST_AD_REVENUE_KEY, 0.0f);
    SubscribeAdRevenue([](const std::string& unit, const AdInfo& info) { Instance().OnPaidEvent(unit, info); });
    auto* engine = &engine::Engine::current();
    service().checkDependencies([engine](bool available, std::string result) {
        // May run on another thread: only the hand-over to the main thread happens here.
        engine->services().scheduler().postFromAnyThread([available, result] {
            // The posted task may run after the game context has gone, and Instance() must not be
            // used then.
            if (auto* ctx = GameContext::currentOrNull(); ctx)
                MobileAnalyticsMgr::Instance().OnDependencies(available, result);
        });
    });
}

void MobileAnalyticsMgr::OnDependencies(bool available, const std::string& result) {
    if (!available) {
        ZarnLog::LogE(kTag, "Could not resolve all dependencies: " + result);
        return;
    }
    ZarnLog::Log(kTag, "mobile analytics service started");
    // Must be set before the replay, or TrackEvent would put each stored event back into the
    // lists.
    isInit = true;
    TrackStoredEvent();
}

void MobileAnalyticsMgr::Log_Event(const std::string& eventName, const std::string& param, const std::string& obj) {
    if (!param.empty() && !obj.empty()) {
        EventDict dict{{param, obj}};
        TrackEvent(eventName, &dict);
    } else {
        TrackEvent(eventName, nullptr);
    }
}

void MobileAnalyticsMgr::Log_Event(const std::string& eventName, const std::vector<Parameter>& parameters) {
    if (parameters.empty()) {
        TrackEvent(eventName, nullptr);
        return;
    }
    // A non-empty list goes out at once, whatever isInit says; the stored lists hold text pairs
    // and could not keep typed values such as a double.
    service().logEvent(eventName, parameters);
}

void MobileAnalyticsMgr::TrackEvent(const std::string& eventName, const EventDict* dict) {
    if (!isInit) {
        if (dict)
            storedComplexEvent.emplace_back(eventName, *dict);
        else
            storedEvent.push_back(eventName);
        return;
    }
    if (!dict) {
        service().logEvent(eventName);
        return;
    }
    // Logs once per pair under the same name, so two pairs make two events and an empty dictionary
    // makes none.
    for (const auto& [key, value] : *dict) service().logEvent(eventName, key, value);
}

void MobileAnalyticsMgr::TrackStoredEvent() {
    // The lists are moved out first, so that an event stored during the replay cannot change the
    // list being walked. A moved-from vector has no promised content, hence the clear.
    auto plain = std::move(storedEvent);
    storedEvent.clear();
    for (const auto& name : plain) TrackEvent(name, nullptr);
    auto complex = std::move(storedComplexEvent);
    storedComplexEvent.clear();
    for (const auto& [name, dict] : complex) TrackEvent(name, &dict);
}

void MobileAnalyticsMgr::OnPaidEvent(const std::string& adUnitId, const AdInfo& info) {
    const std::vector<Parameter> params{{"ad_platform", std::string(kAdPlatformName)},
                                        {"ad_source", info.networkName},
                                        {"ad_unit_name", adUnitId},
                                        {"ad_format", info.adFormat},
                                        {"value", info.revenue},
                                        {"currency", std::string("USD")}};
    Log_Event("ad_impression", params);
    Log_Event("New_Ad_Impression_Revenue", params);
    // The sum is saved after each ad and so carries over to the next run. With 0.004 kept, an ad
    // of 0.003 just saves 0.007; a further 0.005 makes 0.012, which is sent in full and sets the
    // sum back to 0.
    const double total = info.revenue + static_cast<double>(m_lastADRevenue);
    // The threshold is the single-precision 0.01, compared in double precision.
    if (total >= static_cast<double>(0.01f)) {
        SetLastADRevenue(0.0f);
        Log_Event("New_Total_Ads_Revenue_001", std::vector<Parameter>{{"ad_platform", std::string(kAdPlatformName)},
                                                                      {"value", total},
                                                                      {"currency", std::string("USD")}});
    } else {
        SetLastADRevenue(static_cast<float>(total));
    }
}

}  // namespace game::ZarnGames::Bundles::Internal
