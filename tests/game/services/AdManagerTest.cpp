#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/AdNetwork.h"
#include "game/core/LocalSave.h"
#include "game/core/SoundMgr.h"
#include "game/services/AdManager.h"
#include "game/services/AdsHandler.h"
#include "game/windows/MsgTipWindow.h"
#include "support/Ads.h"
#include "support/GameFixture.h"

namespace {

using game::ZarnGames::AdManager;
using game::ZarnGames::AdType;
using game::ZarnGames::RemoveADType;
using game::ZarnGames::Bundles::Internal::AdsHandler;
using Outcome = engine::AdNetworkService::ShowOutcome;

// The ad manager started as the bundle starts it, on the ad network's stand-in (ads of no length).
class AdManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ads = AdManager::Instance();
    }
    void start() {
        testing_support::startAds([this] { frames(1); });
        ASSERT_TRUE(ads->IsRewardADReady());
    }
    void watch() {
        testing_support::watchAd([this] { frames(1); });
    }
    engine::AdNetworkService& network() { return eng->services().ads(); }
    int designCount(const std::string& id) const {
        int n = 0;
        for (auto& e : eng->analytics().events()) n += e.kind == "design" && e.id == id;
        return n;
    }
    const std::vector<std::string>& toasts() { return game::MsgTipWindow::Instance().shown; }
    bool muted() {
        auto* s = game::SoundMgr::Instance();
        return s->soundSource() && s->soundSource()->mute() && s->bgSource() && s->bgSource()->mute();
    }

    AdManager* ads = nullptr;
};

// The reward comes only when the network reports it earned, never inside the call; the other outcomes grant
// nothing and leave the game playable (sound back, no ad on screen).
TEST_F(AdManagerTest, ARewardIsGrantedOnlyWhenTheAdIsWatched) {
    struct Case {
        const char* what;
        Outcome outcome;
        int done, failed;
        const char* event;  // design event of this placement's outcome
        const char* toast;
    };
    const Case cases[] = {
        {"watched", Outcome::Complete, 1, 0, "ad_skip_unlock_time_Reward_Done", nullptr},
        {"skipped", Outcome::CloseEarly, 0, 0, "ad_skip_unlock_time_Reward_Showed", nullptr},
        {"not displayed", Outcome::DisplayFail, 0, 1, "ad_skip_unlock_time_Reward_FailedShow", nullptr},
        {"none to show", Outcome::NoFill, 0, 0, "ad_skip_unlock_time_Reward_Not_Load", "No Ad Ready!"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = ads->RewardAdCount();
        const size_t toastsBefore = toasts().size();
        network().queueShow(c.outcome);
        int done = 0, failed = 0;
        ads->ShowRewardAD(
            AdType::skip_unlock_time, [&] { ++done; }, [&] { ++failed; });
        EXPECT_EQ(done + failed, 0) << "nothing runs inside the call";
        frames(1);
        EXPECT_EQ(done, 0) << "nor in the frame the ad is displayed";
        watch();
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(ads->RewardAdCount(), before + c.done);
        EXPECT_EQ(game::LocalSave::GetInt(AdManager::REWARD_AD_COUNT, 0), before + c.done);
        EXPECT_GE(designCount(c.event), 1);
        EXPECT_FALSE(ads->IsPlayingAD);
        EXPECT_FALSE(muted());
        EXPECT_FALSE(network().showing());
        if (c.toast) {
            ASSERT_EQ(toasts().size(), toastsBefore + 1);
            EXPECT_EQ(toasts().back(), c.toast);
        } else {
            EXPECT_EQ(toasts().size(), toastsBefore);
        }
        watch();  // the next ad is loaded
    }
    EXPECT_EQ(designCount("ad_skip_unlock_time_Reward_Done"), 1);
}

// While the ad plays the game is silent and knows an ad is on screen; the reward's callback waits 0.1 s.
TEST_F(AdManagerTest, TheSoundIsOffWhileTheAdPlaysAndTheCallbackWaitsAfterTheReward) {
    start();
    network().rewardedSeconds = 1.0;
    int done = 0;
    ads->ShowRewardAD(AdType::fly, [&] { ++done; });
    EXPECT_TRUE(ads->IsPlayingAD);
    EXPECT_TRUE(muted());
    frames(60);  // a second of play: the reward is posted
    frames(2);
    EXPECT_EQ(ads->RewardAdCount(), 1);
    EXPECT_EQ(done, 0);
    frames(6);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ads->IsPlayingAD) << "the ad waits for its Close";
    network().close();
    frames(2);
    EXPECT_FALSE(ads->IsPlayingAD);
    EXPECT_FALSE(muted());
    EXPECT_EQ(done, 1);
}

// Skip is refused once the reward is paid, Close before it: a player can neither lose a paid reward nor take
// an unpaid one.
TEST_F(AdManagerTest, SkipBeforeTheRewardCloseOnlyAfterIt) {
    start();
    network().rewardedSeconds = 1.0;
    int done = 0;
    ads->ShowRewardAD(AdType::fly, [&] { ++done; });
    frames(30);
    network().close();
    frames(2);
    EXPECT_TRUE(network().showing()) << "Close is not offered before the reward";
    network().skip();
    frames(60);
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ads->RewardAdCount(), 0);
    EXPECT_FALSE(ads->IsPlayingAD);
}

// Capped placements pay ten times a day at every level, Plus included; the eleventh is refused without an ad
// or an event. Uncapped ones never touch a count. The daily reset frees them again.
TEST_F(AdManagerTest, DailyCapsStopTheEleventhAdUntilTheDayChanges) {
    start();
    for (RemoveADType level : {RemoveADType::None, RemoveADType::Plus}) {
        SCOPED_TRACE(static_cast<int>(level));
        ads->ResetRewardPlusCount();
        ads->removeADType = level;
        int done = 0;
        for (int i = 0; i < AdManager::MaxRewardPlusCount; ++i) {
            ads->ShowRewardAD(AdType::spin, [&] { ++done; });
            watch();
        }
        EXPECT_EQ(done, 10);
        EXPECT_EQ(ads->GetRewardPlusCount(AdType::spin), 10);
        EXPECT_TRUE(ads->IsMaxRewardPlusCount(AdType::spin));
        const int clicks = designCount("ad_spin_Reward_BtnClick");
        ads->ShowRewardAD(AdType::spin, [&] { ++done; });
        watch();
        EXPECT_EQ(done, 10);
        EXPECT_EQ(toasts().back(), "Waiting to refresh!");
        EXPECT_EQ(designCount("ad_spin_Reward_BtnClick"), clicks);
        EXPECT_FALSE(network().showing());
    }
    // Plus grants an uncapped placement at once, without an ad, and counts nothing.
    int done = 0;
    ads->ShowRewardAD(AdType::offline, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(network().showing());
    EXPECT_FALSE(game::LocalSave::HasKey("Reward_Plus_offline"));
    ads->ResetRewardPlusCount();
    for (AdType t : AdManager::limitRewardADList) EXPECT_EQ(ads->GetRewardPlusCount(t), 0);
    EXPECT_FALSE(ads->IsMaxRewardPlusCount(AdType::spin));
}

// The bought level is read when the manager is made, before and without Init, and a later grant of the
// smaller product never takes the larger one away.
TEST_F(AdManagerTest, TheRemoveAdsLevelIsKeptAndNeverLowered) {
    game::LocalSave::SetInt(AdManager::REMOVE_AD_KEY, 2);
    eng->scene().destroy(ads->object());
    frames(1);
    ads = AdManager::Instance();
    EXPECT_EQ(ads->removeADType, RemoveADType::Plus);
    int done = 0;
    ads->ShowRewardAD(AdType::FloorCard, [&] { ++done; });
    EXPECT_EQ(done, 1) << "Plus grants without the ad switch";

    ads->RemoveAds(RemoveADType::Inter);
    EXPECT_EQ(ads->removeADType, RemoveADType::Plus);
    EXPECT_EQ(game::LocalSave::GetInt(AdManager::REMOVE_AD_KEY, 0), 2);
    game::LocalSave::SetInt(AdManager::REMOVE_AD_KEY, 0);
}

// The first break after start-up may show an interstitial; then the pacing waits its interval. A remove-ads
// level stops them and the timer.
TEST_F(AdManagerTest, InterstitialsFollowThePacingAndStopWithRemoveAds) {
    start();
    frames(1);
    EXPECT_TRUE(ads->isReadyInterTime);
    ads->ShowInterstitialAD();
    EXPECT_TRUE(ads->IsPlayingAD);
    EXPECT_EQ(ads->InterstitialAdCount(), 1);
    watch();
    EXPECT_FALSE(ads->IsPlayingAD);
    EXPECT_FALSE(muted());
    ads->ShowInterstitialAD();
    EXPECT_TRUE(logs.contains("【Skip Inter! IsRemoveAD_0:InterTime_False"));
    EXPECT_EQ(ads->InterstitialAdCount(), 1);
    frames(15 * 60 + 2);
    EXPECT_TRUE(ads->isReadyInterTime);

    ads->RemoveAds(RemoveADType::Inter);
    ads->isReadyInterTime = false;
    ads->curInterTime = 0.0f;
    frames(20 * 60);
    EXPECT_FALSE(ads->isReadyInterTime);
    EXPECT_EQ(ads->curInterTime, 0.0f);
    ads->ShowInterstitialAD();
    EXPECT_EQ(ads->InterstitialAdCount(), 1);
    EXPECT_FALSE(network().showing());
    game::LocalSave::SetInt(AdManager::REMOVE_AD_KEY, 0);
}

// The 1st, 5th, 10th, 15th and 20th watched ads are milestones for the three outside services; others not.
TEST_F(AdManagerTest, AdCountMilestonesReachTheThreeServices) {
    start();
    for (int i = 0; i < 21; ++i) {
        ads->ShowRewardAD(AdType::fly, [] {});
        watch();
    }
    ASSERT_EQ(ads->RewardAdCount(), 21);
    std::vector<std::string> milestones;
    for (auto& e : eng->services().attribution().events())
        if (e.id.rfind("ad_Reward_Count_", 0) == 0) milestones.push_back(e.id);
    EXPECT_EQ(milestones, (std::vector<std::string>{"ad_Reward_Count_1", "ad_Reward_Count_5", "ad_Reward_Count_10",
                                                    "ad_Reward_Count_15", "ad_Reward_Count_20"}));
}

// "No ad" is reported at most once per five seconds of game time; the toast comes every time.
TEST_F(AdManagerTest, MissingAdReportsAreThrottled) {
    start();
    for (int i = 0; i < 3; ++i) {
        network().queueShow(Outcome::NoFill);
        ads->ShowRewardAD(AdType::TipGift, [] {});
        frames(60);
    }
    EXPECT_EQ(designCount("ad_Total_Reward_Not_Load"), 1);
    EXPECT_EQ(std::count(toasts().begin(), toasts().end(), "No Ad Ready!"), 3);
    frames(3 * 60);
    network().queueShow(Outcome::NoFill);
    ads->ShowRewardAD(AdType::TipGift, [] {});
    EXPECT_EQ(designCount("ad_Total_Reward_Not_Load"), 2);
    EXPECT_EQ(designCount("ad_TipGift_Reward_Not_Load"), 2);
}

// Failed loads are retried after 2, 4, 8, 16, 32 seconds, then every 64; a fill resets the back-off. A shown
// ad is followed by a new request at once.
TEST_F(AdManagerTest, FailedLoadsBackOffAndShownAdsReloadAtOnce) {
    const std::string unit = "sim_inter";
    engine::AdNetworkService::LoadOutcome noFill;
    noFill.fill = false;
    for (int i = 0; i < 8; ++i) network().queueLoad(unit, noFill);
    ads->Init();
    auto* handler = AdsHandler::Instance();
    // The seconds between one request of the unit and the next, in frames of a quarter second.
    auto gaps = [&](size_t count) {
        std::vector<double> out;
        int last = network().loadRequests(unit), since = 0;
        for (int f = 0; f < 4000 && out.size() < count; ++f) {
            frames(1, 0.25);
            ++since;
            if (network().loadRequests(unit) != last) {
                last = network().loadRequests(unit);
                if (last > 1) out.push_back(since * 0.25);
                since = 0;
            }
        }
        return out;
    };
    EXPECT_EQ(gaps(8), (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
    frames(2);
    ASSERT_TRUE(handler->IsInterstitialADReady());
    EXPECT_EQ(handler->retryAttempt, 0);

    // Shown, then hidden: a new request at once, which fails and waits 2 s again.
    network().queueLoad(unit, noFill);
    frames(1);
    ASSERT_TRUE(ads->isReadyInterTime);
    const int before = network().loadRequests(unit);
    ads->ShowInterstitialAD();
    watch();
    EXPECT_EQ(network().loadRequests(unit), before + 1);
    EXPECT_EQ(handler->retryAttempt, 1);
    EXPECT_EQ(gaps(1), (std::vector<double>{2}));

    const int requests = network().loadRequests("sim_rv");
    ads->ShowRewardAD(AdType::fly, [] {});
    watch();
    EXPECT_EQ(network().loadRequests("sim_rv"), requests + 1);
    EXPECT_EQ(designCount("ad_Total_Reward_Request"), requests + 1);
    EXPECT_FALSE(network().bannerCreated()) << "the shipped settings have no banner";
}

}  // namespace
