/*
 * Tests the service layer around the game: the JSON event log and its rotation, detection of a
 * network route, delivery of callbacks, and notifications. Files go into a TempDir, time comes
 * from a FakeWallClock, and route tables are given as text, so nothing depends on the machine's
 * network or date. Service callbacks are queued and run only when a test calls pump(), which is
 * why the checks come in pairs, before and after it.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "engine/services/EventLog.h"
#include "engine/services/Reachability.h"
#include "engine/services/Services.h"
#include "engine/time/WallClock.h"

namespace {

namespace fs = std::filesystem;

// Owns a directory for the length of one test. The process id keeps parallel test runs apart, and
// the object's address keeps apart instances alive at the same time in one process.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("strata-services-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(EventLogTest, OutsideTextStaysOneValidJsonLine) {
    // Quotes, a line break, a tab and a backslash all need escaping in JSON. The value 0.0 comes
    // with a false flag, and the written line must then have no "value" key at all.
    engine::ServiceEvent e{
        "design", "ad_Total_Reward_LoadFailed:no \"fill\": code 204\nretry", 0.0, false, {{"message", "a\tb\\c"}}};
    const std::string line = engine::EventLog::toJsonLine(5, "analytics", e);
    // The log holds one event per line, so a raw line break would split this event in two.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["id"], e.id);
    EXPECT_EQ(j["params"]["message"], "a\tb\\c");
    EXPECT_EQ(j["service"], "analytics");
    EXPECT_FALSE(j.contains("value"));
}

TEST(EventLogTest, RotatesPastItsBoundAndKeepsThreeOldFiles) {
    TempDir dir;
    const fs::path file = dir.path / "analytics.jsonl";
    engine::EventLog log;
    ASSERT_TRUE(log.open(file.string(), 200, 3));
    // Forty lines are well over the 800 bytes that a live file and three old ones of 200 bytes may
    // hold, so the oldest events have to be dropped. The loop index becomes each line's "t".
    for (int i = 0; i < 40; ++i) log.append(i, "analytics", {"design", "event_" + std::to_string(i), 0, false, {}});
    log.close();
    EXPECT_LE(fs::file_size(file), 200u);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(fs::exists(file.string() + "." + std::to_string(n))) << n;
    EXPECT_FALSE(fs::exists(file.string() + ".4"));
    // The newest event is in the live file, each line parses, and nothing is lost between live and ".1".
    auto live = lines(file);
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(nlohmann::json::parse(live.back())["id"], "event_39");
    auto older = lines(file.string() + ".1");
    ASSERT_FALSE(older.empty());
    const int lastOld = nlohmann::json::parse(older.back())["t"];
    // Since "t" rises by one per event, consecutive numbers across the two files show that
    // rotation lost nothing: if ".1" ends with 37, the live file must begin with 38.
    EXPECT_EQ(nlohmann::json::parse(live.front())["t"], lastOld + 1);
}

TEST(ReachabilityTest, DefaultRouteOffLoopbackCountsAsOnline) {
    // The columns follow Linux's /proc/net/route. A default route has a zero destination and mask,
    // and the lowest bit of Flags means the route is up: 0003 has it, 0002 does not.
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string table;
        bool online;
    } cases[] = {
        {"default route on eth0", header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
        {"only a subnet route", header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
        {"default route down", header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
        {"default route on loopback", header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"header only", header, false},
        {"garbage", "x\ny z\n\t\t\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Reachability::hasDefaultRouteV4(c.table), c.online) << c.name;

    const std::string zero(32, '0');
    // The IPv6 table has no header line, and the interface comes last. Both lines here have a zero
    // destination with prefix length 00, but the second is on loopback and its flags lack the "up"
    // bit, so it does not count as online.
    EXPECT_TRUE(engine::Reachability::hasDefaultRouteV6(zero + " 00 " + zero +
                                                        " 00 fe800000000000000000000000000001 "
                                                        "00000400 00000001 00000000 00000003 wlan0\n"));
    EXPECT_FALSE(engine::Reachability::hasDefaultRouteV6(zero + " 00 " + zero + " 00 " + zero +
                                                         " ffffffff 00000001 00000000 00200200 lo\n"));
}

TEST(ReachabilityTest, ForcedOfflineAndMissingTablesAreOffline) {
    engine::Reachability r;
    r.ipv4RouteFile = "/nonexistent/route";
    r.ipv6RouteFile = "/nonexistent/route6";
    EXPECT_EQ(r.state(), engine::Reachability::State::NotReachable);
    TempDir dir;
    const fs::path table = dir.path / "route";
    std::ofstream(table) << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                         << "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n";
    // The same object now answers differently, so the table is read on each query and not kept
    // from the first one. The IPv6 file is still missing: one usable table is enough.
    r.ipv4RouteFile = table.string();
    EXPECT_TRUE(r.online());
    // The override wins over a table that has just counted as online.
    r.forcedOffline = true;
    EXPECT_FALSE(r.online());
}

TEST(ServiceSchedulerTest, CallbacksNeverArriveInsideTheCallAndKeepTheirOrder) {
    engine::FakeWallClock clock(0);
    engine::Device device;
    engine::Services services(clock, device);
    std::vector<std::string> seen;
    services.appEvents().init([&] { seen.push_back("init"); }, {});
    services.bridge().setReceiver("Obj", [&](std::string_view m) { seen.push_back(std::string(m)); });
    services.bridge().sendMessage("Obj", "A");
    services.bridge().sendMessage("Obj", "B");
    EXPECT_TRUE(seen.empty());
    services.pump(1);
    // One pump delivers everything queued so far, across different services, in the order of the
    // calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"init", "A", "B"}));
    EXPECT_TRUE(services.appEvents().isInitialized());
}

TEST(ServiceSchedulerTest, WorkerThreadAnswersRunOnTheMainThreadInTheNextPump) {
    engine::FakeWallClock clock(0);
    engine::Device device;
    engine::Services services(clock, device);
    services.mobileAnalytics().onWorkerThread = true;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id answeredOn, continuedOn;
    services.mobileAnalytics().checkDependencies([&](bool available, std::string) {
        EXPECT_TRUE(available);
        answeredOn = std::this_thread::get_id();
        // Called from the worker's answer, this only queues the function; the main thread runs it
        // in a later pump.
        services.scheduler().postFromAnyThread([&] { continuedOn = std::this_thread::get_id(); });
    });
    services.pump(1);
    EXPECT_NE(answeredOn, mainThread);
    // A default thread id stands for no thread, so this shows that the posted function has not run
    // during the first pump.
    EXPECT_EQ(continuedOn, std::thread::id());
    services.pump(2);
    EXPECT_EQ(continuedOn, mainThread);
}

TEST(NotificationServiceTest, SameIdReplacesAndDueOnesAreShownOnce) {
    engine::FakeWallClock clock(0);
    engine::Device device;
    engine::Services services(clock, device);
    auto& n = services.notifications();
    int desktop = 0;
    n.desktopAllowed = true;
    // The comma expression counts the call, then returns true to the service.
    n.desktopShow = [&](const engine::NotificationService::Notification&) { return ++desktop, true; };
    engine::NotificationService::Notification a;
    a.id = 7;
    a.body = "first";
    a.deliveryTime = engine::makeCivil(1970, 1, 2);
    n.schedule(a);
    a.body = "second";
    n.schedule(a);
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled()[0].body, "second");
    n.deliverDue(clock, true);
    EXPECT_TRUE(n.displayed().empty());
    // 86400000 ms is 24 hours, which takes the clock from 1970-01-01 to the delivery date.
    clock.set(86400000);
    n.deliverDue(clock, false);  // on screen: logged only
    ASSERT_EQ(n.displayed().size(), 1u);
    EXPECT_EQ(desktop, 0);
    n.deliverDue(clock, true);
    // Delivery took the notification off the schedule, so a second pass does not show it again.
    EXPECT_EQ(n.displayed().size(), 1u);
    n.schedule(a);
    n.deliverDue(clock, true);
    // Only the rescheduled copy reached the desktop: the first delivery passed false, and the pass
    // after it had nothing left to deliver.
    EXPECT_EQ(desktop, 1);
}

}  // namespace
