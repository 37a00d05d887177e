/*
 * Passes events, ad revenue and purchases straight to the attribution service; nothing is stored
 * here for later. Init creates the service's scene object, subscribes to ad revenue and then
 * starts the service, so paid ads reach OnPaidEvent without a call from the game.
 */
#include "game/services/AttributionMgr.h"

#include "engine/Engine.h"
#include "game/services/SDKBundle.h"

namespace game::ZarnGames::Bundles::Internal {

namespace {
engine::AttributionService& service() { return engine::Engine::current().services().attribution(); }
}  // namespace

void AttributionMgr::Init() {
    // The service's own object reads its keys from the settings as it is created.
    engine::Engine::current().scene().createObject("AttributionService");
    SubscribeAdRevenue([](const std::string& unit, const AdInfo& info) { Instance().OnPaidEvent(unit, info); });
    service().start(SDKBundle::GetAttributionAPIKey(), SDKBundle::GetAttributionSecretkey(),
                    SDKBundle::GetAppEventsID());
}

void AttributionMgr::LogEvent(const std::string& eventName) { service().trackEvent(eventName); }

void AttributionMgr::LogEvent(const std::string& eventName, const EventDict& args) {
    // The whole dictionary goes out in one call, unlike MobileAnalyticsMgr::TrackEvent, which logs
    // once per pair.
    service().trackEvent(eventName, args);
}

void AttributionMgr::OnPaidEvent(const std::string& adUnitId, const AdInfo& info) {
    // The currency is fixed and nothing is converted, so info.revenue must already be in US
    // dollars.
    service().trackAdRevenue(kAdPlatformName, "USD", info.revenue, adUnitId, info.networkName, info.placement);
}

void AttributionMgr::InAppPurchase(const engine::StoreProduct& product) {
    service().trackInAppPurchase(product.id, product.transactionId, product.isoCurrencyCode, product.localizedPrice,
                                 false);
}

}  // namespace game::ZarnGames::Bundles::Internal
