/*
 * Runs a daily claim from two saved values, the number of days claimed and the date of the last
 * claim. ComputeInterval turns the date into days elapsed, and SignInfo::Refresh derives each
 * day's state from that and the count. TrySign checks the state, stores both values, recomputes
 * everything and then pays the gold.
 */
#include "game/profile/SignMgr.h"

#include <string>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/DateTime.h"
#include "game/config/RefEnums.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"

namespace game {

// With 3 days claimed, days 1 to 3 are Signed, day 4 is CanSign if dayInterval is at least 1, and
// day 5 onwards is locked.
void SignInfo::Refresh() {
    if (!refSign) return;
    const SignMgr& mgr = SignMgr::Instance();
    const int signDay = mgr.SignDay();
    if (refSign->Day <= signDay)
        signState = SignState::Signed;
    else if (refSign->Day == signDay + 1)
        signState = mgr.dayInterval >= 1 ? SignState::CanSign : SignState::SignLock;
    else
        signState = SignState::SignLock;
}

void SignMgr::ComputeInterval() {
    engine::WallClock& wall = engine::Engine::current().wallClock();
    const engine::CivilTime today = wall.localToday();
    // With no saved date the default is yesterday, which gives an interval of 1 and leaves the
    // first day claimable at once.
    const std::string text =
        LocalSave::GetString(LAST_SIGNED_TIME, engine::text::formatDateTimeUS(engine::addDays(today, -1)));
    auto last = engine::text::parseDateTimeUS(text);
    if (!last) {
        // A damaged date counts as yesterday's, so today's claim is not lost.
        engine::logError(std::string(LAST_SIGNED_TIME) + " parse error: " + text);
        last = engine::addDays(today, -1);
    }
    // A claim dated today gives 0, which keeps the next day locked.
    dayInterval = engine::wholeDaysBetween(*last, today);
}

void SignMgr::Init() {
    // Must come before RefreshAll, which reads dayInterval through each entry. Clearing the list
    // destroys the old entries, so pointers obtained from GetSignInfo do not survive another Init.
    ComputeInterval();
    signInfoList.clear();
    for (auto [day, row] : RefSign::cacheMap()) {
        (void)day;
        signInfoList.push_back(std::make_unique<SignInfo>(&row));
    }
    RefreshAll();
    // The flag keeps a repeated Init from registering the handler twice.
    if (!registered_) {
        Send::RegisterMsg(SendType::RefreshDaily, Listener<&SignMgr::OnRefreshDaily>(this));
        registered_ = true;
    }
}

void SignMgr::Clear() {
    if (!registered_ || !GameContext::currentOrNull()) return;
    Send::UnregisterMsg(SendType::RefreshDaily, Listener<&SignMgr::OnRefreshDaily>(this));
    registered_ = false;
}

int SignMgr::SignDay() const { return LocalSave::GetInt(SIGN_DAY_KEY, 0); }

// Stores and announces the count alone; the claim date, dayInterval and the entries' states stay
// as they were.
void SignMgr::SetSignDay(int day) {
    LocalSave::SetInt(SIGN_DAY_KEY, day);
    Send::SendMsg(SendType::TaskValueChange, MakeArgs(TaskType::SignInDay));
    Send::SendMsg(SendType::SignDayChange, MakeArgs(day));
}

void SignMgr::RefreshAll() {
    for (const auto& s : signInfoList) s->Refresh();
}

SignInfo* SignMgr::GetSignInfo(int day) const {
    for (const auto& s : signInfoList)
        if (s->refSign && s->refSign->Day == day) return s.get();
    return nullptr;
}

void SignMgr::TrySign(int day) {
    SignInfo* info = GetSignInfo(day);
    if (!info) {
        engine::logError("signInfo is null:" + std::to_string(day));
        return;
    }
    // Decides on the saved count as it is now, not on a state left by an earlier refresh.
    info->Refresh();
    if (info->signState != SignState::CanSign) return;
    // The new day and date are both stored before anyone hears of the claim: a window redrawn on the message
    // must not still offer tomorrow's day as claimable.
    const int newDay = SignDay() + 1;
    LocalSave::SetInt(SIGN_DAY_KEY, newDay);
    const engine::CivilTime today = engine::Engine::current().wallClock().localToday();
    LocalSave::SetString(LAST_SIGNED_TIME, engine::text::formatDateTimeUS(today));
    ComputeInterval();
    RefreshAll();
    Send::SendMsg(SendType::TaskValueChange, MakeArgs(TaskType::SignInDay));
    Send::SendMsg(SendType::SignDayChange, MakeArgs(newDay));
    CurrencyMgr& cash = CurrencyMgr::Instance();
    // refSign cannot be null here, because GetSignInfo only returns entries that have a row.
    cash.SetGold(cash.Gold() + info->refSign->RewardNum);
}

bool SignMgr::HasCanSign() {
    RefreshAll();
    for (const auto& s : signInfoList)
        if (s->signState == SignState::CanSign) return true;
    return false;
}

}  // namespace game
