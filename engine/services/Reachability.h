#pragma once

#include <string>
#include <string_view>

namespace engine {

// Network reachability as the phone reports it, read from the machine's own network state: a default route on
// an interface other than loopback counts as the local network. Nothing is sent to find out.
class Reachability {
public:
    enum class State { NotReachable, ViaCarrierData, ViaLocalNetwork };

    // `--offline` or a test: the network counts as gone whatever the machine says.
    bool forcedOffline = false;
    // The route tables read (tests point them at files of their own).
    std::string ipv4RouteFile = "/proc/net/route";
    std::string ipv6RouteFile = "/proc/net/ipv6_route";

    State state() const;
    bool online() const { return state() != State::NotReachable; }

    // Whether a route table's text (the kernel's format) holds an up default route off loopback.
    static bool hasDefaultRouteV4(std::string_view table);
    static bool hasDefaultRouteV6(std::string_view table);
};

}  // namespace engine
