#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class ServiceScheduler;

// The phone's native side, reduced to what the game calls: static methods and int fields of named classes, and
// messages sent back to a scene object by object and method name. Messages are delivered in a later service
// pump, on the main thread. An unknown class or method logs a warning and answers 0.
class NativeBridge {
public:
    using Receiver = std::function<void(std::string_view method)>;

    explicit NativeBridge(ServiceScheduler* scheduler) : scheduler_(scheduler) {}

    void setReceiver(const std::string& object, Receiver receiver) { receivers_[object] = std::move(receiver); }
    void removeReceiver(const std::string& object) { receivers_.erase(object); }
    // Queues `method` for the object named `object` (dropped, with a warning, when nobody receives it then).
    void sendMessage(const std::string& object, const std::string& method);

    void setStaticMethod(const std::string& cls, const std::string& method, std::function<void()> body);
    void setStaticInt(const std::string& cls, const std::string& field, std::function<int()> value);
    void callStatic(const std::string& cls, const std::string& method);
    int getStaticInt(const std::string& cls, const std::string& field);
    // How often a static method was called.
    int calls(const std::string& cls, const std::string& method) const;

private:
    ServiceScheduler* scheduler_;
    std::map<std::string, Receiver> receivers_;
    std::map<std::pair<std::string, std::string>, std::function<void()>> methods_;
    std::map<std::pair<std::string, std::string>, std::function<int()>> ints_;
    std::map<std::pair<std::string, std::string>, int> calls_;
};

}  // namespace engine
