/*
 * Shapes events, ad revenue and purchases into ServiceEvents and hands them to the context under
 * the name "attribution". The tracking calls use the context without a null check, so one must be
 * given at construction. They don't depend on `start` having run.
 */
#include "engine/services/Attribution.h"

#include "engine/services/ServiceContext.h"

namespace engine {

void AttributionService::start(const std::string&, const std::string&, const std::string&) { started_ = true; }

void AttributionService::trackEvent(const std::string& name,
                                    const std::vector<std::pair<std::string, std::string>>& args) {
    context_->record(events_, "attribution", {"event", name, 0.0, false, args});
}

void AttributionService::trackAdRevenue(const std::string& platform, const std::string& currency, double revenue,
                                        const std::string& adUnitId, const std::string& networkName,
                                        const std::string& placement) {
    // The revenue is the event's number and the ad unit its id; the rest travels as text.
    context_->record(
        events_, "attribution",
        {"ad_revenue",
         adUnitId,
         revenue,
         true,
         {{"platform", platform}, {"currency", currency}, {"network", networkName}, {"placement", placement}}});
}

void AttributionService::trackInAppPurchase(const std::string& productId, const std::string& transactionId,
                                            const std::string& currency, const std::string& price, bool restored) {
    // The price stays text among the parameters, so the event is marked as having no number.
    context_->record(events_, "attribution",
                     {"purchase",
                      productId,
                      0.0,
                      false,
                      {{"transaction", transactionId},
                       {"currency", currency},
                       {"price", price},
                       {"restored", restored ? "true" : "false"}}});
}

}  // namespace engine
