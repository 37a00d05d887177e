/*
 * Tracks one drill from locked through a timed wait to obtained, with the start time and the claim
 * saved under keys that carry the drill's number. The constructor derives State from those two
 * values, as State itself is not saved. TryUnlock starts the wait, Update ends it by comparing
 * clocks, and TryADUnlock skips it; each sends a message so that listeners can react.
 */
#include "game/economy/DrillInfo.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/DrillMgr.h"

namespace game {

namespace {

constexpr int64_t kShowAdButtonSeconds = 18000;

}  // namespace

DrillInfo::DrillInfo(int index) : Index(index) {
    const std::string timeKey = Key(DRILL_UNLOCK_TIME);
    const std::string text = LocalSave::GetString(timeKey, "0");
    // Text that does not parse leaves the time at 0, so an unclaimed drill other than 0 falls back
    // to Lock below.
    if (auto parsed = engine::text::parseLong(text))
        m_unlockTime = *parsed;
    else
        engine::logError(timeKey + " parse error: " + text);
    m_drillUnlock = LocalSave::GetBool(Key(DRILL_UNLOCK), false);

    if (Index == 0) {
        if (!m_drillUnlock) SetDrillUnlock(true);
        State = DrillState::Unlock;
    } else if (m_drillUnlock) {
        // The claim is tested before the time, because TryADUnlock leaves the start time in place.
        State = DrillState::Unlock;
    } else if (m_unlockTime > 0) {
        // A wait that ended while the game was closed also lands here; Update then finds it
        // finished after one second of frame time.
        State = DrillState::WaitUnlock;
    } else {
        State = DrillState::Lock;
    }
}

void DrillInfo::SetUnlockTime(int64_t value) {
    m_unlockTime = value;
    LocalSave::SetString(Key(DRILL_UNLOCK_TIME), engine::text::toText(value));
}

void DrillInfo::SetDrillUnlock(bool value) {
    m_drillUnlock = value;
    LocalSave::SetBool(Key(DRILL_UNLOCK), value);
}

void DrillInfo::Update() {
    if (State != DrillState::WaitUnlock) return;
    curTime += engine::Engine::current().clock().delta();
    if (curTime < 1.0f) return;
    curTime = 0.0f;
    if (GetUnlockTimeProgress() >= 1.0f) {
        // Only State changes: the claim stays unset, so until SetDrillUnlock is called a restart
        // goes through WaitUnlock again.
        State = DrillState::Unlock;
        Send::SendMsg(SendType::UnlockNewDrill);
    } else {
        Send::SendMsg(SendType::DrillUnlockTimeChange);
    }
}

int64_t DrillInfo::RemainingSeconds() const {
    return m_unlockTime + DrillMgr::TOTAL_UNLOCK_TIME - TimeMgr::GetTimeStamp(true);
}

float DrillInfo::GetUnlockTimeProgress() const {
    if (m_unlockTime <= 0) return 0.0f;
    const int64_t elapsed = TimeMgr::GetTimeStamp(true) - m_unlockTime;
    const double progress = static_cast<double>(elapsed) / static_cast<double>(DrillMgr::TOTAL_UNLOCK_TIME);
    return static_cast<float>(std::clamp(progress, 0.0, 1.0));
}

bool DrillInfo::IsShowUnlockButton() const { return RemainingSeconds() <= kShowAdButtonSeconds; }

std::string DrillInfo::GetUnlockTimeDes() const {
    const int64_t r = std::max<int64_t>(RemainingSeconds(), 0);
    // With 3725 seconds left this gives 1 hour, (3725 - 3600) / 60 = 2 minutes and 5 seconds,
    // shown as 01:02:05.
    const int64_t hours = r / 3600;
    const int64_t minutes = (r - hours * 3600) / 60;
    const int64_t seconds = r % 60;
    return engine::text::formatNumber(static_cast<double>(hours), "00") + ":" +
           engine::text::formatNumber(static_cast<double>(minutes), "00") + ":" +
           engine::text::formatNumber(static_cast<double>(seconds), "00");
}

void DrillInfo::TryUnlock() {
    SetUnlockTime(TimeMgr::GetTimeStamp(true));
    State = DrillState::WaitUnlock;
    Send::SendMsg(SendType::NewDrillWaitUnlock);
}

void DrillInfo::TryADUnlock() {
    SetDrillUnlock(true);
    State = DrillState::Unlock;
    Send::SendMsg(SendType::UnlockNewDrill);
}

}  // namespace game
