/*
 * Drives the game's service managers and checks what reaches the engine's services: analytics
 * events, ad revenue, reminders, the rating prompt, the online check and play time. A test first
 * sets the device, clock or saved values it needs, then calls a manager or runs frames, and reads
 * the outcome from the service, the log or LocalSave. Most managers are shared instances, so the
 * tests that loop over cases put windows and counters back before each case.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/DateTime.h"
#include "game/core/LocalSave.h"
#include "game/progression/NoticeMgr.h"
#include "game/progression/RateMgr.h"
#include "game/services/AdManager.h"
#include "game/services/ConnectionMgr.h"
#include "game/services/MobileAnalyticsMgr.h"
#include "game/services/NotificationsMgr.h"
#include "game/services/SDKBundle.h"
#include "game/services/ZarnSDKTime.h"
#include "game/ui/WindowMgr.h"
#include "support/GameFixture.h"

namespace {

using game::ZarnGames::SDKBundle;
using game::ZarnGames::Bundles::Internal::AdInfo;
using game::ZarnGames::Bundles::Internal::MobileAnalyticsMgr;

class ServicesGameTest : public testing_support::GameFixture {
protected:
    // Ids of the design events in recorded order, so comparing the whole list also catches an
    // extra, missing or misplaced event.
    std::vector<std::string> designIds() const {
        std::vector<std::string> out;
        for (auto& e : eng->analytics().events())
            if (e.kind == "design") out.push_back(e.id);
        return out;
    }
};

TEST_F(ServicesGameTest, CustomEventIdsJoinTheValuesAsInvariantText) {
    SDKBundle::TrackCustomEvent("archeology", {std::string("show")});
    // Four values are still within the limit. The id becomes mixed:3:1.5:True:False, with
    // capitalised booleans and a point as the decimal mark, and no error is logged.
    SDKBundle::TrackCustomEvent("mixed", {int64_t{3}, 1.5, true, false});
    SDKBundle::TrackCustomEvent("bare", {});
    EXPECT_FALSE(logs.contains("More than  4 events count"));
    // A fifth value logs the error, yet the event still goes out whole as five:1:2:3:4:5. The log
    // was checked just before, so the message must come from this call.
    SDKBundle::TrackCustomEvent("five", {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}});
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error,
                              " SDKBundle/Event Error: More than  4 events count, please use other methods!"));
    // A dictionary gives one event per entry, with key and value both in the id, where a list of
    // values gives a single event.
    SDKBundle::TrackCustomEvent("dict", game::ZarnGames::EventDict{{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(designIds(), (std::vector<std::string>{"archeology:show", "mixed:3:1.5:True:False", "bare",
                                                     "five:1:2:3:4:5", "dict:a:1", "dict:b:2"}));
}

TEST_F(ServicesGameTest, MobileEventsWaitForTheServiceAndDictionariesSplit) {
    auto& m = MobileAnalyticsMgr::Instance();
    m.Init();
    SDKBundle::TrackMobileAnalyticsCustomEvent("close_network_window", "Count", int64_t{3});
    // A null dictionary makes this a plain event, so it is delivered ahead of the one with a
    // parameter that was tracked before it.
    m.TrackEvent("three", nullptr);
    EXPECT_TRUE(eng->services().mobileAnalytics().events().empty());
    // The service becomes ready during these frames and the stored events go out. The rest of the
    // test needs that, hence the ASSERT on isInit.
    frames(2);
    ASSERT_TRUE(m.isInit);
    // Three entries become three events with the same id and one parameter each, not one event
    // with three parameters.
    game::ZarnGames::EventDict dict{{"x", "1"}, {"y", "2"}, {"z", "3"}};
    m.TrackEvent("split", &dict);
    std::vector<std::string> seen;
    for (auto& e : eng->services().mobileAnalytics().events())
        seen.push_back(e.id + (e.params.empty() ? "" : "/" + e.params[0].first + "=" + e.params[0].second));
    // Stored plain events go first, then the stored dictionary events.
    EXPECT_EQ(seen, (std::vector<std::string>{"three", "close_network_window/Count=3", "split/x=1", "split/y=2",
                                              "split/z=3"}));
}

TEST_F(ServicesGameTest, SubCentRevenueIsKeptUntilTheTotalReachesACent) {
    auto& m = MobileAnalyticsMgr::Instance();
    m.Init();
    // Counts by id, so other events recorded for the same paid ad do not disturb the result.
    auto totals = [&] {
        int n = 0;
        for (auto& e : eng->services().mobileAnalytics().events()) n += e.id == "New_Total_Ads_Revenue_001";
        return n;
    };
    // 0.004 is below 0.01, so it is only added to the saved total. The next 0.007 brings that to
    // 0.011, which is sent as one event, and the saved total returns to 0.
    m.OnPaidEvent("sim_rv", AdInfo{"sim_rv", "REWARDED", "SimNetwork", "", 0.004});
    // The default of -1 tells a missing key from a saved zero.
    EXPECT_FLOAT_EQ(game::LocalSave::GetFloat("AD_REVENUE_001", -1), 0.004f);
    EXPECT_EQ(totals(), 0);
    m.OnPaidEvent("sim_rv", AdInfo{"sim_rv", "REWARDED", "SimNetwork", "", 0.007});
    EXPECT_EQ(totals(), 1);
    EXPECT_FLOAT_EQ(game::LocalSave::GetFloat("AD_REVENUE_001", -1), 0.0f);
    const auto& last = eng->services().mobileAnalytics().events().back();
    ASSERT_EQ(last.params.size(), 3u);
    EXPECT_EQ(last.params[1].first, "value");
    // The whole 0.011 is reported, not just the full cent. The tolerance allows for the running
    // total being saved as a float.
    EXPECT_NEAR(std::stod(last.params[1].second), 0.011, 1e-6);
}

TEST_F(ServicesGameTest, StartOfPlayQueuesFiveDailyRemindersAtTheSameTimeOfDay) {
    // 18:30 local on 2025-03-10 (UTC+2); the fake clock stays there while the frames run.
    wall->setZone(120);
    // The start is 12:00 UTC; four and a half hours later it is 16:30 UTC, which the 120-minute
    // zone turns into 18:30 local.
    wall->set(kStartUtcMs + (4 * 60 + 30) * 60 * 1000LL);
    scene().createObject("NotificationsMgr")->add<game::NotificationsMgr>();
    auto& notifications = eng->services().notifications();
    engine::NotificationService::Notification stale;
    // Takes the id of the first reminder, with a date far ahead, to stand for one left by an
    // earlier run. Init must remove it before play starts.
    stale.id = 130002;
    stale.deliveryTime = engine::makeCivil(2030, 1, 1);
    notifications.schedule(stale);
    game::NoticeMgr::Instance().Init();
    EXPECT_TRUE(notifications.scheduled().empty());
    game::NoticeMgr::Instance().StartBattle();
    // 60 frames make one second, still inside the two-second delay. The 70 after them bring the
    // total to about 2.17 seconds, just past it.
    frames(60, 1.0 / 60.0);
    EXPECT_TRUE(notifications.scheduled().empty()) << "two seconds have not passed";
    frames(70, 1.0 / 60.0);
    ASSERT_EQ(notifications.scheduled().size(), 5u);
    // Reminder i is due i + 1 days ahead: ids 130002 to 130006 fall on 11 to 15 March, each at
    // 18:30.
    for (int i = 0; i < 5; ++i) {
        const auto& n = notifications.scheduled()[static_cast<size_t>(i)];
        EXPECT_EQ(n.id, 130002 + i);
        EXPECT_EQ(engine::text::formatDateTimeUS(n.deliveryTime),
                  engine::text::formatDateTimeUS(engine::makeCivil(2025, 3, 11 + i, 18, 30)));
        EXPECT_EQ(n.group, "game_channel_0");
        EXPECT_EQ(n.smallIcon, "icon_1");
        EXPECT_EQ(n.largeIcon, "icon_0");
        EXPECT_TRUE(n.title.empty());
        EXPECT_FALSE(n.reschedule);
        EXPECT_FALSE(n.badgeNumber.has_value());
        EXPECT_FALSE(n.body.empty());
    }
    // Starting again replaces the five rather than adding to them.
    game::NoticeMgr::Instance().ShowNotice();
    EXPECT_EQ(notifications.scheduled().size(), 5u);
}

TEST_F(ServicesGameTest, BelowApiLevel21NotificationsDoNothing) {
    // Must be set before the component is added: the skip message is expected straight after that,
    // with no frame run in between.
    eng->device().apiLevel = 20;
    scene().createObject("NotificationsMgr")->add<game::NotificationsMgr>();
    EXPECT_TRUE(logs.contains("【Skip NotificationsMgr Init :20"));
    auto& notifications = eng->services().notifications();
    EXPECT_TRUE(notifications.channels().empty());
    // Called directly, so the empty schedule is due to the device level and not to the delay after
    // the start of play.
    game::NoticeMgr::Instance().ShowNotice();
    EXPECT_TRUE(notifications.scheduled().empty());
}

TEST_F(ServicesGameTest, RatePromptOpensOnlyWhenFloorOneReachesFifteen) {
    struct Case {
        // Both numbers must match exactly. Level 16 on floor 1 does not open the prompt, so a
        // level that is passed over is not made up for later.
        int floor, level;
        bool opens;
    } cases[] = {{1, 15, true}, {1, 14, false}, {1, 16, false}, {2, 15, false}};
    for (const auto& c : cases) {
        // The first case leaves the window open, which would make the later ones look as if they
        // had opened it.
        game::WindowMgr::Instance().Clear();
        game::RateMgr::Instance().Init();
        game::Send::SendMsg(game::SendType::ShowRate, game::MakeArgs(c.floor, c.level));
        EXPECT_EQ(game::WindowMgr::Instance().IsOpen("RateWindow"), c.opens) << c.floor << "/" << c.level;
    }
    game::RateMgr::Instance().ShowRate();
    // A count of exactly 1 also shows that the messages sent above made no bridge call of their
    // own.
    EXPECT_EQ(eng->services().bridge().calls("com.aar.rate.RateUtils", "ShowRate"), 1);
    EXPECT_TRUE(logs.contains("rating requested"));
}

TEST_F(ServicesGameTest, StayOnlineCheckOpensTheReminderOrStopsByTheSequence) {
    struct Case {
        const char* name;
        std::string minutes;  // one letter per test: '1' online, '0' offline
        int opensAt;          // the minute the reminder opens, 0 for never
        // The second failure opens the reminder even with a success in between: "010" opens at
        // minute 3. Five successes in a row end the check, so the failures after them are ignored.
        // In "1110111110" the failure sets the run of three back to 0, and the next five end it.
        int linkCountAfter;
    } cases[] = {
        {"off on off", "010", 3, 0},
        {"on x5 stops", "1111100", 0, 5},
        {"a failure resets the run of successes", "1110111110", 0, 5},
        {"two failures in a row", "00", 2, 0},
    };
    for (const auto& c : cases) {
        game::WindowMgr::Instance().Clear();
        auto* mgr = game::ConnectionMgr::Instance();
        // Switched on by hand, as the check idles without it. The counters and the timer live in
        // the shared instance and would otherwise carry over from the previous case.
        mgr->inCheck = true;
        mgr->linkCount = mgr->notLinkCount = 0;
        mgr->curTime = 0;
        int opened = 0;
        for (size_t m = 0; m < c.minutes.size(); ++m) {
            eng->services().reachability().forcedOffline = c.minutes[m] == '0';
            // Paths that do not exist keep the routes of the machine running the test from
            // deciding the outcome.
            eng->services().reachability().ipv4RouteFile = "/nonexistent";
            eng->services().reachability().ipv6RouteFile = "/nonexistent";
            if (c.minutes[m] == '1') {
                // Online: a route table of our own with a default route.
                static const std::string table = [] {
                    auto p = std::filesystem::temp_directory_path() / "strata-route-online";
                    // The unnamed stream closes at the end of this statement, so the file is
                    // complete before its path is used. The static makes this happen once for all
                    // online minutes.
                    std::ofstream(p) << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                     << "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n";
                    return p.string();
                }();
                eng->services().reachability().ipv4RouteFile = table;
            }
            // 59 s and 1 s add up to one minute, so each letter stands for one check.
            mgr->OnUpdate(59.0f);
            mgr->OnUpdate(1.0f);
            if (!opened && game::WindowMgr::Instance().IsOpen("ConnectionTipWindow")) opened = static_cast<int>(m) + 1;
        }
        EXPECT_EQ(opened, c.opensAt) << c.name;
        // The count is compared only where the reminder never opens; in the other rows its value
        // is not used.
        if (!c.opensAt) {
            EXPECT_EQ(mgr->linkCount, c.linkCountAfter) << c.name;
        }
    }
}

TEST_F(ServicesGameTest, StayOnlineCheckIsIdleBeforeTheSecondFloorAndForRemoveAdsOwners) {
    auto* mgr = game::ConnectionMgr::Instance();
    eng->services().reachability().forcedOffline = true;
    // inCheck is untouched here, so five offline minutes must pass without a check. The second
    // loop switches it on and relies on the remove-ads purchase alone to keep the check idle.
    for (int m = 0; m < 5; ++m) mgr->OnUpdate(60.0f);
    EXPECT_FALSE(logs.contains("【CheckInternet】"));
    mgr->inCheck = true;
    game::ZarnGames::AdManager::Instance()->removeADType = game::ZarnGames::RemoveADType::Inter;
    for (int m = 0; m < 5; ++m) mgr->OnUpdate(60.0f);
    EXPECT_FALSE(logs.contains("【CheckInternet】"));
    // Reachability is still forced offline, yet the owner is told there is a connection.
    EXPECT_TRUE(mgr->HasInternet());
}

TEST_F(ServicesGameTest, PlayTimeSendsMinuteEventsFromTheFirstFrame) {
    auto* t = scene().createObject("ZarnSDKBundle")->add<game::ZarnGames::Bundles::Internal::ZarnSDKTime>();
    frames(1);
    EXPECT_EQ(t->CountMinutes(), 0);
    EXPECT_EQ(designIds(), (std::vector<std::string>{"minutes_thousand:0", "minutes:0"}));
    // 190 thirds of a second are about 63 s: past the first minute and short of the second.
    frames(190, 1.0 / 3.0);  // frames are capped at a third of a second
    EXPECT_EQ(t->CountMinutes(), 1);
    EXPECT_TRUE(eng->analytics().sent("minutes_thousand:1"));
    EXPECT_TRUE(eng->analytics().sent("minutes:1"));
    EXPECT_TRUE(eng->analytics().sent("Floor_Time_Event:1"));
    EXPECT_EQ(game::LocalSave::GetString("ZarnSDK_FIRST_TIME_KEY", ""), "3/10/2025 12:00:00 AM");
}

TEST_F(ServicesGameTest, UnreadableFirstLaunchDateRestartsTheDayCount) {
    // Both values must be saved before the component is added, since it reads them as it starts.
    game::LocalSave::SetInt("ZarnSDK_COUNT_MINUTE_KEY", 10);
    game::LocalSave::SetString("ZarnSDK_FIRST_TIME_KEY", "garbage");
    auto* t = scene().createObject("ZarnSDKBundle")->add<game::ZarnGames::Bundles::Internal::ZarnSDKTime>();
    frames(1);
    EXPECT_TRUE(logs.contains("ZarnSDK_FIRST_TIME_KEY parse error: garbage"));
    // The unreadable date is logged, counted as day 0 and replaced by today's, so the next start
    // finds a date it can parse.
    EXPECT_EQ(t->CountDayKey(), 0);
    EXPECT_EQ(game::LocalSave::GetString("ZarnSDK_FIRST_TIME_KEY", ""), "3/10/2025 12:00:00 AM");
}

}  // namespace
