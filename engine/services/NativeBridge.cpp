/*
 * Keeps closures in tables keyed by name, so a native call or field read is answered by whatever
 * was registered under that name, and registering again replaces it. Calls and field reads run
 * their closure at once, while messages go through the scheduler first.
 */
#include "engine/services/NativeBridge.h"

#include "engine/log/Log.h"
#include "engine/services/ServiceScheduler.h"

namespace engine {

void NativeBridge::sendMessage(const std::string& object, const std::string& method) {
    // The names are copied because the task outlives this call. The receiver is looked up inside
    // it, so one registered or removed before the pump still counts.
    scheduler_->post([this, object, method] {
        auto it = receivers_.find(object);
        if (it == receivers_.end() || !it->second) {
            logWarning("[engine] native message " + method + " for " + object + ": no such object");
            return;
        }
        it->second(method);
    });
}

void NativeBridge::setStaticMethod(const std::string& cls, const std::string& method, std::function<void()> body) {
    methods_[{cls, method}] = std::move(body);
}

void NativeBridge::setStaticInt(const std::string& cls, const std::string& field, std::function<int()> value) {
    ints_[{cls, field}] = std::move(value);
}

void NativeBridge::callStatic(const std::string& cls, const std::string& method) {
    // Counted before the lookup, so calls to unknown methods show up in calls() too.
    ++calls_[{cls, method}];
    auto it = methods_.find({cls, method});
    if (it == methods_.end()) {
        logWarning("[engine] native call " + cls + "." + method + ": unknown");
        return;
    }
    if (it->second) it->second();
}

int NativeBridge::getStaticInt(const std::string& cls, const std::string& field) {
    auto it = ints_.find({cls, field});
    if (it == ints_.end() || !it->second) {
        logWarning("[engine] native field " + cls + "." + field + ": unknown");
        return 0;
    }
    return it->second();
}

int NativeBridge::calls(const std::string& cls, const std::string& method) const {
    auto it = calls_.find({cls, method});
    return it == calls_.end() ? 0 : it->second;
}

}  // namespace engine
