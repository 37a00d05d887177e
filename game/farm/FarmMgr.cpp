/*
 * Holds and saves the farm's progress and handles its purchases and payouts. Init loads the
 * values, builds the sites and registers for messages; from then on each CollectFarmDropView adds
 * to the pile, and Collect pays it out and empties it. The pile exists twice: the saved member
 * values and farmCollectData, the copy that the view reads and Collect pays from, so a change to
 * the first must reach the second before FarmCollectChange goes out. Purchases follow one pattern:
 * check the price, take the diamonds, then raise the level or count.
 */
#include "game/farm/FarmMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/RefFarmAnimal.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/DoubleParse.h"
#include "game/core/LocalSave.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/farm/FarmDecorationMgr.h"
#include "game/progression/CEOMgr.h"

namespace game {

namespace {

// A saved count or amount below zero (or not a number) cannot come from play: it would make a price negative or a
// collect take from the wallet, so it reads as 0.
template <class T>
T notNegative(const char* key, T value) {
    // The sign test alone would let positive infinity through, so isfinite is needed beside it;
    // NaN fails both.
    if (std::isfinite(static_cast<double>(value)) && value >= T(0)) return value;
    engine::logError(std::string("farm: saved ") + key + " " + engine::text::toText(value) + " read as 0");
    return T(0);
}

}  // namespace

// Loaded values go straight into the members, not through the setters, so nothing is written back
// or announced for them while the sites do not exist yet.
void FarmMgr::Init() {
    m_conveyorLevel = notNegative(FARM_CONVEYOR_LEVEL, LocalSave::GetInt(FARM_CONVEYOR_LEVEL, 0));
    m_collectCount = notNegative(FARM_COLLECT_COUNT, LocalSave::GetInt(FARM_COLLECT_COUNT, 0));
    m_decorationCount = notNegative(UNLOCK_FRAM_DECORATION_COUNT, LocalSave::GetInt(UNLOCK_FRAM_DECORATION_COUNT, 0));
    m_farmCollectDiamond = notNegative(FARM_COLLECT_DIAMOND, LocalSave::GetFloat(FARM_COLLECT_DIAMOND, 0.0f));
    m_farmCollectGold = 0.0;
    TryDoubleParse(LocalSave::GetString(FARM_COLLECT_GOLD, "0"), m_farmCollectGold);
    m_farmCollectGold = notNegative(FARM_COLLECT_GOLD, m_farmCollectGold);
    RefreshCollectData();
    // Emptied first, so that a repeated Init does not list each site twice.
    farmFactoryInfoDic.clear();
    for (auto [key, row] : RefFarmAnimal::cacheMap()) {
        (void)key;
        farmFactoryInfoDic.push_back(std::make_unique<FarmFactoryInfo>(row.Index, &row));
    }
    // The flag is not saved but worked out from the site states, so the sites must be built before
    // this line.
    IsUnlockFarmFactory = IsUnlcokFarmFactory();
    InitMsg();
}

void FarmMgr::InitMsg() {
    Send::RegisterMsg(SendType::CollectFarmDropView, Listener<&FarmMgr::OnAddCollectFarmDropView>(this));
    Send::RegisterMsg(SendType::FarmFactoryWinClose, Listener<&FarmMgr::OnFarmFactoryWinClose>(this));
}

void FarmMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::CollectFarmDropView, Listener<&FarmMgr::OnAddCollectFarmDropView>(this));
    Send::UnregisterMsg(SendType::FarmFactoryWinClose, Listener<&FarmMgr::OnFarmFactoryWinClose>(this));
}

void FarmMgr::Update() {
    // The clock stands still while a diamond is waiting, so at most one waits at a time, however
    // long no mineral arrives.
    if (!IsUnlockFarmFactory || isAddDiamond) return;
    curTime += engine::Engine::current().clock().delta();
    if (curTime >= AddDiamondTime) {
        curTime = 0.0f;
        isAddDiamond = true;
    }
}

// Clears the saved values and the copy but sends no FarmCollectChange; a diamond already waiting
// and the clock's time are kept.
void FarmMgr::Reset() {
    SetCollectCount(0);
    SetFarmCollectGold(0.0);
    SetFarmCollectDiamond(0.0f);
    farmCollectData = {};
}

void FarmMgr::SetConveyorLevel(int v) {
    m_conveyorLevel = v;
    LocalSave::SetInt(FARM_CONVEYOR_LEVEL, v);
    Send::SendMsg(SendType::ConveyorLevelChange, MakeArgs(v));
}

void FarmMgr::SetCollectCount(int v) {
    m_collectCount = v;
    LocalSave::SetInt(FARM_COLLECT_COUNT, v);
}

void FarmMgr::SetFarmCollectDiamond(float v) {
    m_farmCollectDiamond = v;
    LocalSave::SetFloat(FARM_COLLECT_DIAMOND, v);
}

void FarmMgr::SetFarmCollectGold(double v) {
    m_farmCollectGold = v;
    // Saved as text and parsed back into a double by Init; a float would keep only about seven
    // digits of a large amount.
    LocalSave::SetString(FARM_COLLECT_GOLD, engine::text::toText(v));
}

void FarmMgr::SetDecorationCount(int v) {
    m_decorationCount = v;
    LocalSave::SetInt(UNLOCK_FRAM_DECORATION_COUNT, v);
}

// Tests the price alone; whether a segment is left is a separate question, answered by
// HasConveyorSegmentLeft.
bool FarmMgr::IsCanUnlockConveyor() const { return CurrencyMgr::Instance().Diamond() >= GetConveyorCost(); }

void FarmMgr::AddConveyorLevel() {
    // ConveyorLevelChange goes out from here, before the site below changes state, so its
    // listeners still see the site's old state.
    SetConveyorLevel(m_conveyorLevel + 1);
    // Every third level opens a site: level 3 gives site 1 and level 6 gives site 2, while level 4
    // stops here. An id without a site is ignored.
    if (m_conveyorLevel % 3 != 0) return;
    if (auto* site = GetFarmFactoryInfoFromID(m_conveyorLevel / 3)) site->SetState(FarmFactoryState::CanUnlock);
}

bool FarmMgr::TryUnlockConveyor() {
    // The price is read before the level rises: from level 4 the next segment costs 4 * 2 + 2 =
    // 10.
    const int cost = GetConveyorCost();
    if (CurrencyMgr::Instance().Diamond() < cost) return false;
    CurrencyMgr::Instance().MinusDiamond(cost);
    AddConveyorLevel();
    return true;
}

void FarmMgr::TryFreeUnlockConveyor() { AddConveyorLevel(); }

// Checks only the diamonds, not whether a decoration is on offer;
// FarmDecorationMgr::OnBtnUnlockClick looks at the offered index before calling this.
bool FarmMgr::TryUnlockDecoration() {
    const int cost = GetDecorationUnlockCost();
    if (CurrencyMgr::Instance().Diamond() < cost) return false;
    CurrencyMgr::Instance().MinusDiamond(cost);
    SetDecorationCount(m_decorationCount + 1);
    return true;
}

FarmFactoryInfo* FarmMgr::GetFarmFactoryInfoFromID(int id) const {
    for (auto& site : farmFactoryInfoDic)
        if (site->ID == id) return site.get();
    return nullptr;
}

bool FarmMgr::IsUnlcokFarmFactory() const {
    return std::any_of(farmFactoryInfoDic.begin(), farmFactoryInfoDic.end(),
                       [](auto& s) { return s->State() == FarmFactoryState::Unlcok; });
}

void FarmMgr::RefreshCollectData() {
    farmCollectData.Diamond = m_farmCollectDiamond;
    farmCollectData.Gold = m_farmCollectGold;
}

void FarmMgr::OnAddCollectFarmDropView(const Args&) {
    SetCollectCount(m_collectCount + 1);
    // The waiting diamond rides on this mineral; clearing the flag lets Update count towards the
    // next one.
    if (isAddDiamond) {
        SetFarmCollectDiamond(m_farmCollectDiamond + 1.0f);
        isAddDiamond = false;
    }
    // With FactorysPerSecondIncome at 50, one mineral adds 300 gold. The income is read on
    // arrival, so minerals already in the pile keep their older value.
    SetFarmCollectGold(m_farmCollectGold + FactoryMgr::Instance().FactorysPerSecondIncome * 6.0);
    // Must come before the message, because the view draws its amounts from the copy.
    RefreshCollectData();
    Send::SendMsg(SendType::FarmCollectChange, NoArgs());
}

void FarmMgr::OnFarmFactoryWinClose(const Args&) {
    for (auto& site : farmFactoryInfoDic) site->CheckUpgradeInfo();
}

void FarmMgr::Collect(const glm::vec3& flyStart) {
    SettingsMgr::Instance().PlaySound(SoundType::Collect);
    const int diamonds = static_cast<int>(farmCollectData.Diamond);
    // One cash icon stands for up to five minerals: 12 minerals give ceil(2.4) = 3 icons. The
    // limit of 10 below affects only the icons, not the sums paid.
    const int cashIcons = static_cast<int>(std::ceil(static_cast<double>(m_collectCount) / 5.0));
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Diamond, flyStart, std::min(diamonds, 10)));
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, flyStart, std::min(cashIcons, 10)));
    CurrencyMgr::Instance().AddDiamond(diamonds);
    CurrencyMgr::Instance().AddCoin(farmCollectData.Gold);
    SetCollectCount(0);
    SetFarmCollectGold(0.0);
    SetFarmCollectDiamond(0.0f);
    // The payout comes from this copy, so leaving it filled would let a second click pay the same
    // pile again.
    farmCollectData = {};
    Send::SendMsg(SendType::FarmCollectChange, NoArgs());
}

bool FarmMgr::CanUnlockOrUpgrade() const {
    const double diamonds = CurrencyMgr::Instance().Diamond();
    // Without the segment test the badge would stay lit on a finished conveyor whenever the
    // diamonds cover the next price.
    if (HasConveyorSegmentLeft() && diamonds >= GetConveyorCost()) return true;
    if (FarmDecorationMgr::Instance().IsCanUnlock() && diamonds >= GetDecorationUnlockCost()) return true;
    // Locked sites match neither test and so never light the badge; if no site does either, the
    // CEO side decides.
    for (auto& site : farmFactoryInfoDic) {
        if (site->State() == FarmFactoryState::CanUnlock && site->IsCanUnlock()) return true;
        if (site->State() == FarmFactoryState::Unlcok && site->IsCanUpgrade()) return true;
    }
    return CEOMgr::Instance().CanUnlockOrUpgrade();
}

}  // namespace game
