/*
 * Decides whether the machine is online by reading route tables as text and looking for a usable
 * default route. state() tries IPv4 first and turns to IPv6 when that gives nothing; a table that
 * can't be opened counts as having no route.
 */
#include "engine/services/Reachability.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

constexpr unsigned long kRouteUp = 0x1;

}  // namespace

bool Reachability::hasDefaultRouteV4(std::string_view table) {
    // "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", numbers in hex; the first line is the header.
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        auto w = words(line);
        if (w.size() < 8 || w[0] == "lo") continue;
        unsigned long flags = 0;
        // stoul throws on text that is not a number, and one bad line must not hide a good one
        // after it.
        try {
            flags = std::stoul(w[3], nullptr, 16);
        } catch (...) {
            continue;
        }
        if (w[1] == "00000000" && w[7] == "00000000" && (flags & kRouteUp)) return true;
    }
    return false;
}

bool Reachability::hasDefaultRouteV6(std::string_view table) {
    // "dest destPrefixLen src srcPrefixLen nextHop metric refCnt use flags iface", no header.
    std::istringstream in{std::string(table)};
    std::string line;
    while (std::getline(in, line)) {
        auto w = words(line);
        if (w.size() < 10 || w[9] == "lo") continue;
        unsigned long flags = 0;
        try {
            flags = std::stoul(w[8], nullptr, 16);
        } catch (...) {
            continue;
        }
        // Prefix length 00 tells ::/0 from longer prefixes with an all-zero address, such as ::/1.
        if (w[0] == std::string(32, '0') && w[1] == "00" && (flags & kRouteUp)) return true;
    }
    return false;
}

Reachability::State Reachability::state() const {
    if (forcedOffline) return State::NotReachable;
    std::string table;
    if (readFile(ipv4RouteFile, table) && hasDefaultRouteV4(table)) return State::ViaLocalNetwork;
    if (readFile(ipv6RouteFile, table) && hasDefaultRouteV6(table)) return State::ViaLocalNetwork;
    return State::NotReachable;
}

}  // namespace engine
