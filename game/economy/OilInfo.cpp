/*
 * Runs a timed well as a state machine whose state and two counters are written to LocalSave on
 * each change and read back in the constructor, so a restart resumes from the last counted second.
 * TryUnlock and DrillingOil make the moves the player starts, while Update makes the timed ones.
 * Screen refresh messages go out only for the current factory, but the payout message goes out for
 * any factory.
 */
#include "game/economy/OilInfo.h"

#include "engine/Engine.h"
#include "engine/text/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {

// Well 3 costs 20, not 15.
int WellCost(int oilID) { return oilID == 3 ? 20 : 5 * oilID; }

}  // namespace

OilInfo::OilInfo(int factoryID, int oilID) : FactoryID(factoryID), OilID(oilID), cost(WellCost(oilID)) {
    m_oilTime = LocalSave::GetInt(Key(OIL_TIME), 0);
    m_oilEarnTime = LocalSave::GetInt(Key(OIL_EARN_TIME), 0);
    // The state is saved as its number, so renumbering OilState would change the meaning of
    // existing saves. With no save, 0 gives Lock.
    m_oilState = static_cast<OilState>(LocalSave::GetInt(Key(OIL_STATE), 0));
}

std::string OilInfo::Key(const std::string& name) const {
    return name + "_" + std::to_string(FactoryID) + "_" + std::to_string(OilID);
}

void OilInfo::SetOilTime(int value) {
    m_oilTime = value;
    LocalSave::SetInt(Key(OIL_TIME), value);
}

void OilInfo::SetOilEarnTime(int value) {
    m_oilEarnTime = value;
    LocalSave::SetInt(Key(OIL_EARN_TIME), value);
}

void OilInfo::SetState(OilState value) {
    m_oilState = value;
    LocalSave::SetInt(Key(OIL_STATE), static_cast<int>(value));
}

bool OilInfo::IsCurrentFactory() const { return FactoryMgr::Instance().CurFactoryID() == FactoryID; }

void OilInfo::ChangeState(OilState value) {
    // Stored before the message, so a receiver that reads State() gets the new value.
    SetState(value);
    if (IsCurrentFactory()) Send::SendMsg(SendType::RefreshOilState, MakeArgs(FactoryID, this));
}

bool OilInfo::TryUnlock() {
    auto& wallet = CurrencyMgr::Instance();
    if (wallet.Diamond() < cost) {
        MsgTipWindow::ShowTip("Not much diamonds");
        return false;
    }
    wallet.MinusDiamond(cost);
    ChangeState(OilState::WaitUnlock);
    SetOilTime(0);
    return true;
}

void OilInfo::DrillingOil() {
    if (m_oilState != OilState::WaitDrilling) return;
    ChangeState(OilState::Unlock);
    SetOilTime(0);
}

void OilInfo::Update() {
    if (m_oilState != OilState::WaitUnlock && m_oilState != OilState::Unlock) return;
    curTime += engine::Engine::current().clock().delta();
    if (curTime < 1.0f) return;
    // Any excess is dropped and at most one second is counted per call: a 2.5 s frame counts as 1.
    curTime = 0.0f;
    if (m_oilState == OilState::WaitUnlock) {
        SetOilTime(m_oilTime + 1);
        if (IsCurrentFactory()) Send::SendMsg(SendType::RefreshOilUnlockTime, MakeArgs(this));
        if (m_oilTime >= totalunlockTime) {
            ChangeState(OilState::WaitDrilling);
            SetOilTime(0);
        }
        return;
    }
    SetOilTime(m_oilTime + 1);
    SetOilEarnTime(m_oilEarnTime + 1);
    if (IsCurrentFactory()) {
        Send::SendMsg(SendType::RefreshOilProgress, MakeArgs(this));
        Send::SendMsg(SendType::RefreshOilEarnTime, MakeArgs(this));
    }
    // True on the fifth count, after the refresh above has shown full earn progress. 600 seconds
    // of pumping give 120 payouts.
    if (m_oilEarnTime > 4) {
        SetOilEarnTime(0);
        Send::SendMsg(SendType::AddOilEarn, MakeArgs(FactoryID, this));
    }
    // The last payout comes in the same second that empties the well.
    if (m_oilTime >= totalExtractTime) {
        ChangeState(OilState::Empty);
        SetOilTime(0);
    }
}

void OilInfo::Reset() {
    SetOilTime(0);
    SetOilEarnTime(0);
    // SetState rather than ChangeState, so a reset sends no message.
    SetState(OilState::Lock);
}

float OilInfo::GetProgress() const {
    if (m_oilState == OilState::Empty) return 0.0f;
    // After 150 of 600 seconds this gives 0.75.
    if (m_oilState == OilState::Unlock) return 1.0f - static_cast<float>(m_oilTime) / totalExtractTime;
    return 1.0f;
}

std::string OilInfo::GetTimeDes() const {
    // At count 75, w is 1125, shown as "18:45".
    const int w = totalunlockTime - m_oilTime;
    return engine::text::formatNumber(w % 3600 / 60, "00") + ":" + engine::text::formatNumber(w % 60, "00");
}

}  // namespace game
