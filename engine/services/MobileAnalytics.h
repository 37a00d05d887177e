#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct ServiceContext;

// The mobile analytics service stand-in: named events with parameters, recorded only. Its dependency check
// answers asynchronously; with `onWorkerThread` the answer comes from another thread, as the real service's
// may, and the caller must hand its follow-up to the main thread itself.
class MobileAnalyticsService {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, double> value;
    };
    // The service's standard purchase event and its parameter names.
    static constexpr const char* kEventPurchase = "purchase";
    static constexpr const char* kParamTransactionId = "transaction_id";
    static constexpr const char* kParamAffiliation = "affiliation";
    static constexpr const char* kParamCurrency = "currency";
    static constexpr const char* kParamValue = "value";
    static constexpr const char* kParamTax = "tax";
    static constexpr const char* kParamShipping = "shipping";
    static constexpr const char* kParamCoupon = "coupon";

    explicit MobileAnalyticsService(ServiceContext* context) : context_(context) {}

    // Knobs of the dependency check.
    bool dependencyAvailable = true;
    int latencyFrames = 1;
    bool onWorkerThread = false;

    // `done(available, resultName)`, later: on the main thread in a later pump, or on a worker thread.
    void checkDependencies(std::function<void(bool available, std::string result)> done);

    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const std::string& param, const std::string& value);
    void logEvent(const std::string& name, const std::vector<Parameter>& parameters);

    const std::vector<ServiceEvent>& events() const { return events_; }

private:
    ServiceContext* context_;
    std::vector<ServiceEvent> events_;
};

}  // namespace engine
