/*
 * Draws wheel slots by weight, counts the day's free spins and carries a drawn prize through the
 * save. Draw stores the amount and the slot's Index, and PayPending clears both and pays; Init
 * calls it for a prize left over from an earlier run. Index 0 means "no prize" throughout, so a
 * slot with that Index could not be paid.
 */
#include "game/progression/SpinMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "engine/time/Civil.h"
#include "game/core/LocalSave.h"
#include "game/core/ToolMgr.h"

namespace game {

void SpinMgr::Init() {
    infoList.clear();
    totalProbability = 0;
    for (auto [index, row] : RefSpin::cacheMap()) {
        infoList.emplace_back(&row);
        // Negative weights count as 0 here and in IndexForRoll; the two sums must agree, or some
        // rolls would match no slot.
        totalProbability += std::max(0, row.Probability);
    }
    // This has to follow the loop, because PayPending looks the slot up in infoList.
    if (PendingIndex() != 0) {
        engine::logInfo("spin prize of the last run paid: " + std::to_string(PendingIndex()));
        PayPending();
    }
}

int SpinMgr::GetSpinIndex() const {
    if (totalProbability <= 0) return 0;
    return IndexForRoll(ToolMgr::Instance().RangeWithMax(1, totalProbability));
}

int SpinMgr::IndexForRoll(int r) const {
    int sum = 0;
    for (const SpinInfo& info : infoList) {
        // With weights 10, 0 and 30, rolls 1 to 10 give the first slot and 11 to 40 the third. A
        // slot of weight 0 never raises the sum, so it is never drawn.
        sum += std::max(0, info.refSpin->Probability);
        if (sum >= r) return info.refSpin->Index;
    }
    return 0;
}

const SpinInfo* SpinMgr::GetSpinInfo(int index) const {
    for (const SpinInfo& info : infoList)
        if (info.refSpin && info.refSpin->Index == index) return &info;
    return nullptr;
}

int SpinMgr::today() {
    const engine::CivilTime t = engine::Engine::current().wallClock().localToday();
    return static_cast<int>(engine::daysFromCivil(t.year, t.month, t.day));
}

int SpinMgr::FreeSpinsLeft() const {
    // A saved day other than today makes the saved count stale, so the full allowance is back.
    if (LocalSave::GetInt(FREE_DAY_KEY, 0) != today()) return FREE_SPINS_PER_DAY;
    return std::clamp(FREE_SPINS_PER_DAY - LocalSave::GetInt(FREE_USED_KEY, 0), 0, FREE_SPINS_PER_DAY);
}

bool SpinMgr::UseFreeSpin() {
    const int left = FreeSpinsLeft();
    if (left <= 0) return false;
    LocalSave::SetInt(FREE_DAY_KEY, today());
    // Counting from what is left also replaces a stale count: with one spin a day, left is 1 and 1
    // - 1 + 1 = 1 is saved, which leaves 0.
    LocalSave::SetInt(FREE_USED_KEY, FREE_SPINS_PER_DAY - left + 1);
    return true;
}

int SpinMgr::Draw() {
    const int index = GetSpinIndex();
    const SpinInfo* info = GetSpinInfo(index);
    if (!info) return 0;
    // The amount is saved before the index, since the index marks a prize as waiting and must not
    // point at an older amount.
    LocalSave::SetString(PENDING_VALUE_KEY, engine::text::toText(info->GetRewardValue()));
    LocalSave::SetInt(PENDING_INDEX_KEY, index);
    return index;
}

int SpinMgr::PendingIndex() const { return LocalSave::GetInt(PENDING_INDEX_KEY, 0); }

double SpinMgr::PendingValue() const {
    auto v = engine::text::parseDouble(LocalSave::GetString(PENDING_VALUE_KEY, "0"));
    // A damaged amount pays nothing rather than something unbounded.
    if (!v || !std::isfinite(*v) || *v < 0) return 0.0;
    return *v;
}

bool SpinMgr::PayPending() {
    const int index = PendingIndex();
    if (index == 0) return false;
    const double value = PendingValue();
    // Forgotten before paying: whatever the payment sets off, the prize cannot be paid a second time.
    LocalSave::SetInt(PENDING_INDEX_KEY, 0);
    LocalSave::SetString(PENDING_VALUE_KEY, "0");
    const SpinInfo* info = GetSpinInfo(index);
    if (!info) {
        engine::logError("error SpinInfo index:" + std::to_string(index));
        return false;
    }
    info->PayValue(value);
    return true;
}

}  // namespace game
