/*
 * Runs the life of a video ad from the game's request to its reward. A request passes the
 * remove-ads, cap and pacing checks, goes to AdsHandler, and its outcome comes back through the
 * events subscribed in Init. A reward event books the counts at once but only queues the done
 * callback, which onFrame runs after a short delay. Interstitial pacing lives in curInterTime and
 * isReadyInterTime, which onFrame advances and the show, close and reward steps reset. Awake loads
 * the saved state, and until Init has run no ad can be shown.
 */
#include "game/services/AdManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "game/core/Send.h"
#include "game/core/SoundMgr.h"
#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SDKBundle.h"
#include "game/windows/AdOverlayWindow.h"
#include "game/windows/MsgTipWindow.h"

namespace game::ZarnGames {

STRATA_REGISTER_COMPONENT(AdManager);

using Bundles::Internal::AdsHandler;
using Bundles::Internal::AnalyticsManager;

namespace {
std::string nameOf(AdType t) { return engine::enumText(t); }
void design(const std::string& id) { AnalyticsManager::TrackDesignEvent(id); }
// Saved numbers outside the enum still map to a level: anything above 2 counts as Plus, anything
// below 0 as None.
RemoveADType levelOf(int value) {
    return value >= 2 ? RemoveADType::Plus : value == 1 ? RemoveADType::Inter : RemoveADType::None;
}
void mute() {
    if (auto* s = SoundMgr::Instance()) s->MuteSound();
}
void unmute() {
    if (auto* s = SoundMgr::Instance()) s->ReplaySound();
}
}  // namespace

void AdManager::Awake() {
    // The bought level and the counts are the player's whether or not ads are switched on.
    m_rewardAdCount = LocalSave::GetInt(REWARD_AD_COUNT, 0);
    m_intertitialAdCount = LocalSave::GetInt(INTERSTITIAL_AD_COUNT, 0);
    m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY, 0);
    removeADType = levelOf(m_isRemoveAD);
}

void AdManager::Init() {
    // A second pass would subscribe every handler again, and one reward event would then be
    // counted twice.
    if (initialized) return;
    initialized = true;
    // The first frame step already finds the interval passed.
    curInterTime = SDKBundle::GetInterIntervalTime();
    auto* handler = AdsHandler::Instance();
    if (!handler) return;
    handler_ = engine::Ref<AdsHandler>(handler);
    auto sub = [this](engine::Multicast<>& list, void (AdManager::*fn)()) {
        const int id = list.add([this, fn] { (this->*fn)(); });
        // The removal keeps a reference to the wrapper's list, so it may run only while the
        // wrapper exists; onDestroy checks that first.
        unsubscribe_.push_back([&list, id] { list.remove(id); });
    };
    sub(handler->OnInterCloseEvent, &AdManager::OnInterClose);
    sub(handler->OnRVCloseEvent, &AdManager::OnRVClose);
    sub(handler->OnRVRewardUserEvent, &AdManager::OnRVRewardUser);
    sub(handler->OnRVFailedToShowEvent, &AdManager::OnRVFailedToShow);
    // A display failure sends no close: without this the sound would stay off.
    sub(handler->OnInterFailedToShowEvent, &AdManager::OnInterFailedToShow);
    // The wrapper starts last, so the handlers are in place for whatever its start raises.
    handler->Init();
}

void AdManager::onDestroy() {
    // The wrapper may already be gone at teardown; its lists went with it.
    if (handler_.get())
        for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

void AdManager::onFrame(float dt) {
    interLogEvent.Update(dt);
    rewardLogEvent.Update(dt);
    // The reward routines: the kept callback runs 0.1 s after the reward event.
    if (!rewardRoutines_.empty()) {
        // Expired entries are counted and erased before any callback runs, so a callback that
        // leads to a new entry cannot disturb the walk over the vector. With frames of 0.04 s an
        // entry goes 0.1, 0.06, 0.02, -0.02 and falls due on the third frame.
        size_t due = 0;
        for (auto& left : rewardRoutines_)
            if ((left -= dt) <= 0.0f) ++due;
        rewardRoutines_.erase(
            std::remove_if(rewardRoutines_.begin(), rewardRoutines_.end(), [](float left) { return left <= 0.0f; }),
            rewardRoutines_.end());
        for (size_t i = 0; i < due; ++i) OnRewardDoneCallBack();
    }
    // The timer stands still for players with a remove-ads level, and also once the interval has
    // passed: the flag then stays set until a shown ad or a granted reward clears it.
    if (removeADType != RemoveADType::None || isReadyInterTime) return;
    curInterTime += dt;
    if (curInterTime >= SDKBundle::GetInterIntervalTime()) {
        isReadyInterTime = true;
        curInterTime = 0.0f;
    }
}

void AdManager::OnRewardDoneCallBack() {
    // The callback is taken out of the member before it runs, so it can ask for another ad and
    // store a new callback without losing it, and a second due entry cannot run it again.
    auto done = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    if (done) done();
    // A finished reward also restarts the interstitial interval, so the player gets a full
    // interval without an interstitial after it.
    ResetInterTime();
}

void AdManager::ResetInterTime() {
    isReadyInterTime = false;
    curInterTime = 0.0f;
}

void AdManager::ShowInterstitialAD() {
    ++interstitialRequests;
    if (removeADType != RemoveADType::None || !isReadyInterTime) {
        engine::logInfo("【Skip Inter! IsRemoveAD_" + std::to_string(m_isRemoveAD) + ":InterTime_" +
                        (isReadyInterTime ? "True" : "False"));
        return;
    }
    auto* handler = initialized ? AdsHandler::Instance() : nullptr;
    if (handler && handler->IsInterstitialADReady()) {
        handler->ShowInterstitialAD();
        // The count rises when the ad is handed to the wrapper, not when it appears, so it
        // includes ads that then fail to display.
        SetInterstitialAdCount(m_intertitialAdCount + 1);
        ResetInterTime();
        IsPlayingAD = true;
        mute();
        AdOverlayWindow::Open();
        return;
    }
    // The pacing flag stays set when no ad is loaded, so the next offer can show one without
    // waiting for another interval. Only the analytics event is held back by interLogEvent.
    if (interLogEvent.IsReadyLogEvent()) {
        interLogEvent.AddDelayTime();
        design("ad_Total_Interstitial_Not_Load");
    }
}

void AdManager::ShowRewardAD(AdType adType, const std::function<void()>& done, const std::function<void()>& failed) {
    ++rewardRequests;
    lastAdType = adType;
    showAdType = adType;
    const std::string name = nameOf(adType);
    // The cap is tested before the Plus shortcut, so it binds players who skip ads as well. On
    // this path neither callback runs.
    if (IsMaxRewardPlusCount(adType)) {
        MsgTipWindow::ShowTip("Waiting to refresh!");
        return;
    }
    if (removeADType == RemoveADType::Plus) {
        engine::logInfo("Skip RewardAD! IsRemoveAD_Plus");
        // Counted before the callback, so code in it that reads the placement's count already sees
        // this reward.
        AddRewardPlusCount(showAdType, 1);
        if (done) done();
        return;
    }
    design("ad_" + name + "_Reward_BtnClick");
    auto* handler = initialized ? AdsHandler::Instance() : nullptr;
    if (handler && handler->IsRewardADReady()) {
        // The name and both callbacks are stored before the ad starts, because the reward and
        // failure handlers read them.
        AdName = name;
        rewardDoneCallBack = done;
        rewardFailedCallBack = failed;
        design("ad_" + name + "_Reward_Showed");
        handler->ShowRewardAD();
        mute();
        IsPlayingAD = true;
        AdOverlayWindow::Open();
        return;
    }
    if (rewardLogEvent.IsReadyLogEvent()) {
        rewardLogEvent.AddDelayTime();
        design("ad_Total_Reward_Not_Load");
        design("ad_" + name + "_Reward_Not_Load");
    }
    // With no ad loaded the tip is the whole answer: neither done nor failed is called.
    MsgTipWindow::ShowTip("No Ad Ready!");
}

// Books the reward against showAdType and the lifetime count, then leaves the done callback to
// onFrame. The name is needed for the event, so it is cleared only afterwards.
void AdManager::OnRVRewardUser() {
    AddRewardPlusCount(showAdType, 1);
    SetRewardAdCount(m_rewardAdCount + 1);
    design("ad_" + AdName + "_Reward_Done");
    AdName.clear();
    rewardRoutines_.push_back(kRewardDelay);
}

void AdManager::OnRVFailedToShow() {
    design("ad_" + AdName + "_Reward_FailedShow");
    auto failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    if (failed) failed();
    EndPlaying();
}

// Closing grants nothing by itself; the done callback is reached only through the reward event.
void AdManager::OnRVClose() { EndPlaying(); }

// Pacing is cleared again here although the show already did so, so time that passed while the ad
// was open does not count towards the next interval.
void AdManager::OnInterClose() {
    curInterTime = 0.0f;
    IsPlayingAD = false;
    isReadyInterTime = false;
    unmute();
}

// The interval was already restarted when the ad was requested, so only the playing flag and the
// sound are left to restore.
void AdManager::OnInterFailedToShow() { EndPlaying(); }

void AdManager::EndPlaying() {
    IsPlayingAD = false;
    unmute();
}

bool AdManager::IsCapped(AdType adType) {
    return std::find(limitRewardADList.begin(), limitRewardADList.end(), adType) != limitRewardADList.end();
}

int AdManager::GetRewardPlusCount(AdType adType) const {
    return LocalSave::GetInt(REWARD_PLUS_PREFIX + nameOf(adType), 0);
}

bool AdManager::IsMaxRewardPlusCount(AdType adType) const {
    // Blocks from the tenth reward on: a count of 9 still passes, 10 does not.
    return IsCapped(adType) && GetRewardPlusCount(adType) > MaxRewardPlusCount - 1;
}

void AdManager::AddRewardPlusCount(AdType adType, int n) {
    // Placements without a cap get no saved count and send no message.
    if (!IsCapped(adType)) return;
    LocalSave::SetInt(REWARD_PLUS_PREFIX + nameOf(adType), GetRewardPlusCount(adType) + n);
    Send::SendMsg(SendType::RewadPlusCountChange);
}

void AdManager::ResetRewardPlusCount() {
    ++resetCount;
    engine::logInfo("ResetDay");
    for (AdType t : limitRewardADList) LocalSave::SetInt(REWARD_PLUS_PREFIX + nameOf(t), 0);
    Send::SendMsg(SendType::RewadPlusCountChange);
}

// The numeric order of the enum carries the rule: restoring Inter over Plus gives max(1, 2) = 2,
// which stays Plus.
void AdManager::RemoveAds(RemoveADType type) {
    // A restore of the smaller product after the larger one keeps the larger.
    const auto level = static_cast<RemoveADType>(std::max(static_cast<int>(type), static_cast<int>(removeADType)));
    SetIsRemoveAD(static_cast<int>(level));
    removeADType = level;
    if (type == RemoveADType::Plus) Send::SendMsg(SendType::RewadPlusCountChange);
    engine::logInfo("【Remove Inter AD Success!");
}

bool AdManager::IsRewardADReady() {
    auto* handler = initialized ? AdsHandler::Instance() : nullptr;
    return handler && handler->IsRewardADReady();
}

// Tests the same conditions as ShowInterstitialAD, but counts no request and logs nothing.
bool AdManager::IsInterstitialADReady() {
    auto* handler = initialized ? AdsHandler::Instance() : nullptr;
    return removeADType == RemoveADType::None && isReadyInterTime && handler && handler->IsInterstitialADReady();
}

void AdManager::ShowBannerAD() {
    if (auto* handler = initialized ? AdsHandler::Instance() : nullptr) handler->ShowBanner();
}

void AdManager::HideBannerAD() {
    if (auto* handler = initialized ? AdsHandler::Instance() : nullptr) handler->HideBanner();
}

void AdManager::SetRewardAdCount(int value) {
    m_rewardAdCount = value;
    LocalSave::SetInt(REWARD_AD_COUNT, value);
    LogAdCount("Reward", value);
}

void AdManager::SetInterstitialAdCount(int value) {
    m_intertitialAdCount = value;
    LocalSave::SetInt(INTERSTITIAL_AD_COUNT, value);
    LogAdCount("Interstitial", value);
}

void AdManager::SetIsRemoveAD(int value) {
    m_isRemoveAD = value;
    LocalSave::SetInt(REMOVE_AD_KEY, value);
}

void AdManager::LogAdCount(const std::string& name, int count) {
    // Only exact matches are reported: a count of 5 sends an event, 6 does not. Both counts rise
    // in steps of one, so no milestone is jumped over.
    if (std::find(adCountList.begin(), adCountList.end(), count) == adCountList.end()) return;
    const std::string id = "ad_" + name + "_Count_" + std::to_string(count);
    SDKBundle::TrackAppEventsCustomEvent(id, EventDict{});
    SDKBundle::TrackMobileAnalyticsCustomEvent(id, "", std::string());
    SDKBundle::TrackAttributionCustomEvent(id, EventDict{});
}

}  // namespace game::ZarnGames
