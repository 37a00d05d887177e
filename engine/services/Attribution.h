#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct ServiceContext;

// The attribution service stand-in: events, ad revenue and purchases, recorded only.
class AttributionService {
public:
    explicit AttributionService(ServiceContext* context) : context_(context) {}

    // The keys are taken and never recorded or logged.
    void start(const std::string& apiKey, const std::string& secretKey, const std::string& appId);
    bool started() const { return started_; }

    void trackEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& args = {});
    void trackAdRevenue(const std::string& platform, const std::string& currency, double revenue,
                        const std::string& adUnitId, const std::string& networkName, const std::string& placement);
    // A store purchase: the product, its transaction, the price as decimal text and whether it was restored.
    void trackInAppPurchase(const std::string& productId, const std::string& transactionId, const std::string& currency,
                            const std::string& price, bool restored);

    const std::vector<ServiceEvent>& events() const { return events_; }

private:
    ServiceContext* context_;
    bool started_ = false;
    std::vector<ServiceEvent> events_;
};

}  // namespace engine
