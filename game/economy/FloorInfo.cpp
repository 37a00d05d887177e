/*
 * Runs one factory floor from locked through countdown to producing, and computes what each
 * finished product earns. Update advances either the countdown check or the production timer,
 * depending on State. Buying a floor and buying a level both end in UpgradeSuccess, which raises
 * the level, refreshes the derived values and then tells the rest of the game. The gain, the
 * production time and the unlock wait are cached, so a change to the level, prestige, antique,
 * guardian or bonuses needs a refresh afterwards. The setters of the persisted properties write
 * the save at once.
 */
#include "game/economy/FloorInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/RefMap.h"
#include "game/config/RefProduct.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveReader.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/ProductInfo.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/CEOMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/scene/FactoryViewMgr.h"

namespace game {

namespace {

int64_t Now() { return TimeMgr::GetTimeStamp(true); }

// The result is a fraction that callers add to 1; a negative one shortens a wait or lowers a
// price.
float CEOAddition(CEOSkillType type) { return CEOMgr::Instance().GetTypeAddition(type); }

}  // namespace

// RefFloor and FactoryInfo are members that hide the types of the same name, hence the game::
// prefix wherever the type is meant. The card info is looked up once here, so FloorCardMgr has to
// be filled before floors are built.
FloorInfo::FloorInfo(game::FactoryInfo* factoryInfo, const game::RefFloor* refFloor)
    : RefFloor(refFloor), FactoryInfo(factoryInfo) {
    levelKey = Key(FLOOR_LEVEL);
    unlockTimeKey = Key(FLOOR_UNLOCK_TIME);
    prestigeKey = Key(FLOOR_PRESTIGE_LEVEL);
    antiqueKey = Key(FLOOR_ANTIQUE);
    enemyMgr = &EnemyMgr::Instance();
    floorIDArgs = MakeArgs(RefFloor->FloorID);
    // Built once and sent again for each product; Produce overwrites slot 1 with the product shown
    // at that time.
    achievementArgs = MakeArgs(AchievementType::Product, RefFloor->ProductID, 1);

    // Cards exist for the upper half of a factory only.
    if (GetFloorIndexFromAll() >= 6) CardInfo = FloorCardMgr::Instance().GetInfo(RefFloor->FloorID);

    // Hand-edited or damaged profiles: a level, prestige or antique outside what the tables allow is logged and
    // taken at the nearer end.
    m_level = SaveReader::Count(levelKey, 0, 0, game::FactoryInfo::MAX_FLOOR_LEVEL);
    // The prestige limit is the floor's position in its factory: floor 13 is at position 3 and
    // takes at most 3.
    m_prestigeLv = SaveReader::Count(prestigeKey, 0, 0, GetFloorIndexFromAll());
    m_floorAntique = SaveReader::Count(antiqueKey, 0, 0, AntiqueMgr::MAX_ID);
    const std::string unlockText = LocalSave::GetString(unlockTimeKey, "0");
    if (auto parsed = engine::text::parseLong(unlockText)) {
        m_unlockTime = *parsed;
    } else {
        engine::logError("error FloorInfo.UnlockTime: " + unlockText);
        m_unlockTime = 0;
    }

    // A countdown that ended while the game was closed comes back running and completes on its first check.
    if (m_level > 0)
        State = FloorState::Unlock;
    else if (m_unlockTime >= 1)
        State = FloorState::WaitCutDown;
    else
        State = FloorState::Lock;

    FactoryType = RefFloor->FactoryType;
    // About 0.539, used by GetGain for grind rates above 10. It must be set before RefreshProfit
    // below, which already computes the gain.
    fixedPow = std::pow(static_cast<double>(0.94f), 10.0);
    // The place within a five-level step, counted from 1: level 7 gives 3, level 5 starts a new
    // step at 1.
    CurStepLevel = m_level % STEP_MUL + 1;
    RefreshProfit();
}

// Floor 12 of factory 2 gets the given name followed by "_12_2". Changing this format would cut
// existing saves off from their values.
std::string FloorInfo::Key(const char* name) const {
    return std::string(name) + "_" + std::to_string(RefFloor->FloorID) + "_" + std::to_string(RefFloor->Factory);
}

bool FloorInfo::IsCurrentFactory() const { return FactoryInfo && FactoryInfo->IsCurrntChooseFactory(); }

// ---------------------------------------------------------------------------------------------------------------
// Persisted properties

void FloorInfo::SetLevel(int value) {
    m_level = value;
    CurStepLevel = m_level % STEP_MUL + 1;
    LocalSave::SetInt(levelKey, m_level);
}

// Saved as text, which keeps the full 64-bit timestamp; the constructor parses it back.
void FloorInfo::SetUnlockTime(int64_t value) {
    m_unlockTime = value;
    LocalSave::SetString(unlockTimeKey, engine::text::toText(value));
}

void FloorInfo::SetPrestigeLv(int value) {
    m_prestigeLv = value;
    LocalSave::SetInt(prestigeKey, m_prestigeLv);
}

void FloorInfo::SetFloorAntique(int value) {
    m_floorAntique = value;
    LocalSave::SetInt(antiqueKey, m_floorAntique);
}

// The message goes out even if the value is unchanged. BeWaitOccupied, BeOccupied and Defensed
// therefore test the state first, while ResetFightState sends it on every call.
void FloorInfo::SetFloorFightState(game::FloorFightState value) {
    m_floorFightState = value;
    const int factoryID = FactoryInfo ? FactoryInfo->FactoryID : RefFloor->Factory;
    Send::SendMsg(SendType::FloorFightStateChange, MakeArgs(factoryID, RefFloor->FloorID));
}

// ---------------------------------------------------------------------------------------------------------------
// Frame step

void FloorInfo::Update(float speedMul) {
    // A raid freezes every floor; the frame time is lost, not stored.
    if (m_floorFightState != FloorFightState::None) return;
    if (enemyMgr->fightState == EnemyFightState::Attack) return;

    const float dt = engine::Engine::current().clock().delta();
    if (State == FloorState::WaitCutDown) {
        // Here curTime only spaces out the checks. The countdown itself is measured from the saved
        // start time, so it also runs while the game is closed.
        curTime += dt;
        if (curTime >= REFRESH_TIME) {
            curTime = 0.0f;
            CheckUnlockTime();
        }
    } else if (State == FloorState::Unlock) {
        // The boost shortens the wait for a product: with a productTime of 2 seconds and a
        // multiplier of 3, one comes about every 0.67 seconds.
        curTime += dt * speedMul;
        if (curTime >= productTime) {
            // No carry-over: the next product starts from zero whatever the overshoot.
            curTime = 0.0f;
            Produce();
        }
        if (productInfoList.empty()) return;
        const float moveMul = ConveyorSpeedMul * speedMul;
        // Iterates over a copy, because an arriving product can leave productInfoList through
        // RemoveProductInfo, which would invalidate iterators into the list. The copy is a member,
        // so its storage is reused between frames.
        movingProducts.assign(productInfoList.begin(), productInfoList.end());
        for (ProductInfo* product : movingProducts) {
            // A product freed or moved to another floor by an earlier arrival's listeners is left alone.
            if (product->FloorInfo != this) continue;
            product->Update(moveMul);
        }
    }
}

void FloorInfo::CheckUnlockTime() {
    // While time is left, only the progress message is sent and the state stays as it is.
    if (GetUnlockTimeProgress() < 1.0f) {
        Send::SendMsg(SendType::CheckUnlockTimeChange);
        return;
    }
    // A ground floor builds itself once the wallet covers its price; otherwise it asks again next second.
    if (IsFreeFloor())
        TryUnlock(false, false);
    else
        State = FloorState::CompleteCutDown;
    Send::SendMsg(SendType::RefreshFloorView);
}

// ---------------------------------------------------------------------------------------------------------------
// Refreshes

void FloorInfo::RefreshProfit() {
    auto& upgrades = UpgradeMgr::Instance();
    // Upgrade profits are fractions on top of the full value, so 0.25 becomes a multiplier of
    // 1.25.
    ConveyorSpeedMul = 1.0f + upgrades.GetProfit(ProfitType::ConveyorSpeed);
    productPriceMul = 1.0f + upgrades.GetProfit(ProfitType::ProductPrice);
    const int position = GetFloorIndexFromAll();
    // Only the three lowest positions read these two upgrades; higher floors keep the multipliers
    // they started with.
    if (position >= 1 && position <= 3) {
        efficiencyMul = 1.0f + upgrades.GetProfit(ProfitType::Efficiency);
        revenueMul = 1.0f + upgrades.GetProfit(ProfitType::Revenue);
    }
    // Kept at its highest value of the run: a world reset does not lower it.
    const float achievement =
        AchievementMgr::Instance().GetProfit(FactoryMgr::Instance().GetWorldID(RefFloor->Factory));
    achieveProfit = std::max(achieveProfit, achievement);
    RefreshData();
}

// Recomputes the values that depend on level, prestige and antique. The prestige and antique
// factors come first because GetGain multiplies by them.
void FloorInfo::RefreshData() {
    CurPrestigeProfit = GetPrestigeProfit(0);
    CurAntiqueProfit = 1.0f + AntiqueMgr::Instance().GetAnitqueMul(m_floorAntique);
    GetSpeed();
    gain = GetGain();
    TotalUnlockTime = GetUnlockTime();
}

// Returns the floor to its unbuilt state, in memory and in the save. With level 0 the base gain is
// 0, and RefreshProfit at the end recomputes the rest from the cleared values.
void FloorInfo::Reset() {
    SetPrestigeLv(0);
    SetFloorAntique(0);
    SetLevel(0);
    SetUnlockTime(0);
    gain = GetGain();
    CurStepLevel = m_level % STEP_MUL + 1;
    State = FloorState::Lock;
    RefreshProfit();
}

// ---------------------------------------------------------------------------------------------------------------
// Formulas

double FloorInfo::GetGain() const {
    // Any refresh made while a world reset is in progress caches a gain of 0, so another refresh
    // has to follow once the flag is cleared.
    if (ResetWorldMgr::Instance().IsReset) return 0.0;
    double base = 0.0;
    if (m_level >= 1) {
        // Level 1 earns the plain BASE_GAIN; each further level adds BASE_LEVEL_GAIN. The power of
        // ten below makes every floor id worth ten times the one before it, so floor 3 gets a
        // factor of 100.
        const float levelTerm = BASE_GAIN + BASE_LEVEL_GAIN * static_cast<float>(m_level - 1);
        base = BASE_DATA_MUL * std::pow(10.0, RefFloor->FloorID - 1) * levelTerm *
               (1.0f + CEOAddition(CEOSkillType::Profits));
    }
    // A card profit of 0.4 multiplies the gain by 1.4; floors without card info use 1.
    const float card = CardInfo ? 1.0f + CardInfo->m_floorCardProfit : 1.0f;
    const float guardian =
        UseSoldierInfo ? 1.0f + UseSoldierInfo->GetSkillAttribute(SoldierAbillity::INCOME_BOOST) : 1.0f;
    double grind = 1.0;
    const int grindRate = RefFloor->GrindRate;
    // Rates below 3 leave the gain whole. Rate 3 gives 0.85 cubed, about 0.614, and rate 4 about
    // 0.522.
    if (grindRate >= 3 && grindRate <= 10)
        grind = std::pow(static_cast<double>(0.85f), grindRate);
    else if (grindRate > 10)
        grind = fixedPow;
    return grind * guardian * CurAntiqueProfit * CurPrestigeProfit * card * base * productPriceMul * revenueMul *
           achieveProfit;
}

void FloorInfo::GetSpeed() {
    // Stores its result in productTime instead of returning it. An unbuilt floor keeps the old
    // productTime, which does no harm to the income because its gain is 0.
    if (m_level < 1) return;
    const RefProduct* row = RefProduct::cacheMap().find(m_level);
    const float speed = row ? row->Speed : BASE_SPEED;
    productTime = DISTANCE / speed;
}

// Speed relative to level 1, so level 1 itself and an unbuilt floor both give 1. A level without a
// table row falls back to BASE_SPEED.
float FloorInfo::GetSpeedMul() const {
    if (m_level < 1) return 1.0f;
    const RefProduct* row = RefProduct::cacheMap().find(m_level);
    const RefProduct* first = RefProduct::cacheMap().find(1);
    const float speed = row ? row->Speed : BASE_SPEED;
    const float firstSpeed = first ? first->Speed : BASE_SPEED;
    return speed / firstSpeed;
}

// The wait in minutes. Ids ending in 1 are ground floors and use the factory skill, the others the
// floor skill; a skill total of -0.2 cuts 30 minutes to 24.
float FloorInfo::GetUnlockTime() const {
    const CEOSkillType type = RefFloor->FloorID % 10 == 1 ? CEOSkillType::FactorTime : CEOSkillType::FloorTime;
    return RefFloor->UnlockTime * (1.0f + CEOAddition(type));
}

double FloorInfo::GetPerSecondIncome() const {
    // Guards the division below. A gain of 100 and a productTime of 4 give 25, before the boost or
    // normal multiplier.
    if (productTime == 0.0f) return 0.0;
    const double mul = FactoryMgr::Instance().BoostOpen ? INCOME_BOOST_MUL : INCOME_NORMAL_MUL;
    return gain / productTime * mul;
}

// An antique wins over a chosen card, and a card over the floor's own product; 0 means none for
// the first two.
int FloorInfo::GetProductID() const {
    if (m_floorAntique > 0) return m_floorAntique;
    if (CardInfo && CardInfo->m_floorCardID != 0) return CardInfo->m_floorCardID;
    return RefFloor->ProductID;
}

// ---------------------------------------------------------------------------------------------------------------
// Unlock

bool FloorInfo::IsFreeCost() const {
    // Tested before the world is looked up, so floor 1 is free even while RefWorld is null.
    // Otherwise only the ground floor of the current world's start factory is free.
    if (RefFloor->FloorID == 1) return true;
    if (RefFloor->FloorID % MAX_FLOOR_COUNT != 1) return false;
    const game::RefWorld* world = FactoryMgr::Instance().RefWorld;
    return world && RefFloor->Factory == world->StartFactory;
}

double FloorInfo::GetUnlockCost() const {
    if (IsFreeCost()) return 0.0;
    const game::RefFloor* prev = game::RefFloor::cacheMap().find(RefFloor->FloorID - 1);
    if (!prev) return 0.0;
    // The price grows by a factor of baseCost with each floor id, and the rate of the floor below
    // scales it: a rate of 2 gives 3 * 2 + 1 = 7.
    return std::pow(static_cast<double>(baseCost), RefFloor->FloorID + 1) * baseCostMul * (3 * prev->GrindRate + 1);
}

bool FloorInfo::CanUnlock() const { return !IsMax() && CurrencyMgr::Instance().Gold() >= GetUnlockCost(); }

// Returns true only when the floor is built. Starting the countdown returns false although it has
// already taken the price, so false does not mean that nothing happened.
bool FloorInfo::TryUnlock(bool skipTime, bool _isAdUnlock) {
    if (!CanUnlock() || State == FloorState::Unlock) return false;
    IsAdUnlock = _isAdUnlock;
    CurrencyMgr::Instance().MinusCoin(GetUnlockCost());
    if (TotalUnlockTime > 0.0f && !skipTime) {
        if (State == FloorState::Lock) {
            State = FloorState::WaitCutDown;
            SetUnlockTime(Now());
            Send::SendMsg(SendType::RefreshFloorView);
            return false;
        }
        // The finished (or running) countdown is turned into a built floor; the price was paid again above.
        SetUnlockTime(0);
    }
    // Raises the level from 0 to 1, which is what makes the floor count as built.
    UpgradeSuccess();
    if (IsCurrentFactory()) {
        Send::SendMsg(SendType::FloorUnlock, MakeArgs(RefFloor->FloorID));
        engine::Engine::current().assets().unloadUnused();
    }
    return true;
}

// Returns 0 before a countdown has started. The clamp keeps a clock that was set back from giving
// a negative value, and a long absence from giving more than 1.
float FloorInfo::GetUnlockTimeProgress() const {
    if (m_unlockTime < 1) return 0.0f;
    // A wait of zero or less (a CEO total of -1 or below, or a table edit) counts as over.
    if (TotalUnlockTime <= 0.0f) return 1.0f;
    const float progress = static_cast<float>(Now() - m_unlockTime) / (TotalUnlockTime * minuteToSecond);
    return std::clamp(progress, 0.0f, 1.0f);
}

double FloorInfo::GetSkipUnlockTimeCost() const {
    if (TotalUnlockTime <= 0.0f) return 5.0;
    // Started minutes are dropped: a 10-minute wait at progress 0.25 has 7.5 minutes left, counts
    // as 7 and costs 5 * 7 + 5 = 40 diamonds. The lowest price is 5.
    const int minutes = static_cast<int>(TotalUnlockTime * (1.0f - GetUnlockTimeProgress()));
    return 5.0 * minutes + 5.0;
}

bool FloorInfo::CanSkipUnlockTime() const { return CurrencyMgr::Instance().Diamond() >= GetSkipUnlockTimeCost(); }

bool FloorInfo::TrySkipUnlockTime(game::UnLockType unLockType) {
    if (m_unlockTime <= 0) return false;
    // Only the Diamond type is charged here; the other types skip without payment in this method.
    if (unLockType == UnLockType::Diamond) {
        if (!CanSkipUnlockTime()) return false;
        auto& wallet = CurrencyMgr::Instance();
        wallet.SetDiamond(wallet.Diamond() - GetSkipUnlockTimeCost());
    }
    if (IsFreeFloor()) {
        // Built through the level-up path: no FloorUnlock and no second payment.
        State = FloorState::Unlock;
        // TryUpgrade refuses any state but Unlock, so the state is set first. At level 0 the
        // upgrade price is 0, since it is multiplied by the level.
        TryUpgrade();
        Send::SendMsg(SendType::SkipFloorUnlockTime, MakeArgs(RefFloor->FloorID));
    } else {
        // Moves the saved start back by the wait and lets CheckUnlockTime judge the progress from
        // there, instead of setting the state directly.
        SetUnlockTime(Now() - static_cast<int64_t>(TotalUnlockTime * minuteToSecond));
        CheckUnlockTime();
        Send::SendMsg(SendType::FloorUpgrade, MakeArgs(RefFloor->Factory, RefFloor->FloorID));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Levels

bool FloorInfo::IsMax() const { return m_level >= game::FactoryInfo::MAX_FLOOR_LEVEL; }

double FloorInfo::GetUpgradeCost() const {
    const int rest = RefFloor->FloorID % 10;
    // Positions 1 to 5 use the first price skill. Position 10 has a rest of 0 and so falls to the
    // second, together with 6 to 9.
    const CEOSkillType type = rest >= 1 && rest <= 5 ? CEOSkillType::UpgradePrice1 : CEOSkillType::UpgradePrice2;
    // Floor 1 with rate 2 at level 5 costs 10 * 4 * 2 * 3 * 5 = 1200 before the CEO skill; one
    // prestige doubles it to 2400.
    return std::pow(10.0, RefFloor->FloorID) * 4 * RefFloor->GrindRate * 3 * m_level * (1.0f + CEOAddition(type)) *
           CurPrestigeProfit;
}

bool FloorInfo::CanUpgrade() const { return !IsMax() && CurrencyMgr::Instance().Gold() >= GetUpgradeCost(); }

bool FloorInfo::TryUpgrade() {
    if (!CanUpgrade() || State != FloorState::Unlock) return false;
    CurrencyMgr::Instance().MinusCoin(GetUpgradeCost());
    UpgradeSuccess();
    return true;
}

// The common end of unlocking, upgrading and skipping. It takes no money, so the caller has to
// charge first.
void FloorInfo::UpgradeSuccess() {
    const int floorID = RefFloor->FloorID;
    const int factory = RefFloor->Factory;
    const int position = GetFloorIndexFromAll();
    State = FloorState::Unlock;
    // The level has to rise before RefreshData, which derives gain and productTime from it. The
    // factory's income and then the total follow, so each sum is built from fresh values.
    SetLevel(m_level + 1);
    RefreshData();
    if (FactoryInfo) FactoryInfo->RefreshSecondIncome();
    Send::SendMsg(SendType::TrySetTotalSecondIncome);

    const bool current = IsCurrentFactory();
    if (current) Send::SendMsg(SendType::FloorUpgrade, MakeArgs(factory, floorID));

    // Reached when a floor is newly built. A prestige also returns to level 1, but it sets the
    // level directly and does not repeat these messages.
    if (m_level == 1) {
        Send::SendMsg(SendType::UnlockFloorSuccess, MakeArgs(floorID, State, RefFloor->GrindRate));
        auto& analytics = engine::Engine::current().analytics();
        // Building the ground floor also counts as unlocking its factory.
        if (position == 1) {
            Send::SendMsg(SendType::MissionValueAdd,
                          MakeArgs(MissionType::UnlockFactory, static_cast<double>(factory), factory));
            analytics.designEvent("FactoryUnlock:" + engine::text::formatNumber(factory, "0000"));
        }
        if (IsCurrentFactory()) Send::SendMsg(SendType::ShowNewFloor, MakeArgs(this));
        Send::SendMsg(SendType::MissionValueAdd, MakeArgs(MissionType::ReachFloorAny, static_cast<double>(floorID), 0));
        Send::SendMsg(SendType::MissionValueAdd,
                      MakeArgs(MissionType::ReachFloor, static_cast<double>(position), factory));
        FactoryMgr::Instance().SetCurrentFloor(floorID);
        analytics.designEvent("FloorUnlock:" + engine::text::formatNumber(floorID, "0000"));
    }

    // Completion is checked when the last level after the last prestige is bought, not at the prestige.
    if (IsMax() && m_prestigeLv >= position) FactoryMgr::Instance().CheckAllComplete();

    // Rating prompt: early in the first factory, while its second floor is still unbuilt.
    if (factory == 1 && m_prestigeLv == 0 && FactoryInfo) {
        const FloorInfo* second = FactoryInfo->GetFloorInfoFromID(2);
        if (second && second->Level() == 0) Send::SendMsg(SendType::ShowRate, MakeArgs(floorID, m_level));
    }
}

// Level 7 has a CurStepLevel of 3, so the bar stands at 2 / 5 = 0.4. From level 16 on, progress is
// counted in tenths from LAST_STEP.
float FloorInfo::GetStepProgress() const {
    // Float division: the bar moves within each five-level step.
    if (m_level < 16) return static_cast<float>(CurStepLevel - 1) / static_cast<float>(STEP_MUL);
    return static_cast<float>(m_level - LAST_STEP) / 10.0f;
}

// Integer division picks the step: level 7 gives 2 and level 15 gives 4. From level 16 the number
// rises once per ten levels past LAST_STEP.
int FloorInfo::GetShowStep() const {
    if (m_level < 16) return m_level / STEP_MUL + 1;
    return (m_level - LAST_STEP) / 10 + 4;
}

// ---------------------------------------------------------------------------------------------------------------
// Prestige

bool FloorInfo::IsPrestigeMax() const { return m_prestigeLv >= GetFloorIndexFromAll(); }

// An argument of 0 means the current prestige level, not "no prestige". Each level doubles the
// profit, so level 3 gives 8.
double FloorInfo::GetPrestigeProfit(int _lv) const {
    const int lv = _lv == 0 ? m_prestigeLv : _lv;
    return std::pow(2.0, lv);
}

// No limit is tested here, so callers decide whether a prestige is due. The level goes back to 1
// rather than 0, which keeps the floor built and producing.
void FloorInfo::PrestigeUpgrade() {
    SetPrestigeLv(m_prestigeLv + 1);
    SetLevel(1);
    RefreshData();
    FactoryMgr::Instance().RefreshTotalPerSecondIncome();
    Send::SendMsg(SendType::FloorPrestigeUpgrade, MakeArgs(this));
    const engine::text::Arg args[] = {engine::text::formatNumber(RefFloor->FloorID, "0000"),
                                      engine::text::formatNumber(m_prestigeLv, "000")};
    engine::Engine::current().analytics().designEvent(engine::text::format("PrestigeUp:{0}_{1}", args));
}

void FloorInfo::CheatMax() {
    SetPrestigeLv(GetFloorIndexFromAll());
    // Floors with rate 1 stop one level short of the maximum, leaving one purchase that runs
    // UpgradeSuccess and its completion check.
    SetLevel(RefFloor->GrindRate == 1 ? game::FactoryInfo::MAX_FLOOR_LEVEL - 1 : game::FactoryInfo::MAX_FLOOR_LEVEL);
}

// ---------------------------------------------------------------------------------------------------------------
// Antique and products

void FloorInfo::SetAntique(int index) {
    // The antique changes both the gain and the product shown, and 0 means no antique. The refresh
    // has to follow, as the setter only stores the number.
    SetFloorAntique(index);
    RefreshData();
}

void FloorInfo::Produce() {
    if (!FactoryInfo) {
        engine::logError("Factory Info is null!");
        return;
    }
    ProductInfo* product = FactoryInfo->GetProductInfo();
    product->SetData(this);
    // The search keeps a product that is already on this floor from being listed twice, which
    // would move it twice per frame.
    if (std::find(productInfoList.begin(), productInfoList.end(), product) == productInfoList.end()) {
        productInfoList.push_back(product);
        if (IsCurrentFactory()) Send::SendMsg(SendType::ProductInfoChange, floorIDArgs);
    }
    achievementArgs[1] = BusArg(static_cast<int32_t>(GetProductID()));
    Send::SendMsg(SendType::AddAchievement, achievementArgs);
}

// A product that is not on this floor is ignored, and no message is sent.
void FloorInfo::RemoveProductInfo(game::ProductInfo* productInfo) {
    auto it = std::find(productInfoList.begin(), productInfoList.end(), productInfo);
    if (it == productInfoList.end()) return;
    productInfoList.erase(it);
    if (IsCurrentFactory()) Send::SendMsg(SendType::ProductInfoChange, floorIDArgs);
}

void FloorInfo::AddCoin() {
    if (!FactoryInfo) {
        engine::logError("Factory Info is null!");
        return;
    }
    // Pays the gain cached at the time of the call, so a bonus gained while a product was still
    // travelling counts for it.
    FactoryInfo->AddCoin(gain);
    if (IsCurrentFactory()) FactoryViewMgr::Instance().FloorEarnCoin(RefFloor->FloorID, gain);
}

// ---------------------------------------------------------------------------------------------------------------
// Guardian and raid

void FloorInfo::AddSoldier(game::SoldierInfo* soldierInfo) {
    if (!soldierInfo) {
        engine::logError("error FloorInfo.AddSoldier: null");
        return;
    }
    // The previous guardian is released before the new one is stored. Gain is recomputed after Use
    // and before the message, so listeners read the new value.
    if (UseSoldierInfo) UseSoldierInfo->Unused();
    UseSoldierInfo = soldierInfo;
    soldierInfo->Use(this);
    gain = GetGain();
    Send::SendMsg(SendType::FloorInfoSoldierChange, MakeArgs(this, SoldierMgr::Instance().IsWaitUseSoldier()));
}

// Also works without a guardian; the gain is recomputed and the message sent in either case.
void FloorInfo::RemoveSoldier() {
    if (UseSoldierInfo) UseSoldierInfo->Unused();
    UseSoldierInfo = nullptr;
    gain = GetGain();
    Send::SendMsg(SendType::FloorInfoSoldierChange, MakeArgs(this, SoldierMgr::Instance().IsWaitUseSoldier()));
}

int FloorInfo::GetTapDamage() const {
    const float boost =
        UseSoldierInfo ? 1.0f + UseSoldierInfo->GetSkillAttribute(SoldierAbillity::DAMGETAP_BOOST) : 1.0f;
    // The fraction is cut off, not rounded: a damage of 15 with a boost of 1.25 gives 18.75 and
    // returns 18.
    return static_cast<int>(static_cast<float>(EnemyMgr::Instance().GetTapDamage()) * boost);
}

bool FloorInfo::IsShowSoldierClick() const { return !SoldierMgr::Instance().m_isFirstUnlockSoldier; }

void FloorInfo::BeWaitOccupied() {
    if (m_floorFightState != FloorFightState::WaitOccupy) SetFloorFightState(FloorFightState::WaitOccupy);
}

void FloorInfo::BeOccupied() {
    if (m_floorFightState != FloorFightState::Occupy) SetFloorFightState(FloorFightState::Occupy);
}

void FloorInfo::Defensed() {
    if (m_floorFightState == FloorFightState::Defense) return;
    SetFloorFightState(FloorFightState::Defense);
    if (UseSoldierInfo) UseSoldierInfo->SetFight();
}

void FloorInfo::ResetFightState() {
    SetFloorFightState(FloorFightState::None);
    if (UseSoldierInfo) UseSoldierInfo->SetIdle();
}

// ---------------------------------------------------------------------------------------------------------------
// Small queries

int FloorInfo::GetFloorIndex() const { return (RefFloor->FloorID - 1) % MAX_FLOOR_COUNT; }

// Counts from 1, with the remainder 0 turned into the top place: floor 13 gives 3 and floor 20
// gives 10.
int FloorInfo::GetFloorIndexFromAll() const {
    const int position = RefFloor->FloorID % MAX_FLOOR_COUNT;
    return position == 0 ? MAX_FLOOR_COUNT : position;
}

// True for the ground floor of every factory. It concerns the way a floor is built; whether it
// costs nothing is answered by IsFreeCost.
bool FloorInfo::IsFreeFloor() const { return RefFloor->FloorID % MAX_FLOOR_COUNT == 1; }

std::string FloorInfo::GetFloorName() const {
    // Takes the name from the map of the current factory, whichever factory this floor belongs to;
    // without a map the name is empty.
    const RefMap* map = FactoryMgr::Instance().GetCurrentMap();
    return map ? map->FloorName : std::string();
}

std::string FloorInfo::GetPos() const {
    const int factoryID = FactoryInfo ? FactoryInfo->FactoryID : RefFloor->Factory;
    // Joins the factory id and the grind rate, so factory 2 with rate 3 gives "2-3".
    return std::to_string(factoryID) + "-" + std::to_string(RefFloor->GrindRate);
}

}  // namespace game
