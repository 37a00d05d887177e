/*
 * Owns the factories of all worlds, steps those of the current world each frame and times the
 * speed boost and automatic collection. Init loads the saved ids, builds the factories from the
 * floor table and registers the listeners last; other systems then drive much of the class through
 * messages. factoryDic holds all factories, while currentFactoryInfoList is the current world's
 * slice. Switching worlds takes both a new world id and EnterResetWorld, which finds the world's
 * row and rebuilds that slice. Income totals are cached and must be refreshed after the factories'
 * own sums.
 */
#include "game/economy/FactoryMgr.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "game/config/RefFloor.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveReader.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/scene/FactoryViewMgr.h"

namespace game {

namespace {

// The world after the last one: a save there waits for its world reset.
constexpr int kBeyondLastWorldID = 105;
// The only world in which CheckAllComplete looks at the factories themselves.
constexpr int kLastWorldID = 104;
// The last factory of the game; it has neither a next factory nor a portal.
constexpr int kLastFactoryID = 20;

}  // namespace

FactoryMgr::FactoryMgr() = default;
FactoryMgr::~FactoryMgr() = default;

// ---------------------------------------------------------------------------------------------------------------
// Start-up

void FactoryMgr::Init() {
    // Must come first: the world row below is looked up with the id loaded here.
    LoadSaved();

    refWorldDic.clear();
    for (auto [index, row] : game::RefWorld::cacheMap()) refWorldDic.emplace_back(row.WorldID, &row);
    RefWorld = game::RefWorld::GetRef(m_curWorldID);
    const auto& worlds = game::RefWorld::cacheMap();
    // Taken from the last row, so the table has to be sorted with its highest world at the end.
    maxWorldID = worlds.empty() ? 0 : worlds.at(worlds.size() - 1).second.Index;

    // One factory per factory id of the floor table, in order of first appearance, for all worlds.
    std::vector<int> order;
    // The map collects each factory's rows but has no order of its own, so order records first
    // appearances. Rows of factories 1, 1, 2, 1 give the order 1, 2 and three rows for factory 1.
    std::unordered_map<int, std::vector<const game::RefFloor*>> groups;
    for (auto [id, row] : game::RefFloor::cacheMap()) {
        auto [it, added] = groups.try_emplace(row.Factory);
        if (added) order.push_back(row.Factory);
        it->second.push_back(&row);
    }
    // The two other lists point into this one, so all three are cleared together to leave no
    // dangling pointers.
    factories.clear();
    factoryDic.clear();
    currentFactoryInfoList.clear();
    for (int factoryID : order) {
        factories.push_back(std::make_unique<game::FactoryInfo>(factoryID, groups[factoryID]));
        factoryDic.emplace_back(factoryID, factories.back().get());
    }
    // Each factory summed its own income in its constructor, so the total can be formed now.
    RefreshTotalPerSecondIncome();

    turnStartDic = {{10, 0}, {20, 5}, {40, 10}, {60, 15}, {MAX_TURN_KEY, 20}};
    // Needs the factories in place, because it also refreshes the profit of each one.
    RefreshProfit();
    SetCurrentWorldFactory();
    // Registered last, so no listener runs on a half-built manager.
    InitMsg();
}

void FactoryMgr::LoadSaved() {
    // Only ids some table row has are used; a world beyond the last one is a save waiting for its world reset.
    std::vector<int> worlds, factoryIDs, floorIDs;
    for (auto [index, row] : game::RefWorld::cacheMap()) worlds.push_back(row.WorldID);
    for (auto [id, row] : game::RefFloor::cacheMap()) {
        factoryIDs.push_back(row.Factory);
        floorIDs.push_back(row.FloorID);
    }
    // A factory id occurs once per floor row, so the lists are sorted and stripped of repeats
    // before they serve as the sets of known ids.
    for (auto* ids : {&worlds, &factoryIDs, &floorIDs}) {
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    using Unknown = SaveReader::UnknownId;
    // The 1 and the 100 below are also the factory and world that Reset writes; keep the two
    // places in step.
    m_curFactoryID = SaveReader::Id(CURRENT_FACTORY_ID_KEY, 1, factoryIDs, "a factory");
    m_curWorldID = SaveReader::Id(CUR_WORLD_ID_KEY, 100, worlds, "a world", Unknown::Nearest, true);
    m_currentFloor = SaveReader::Id(CURRENT_FLOOR, 1, floorIDs, "a floor");
}

void FactoryMgr::RefreshProfit() {
    auto& upgrades = UpgradeMgr::Instance();
    // The factor 60 turns minutes into the seconds the timers count: a profit of 2 adds 120
    // seconds. Update reads these values each frame, so a change also affects a boost or
    // collection already running.
    extraAutoTime = 60.0f * upgrades.GetProfit(ProfitType::AutoCollectTime);
    extraBoostTime = 60.0f * upgrades.GetProfit(ProfitType::BoostTime);
    for (auto& [id, factory] : factoryDic) factory->RefreshProfit();
}

// Rebuilds the slice of factories that Update and TotalCollect work on. With no world row it stays
// empty, and both then touch no factory.
void FactoryMgr::SetCurrentWorldFactory() {
    currentFactoryInfoList.clear();
    if (!RefWorld) return;
    // Both ends belong to the world: a range of 5 to 8 takes factories 5, 6, 7 and 8. They keep
    // the order of factoryDic, which GetLasterUnlockFloorID relies on when it takes the last one.
    for (auto& [id, factory] : factoryDic)
        if (id >= RefWorld->StartFactory && id <= RefWorld->EndFactory) currentFactoryInfoList.push_back(factory);
}

// Each entry needs its twin in ClearMsg with the same message and method. A listener added only
// here would stay registered with a pointer to this object.
void FactoryMgr::InitMsg() {
    Send::RegisterMsg(SendType::SaveGame, Listener<&FactoryMgr::OnSaveGame>(this));
    Send::RegisterMsg(SendType::OpenBoost, Listener<&FactoryMgr::OnOpenBoost>(this));
    Send::RegisterMsg(SendType::CEOUpgrade, Listener<&FactoryMgr::OnCEOUpgrade>(this));
    Send::RegisterMsg(SendType::ResearchRefresh, Listener<&FactoryMgr::OnUpgradeRefresh>(this));
    Send::RegisterMsg(SendType::OfflineTimeGain, Listener<&FactoryMgr::OnOfflineTimeGain>(this));
    Send::RegisterMsg(SendType::OpenAutoCollect, Listener<&FactoryMgr::OnOpenAutoCollect>(this));
    Send::RegisterMsg(SendType::AchievementProfitChange, Listener<&FactoryMgr::OnAchievementProfitChange>(this));
    Send::RegisterMsg(SendType::TrySetTotalSecondIncome, Listener<&FactoryMgr::OnTrySetTotalSecondIncome>(this));
    Send::RegisterMsg(SendType::AddOilEarn, Listener<&FactoryMgr::OnAddOilEarn>(this));
}

void FactoryMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::SaveGame, Listener<&FactoryMgr::OnSaveGame>(this));
    Send::UnregisterMsg(SendType::OpenBoost, Listener<&FactoryMgr::OnOpenBoost>(this));
    Send::UnregisterMsg(SendType::CEOUpgrade, Listener<&FactoryMgr::OnCEOUpgrade>(this));
    Send::UnregisterMsg(SendType::ResearchRefresh, Listener<&FactoryMgr::OnUpgradeRefresh>(this));
    Send::UnregisterMsg(SendType::OfflineTimeGain, Listener<&FactoryMgr::OnOfflineTimeGain>(this));
    Send::UnregisterMsg(SendType::OpenAutoCollect, Listener<&FactoryMgr::OnOpenAutoCollect>(this));
    Send::UnregisterMsg(SendType::AchievementProfitChange, Listener<&FactoryMgr::OnAchievementProfitChange>(this));
    Send::UnregisterMsg(SendType::TrySetTotalSecondIncome, Listener<&FactoryMgr::OnTrySetTotalSecondIncome>(this));
    Send::UnregisterMsg(SendType::AddOilEarn, Listener<&FactoryMgr::OnAddOilEarn>(this));
}

// ---------------------------------------------------------------------------------------------------------------
// Listeners

void FactoryMgr::OnSaveGame(const Args&) {
    // Factories outside the current world are saved too, since they can still hold uncollected
    // coin.
    for (auto& [id, factory] : factoryDic) factory->SaveData();
}

void FactoryMgr::OnOpenBoost(const Args&) {
    // Opening a boost while one is running starts the time over; what was left is not added.
    boostTime = 0.0f;
    BoostOpen = true;
    Send::SendMsg(SendType::SpeedBoostOpen, MakeArgs(true));
}

void FactoryMgr::OnCEOUpgrade(const Args&) {
    for (auto& [id, factory] : factoryDic) factory->RefreshFloorData();
}

void FactoryMgr::OnUpgradeRefresh(const Args&) { RefreshProfit(); }

void FactoryMgr::OnOfflineTimeGain(const Args& args) {
    // The away time travels as a long; an int is taken as well.
    int64_t seconds = 0;
    // Without arguments small stays null and the call falls through to ArgAt, whose failure ends
    // it.
    if (auto* small = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]))
        seconds = *small;
    else if (!ArgAt(args, 0, seconds))
        return;
    // Every world's factories are paid, the old worlds' too.
    for (auto& [id, factory] : factoryDic) factory->OffTimeGain(seconds);
}

void FactoryMgr::OnOpenAutoCollect(const Args&) {
    AutoCollect = true;
    // Both times are zeroed together because Update works with their difference. The first
    // collection happens right away, and the next is due one offsetCollectTime later.
    collectTime = 0.0f;
    lastCollectTime = 0.0f;
    TotalCollect();
    Send::SendMsg(SendType::AutoCollectOpen, MakeArgs(true));
}

void FactoryMgr::OnAchievementProfitChange(const Args&) { RefreshProfit(); }

void FactoryMgr::OnTrySetTotalSecondIncome(const Args&) { RefreshTotalPerSecondIncome(); }

// Takes the factory id and the well. Both are checked before any coin is paid, so a malformed
// message changes nothing.
void FactoryMgr::OnAddOilEarn(const Args& args) {
    int factoryID = 0;
    if (!ArgAt(args, 0, factoryID)) return;
    if (args.size() < 2) {
        ArgError(1);
        return;
    }
    game::FactoryInfo* factory = GetFacotryInfoFromID(factoryID);
    if (!factory) return;
    // The earning is one second of the factory's income. It goes straight to the wallet, past the
    // uncollected coin and the boost multiple in FactoryInfo::AddCoin.
    const double amount = factory->FloorsPerSecondIncome;
    CurrencyMgr::Instance().AddCoin(amount);
    // The well travels on unchanged, with its type, to the views that show the earning.
    Send::SendMsg(SendType::ShowOilEarn, Args{BusArg(amount), args[1]});
}

// ---------------------------------------------------------------------------------------------------------------
// Frame step

void FactoryMgr::Update() {
    // Chosen before the timer advances, so the frame in which the boost runs out is still played
    // at boost speed.
    const float speed = BoostOpen ? BoostMul : DefaultMul;
    // By index: a listener reached from a floor may switch the world and so this list.
    for (size_t i = 0; i < currentFactoryInfoList.size(); ++i) currentFactoryInfoList[i]->Update(speed);

    const float dt = engine::Engine::current().clock().delta();
    if (BoostOpen) {
        boostTime += dt;
        if (boostTime >= MAX_BOOST_TIME + extraBoostTime) {
            // The state is cleared before the message, so listeners that ask already find the
            // boost closed.
            BoostOpen = false;
            boostTime = 0.0f;
            Send::SendMsg(SendType::SpeedBoostOpen, MakeArgs(false));
        }
    }
    if (AutoCollect) {
        collectTime += dt;
        // At most one collection per frame, however long the frame.
        if (collectTime - lastCollectTime >= offsetCollectTime) {
            // Set to the current time rather than moved on by one offset, so any overshoot is
            // dropped. With an offset of 1, a step from 0 to 3.5 collects once and the next
            // collection is due at 4.5.
            lastCollectTime = collectTime;
            TotalCollect();
        }
        // Tested after the collection, so the closing frame can still collect. Clearing both times
        // makes GetCollectTime report the full length again.
        if (collectTime >= MAX_COLLEC_TIME + extraAutoTime) {
            collectTime = 0.0f;
            lastCollectTime = 0.0f;
            AutoCollect = false;
            Send::SendMsg(SendType::AutoCollectOpen, MakeArgs(false));
        }
    }
}

void FactoryMgr::TotalCollect() {
    for (size_t i = 0; i < currentFactoryInfoList.size(); ++i) currentFactoryInfoList[i]->CollectCoin();
    // The current factory's own message goes out midway through the loop, before later factories
    // have paid in. This one follows when the wallet holds the whole sum.
    Send::SendMsg(SendType::FactoryCoinChange, MakeArgs(m_curFactoryID));
}

float FactoryMgr::GetBoostSpeedMul() const { return BoostOpen ? BoostMul : 1.0f; }

// Whole seconds left, with the fraction cut off. While no boost runs boostTime is 0, so the result
// is the full length rather than 0.
int FactoryMgr::GetBoostTime() const { return static_cast<int>(MAX_BOOST_TIME + extraBoostTime - boostTime); }

int FactoryMgr::GetCollectTime() const { return static_cast<int>(MAX_COLLEC_TIME + extraAutoTime - collectTime); }

// ---------------------------------------------------------------------------------------------------------------
// Saved properties

void FactoryMgr::SetCurFactoryID(int value) {
    // Stored before the message, so listeners of FactoryChange read the new id. The id is not
    // checked against the factories here.
    m_curFactoryID = value;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, value);
    Send::SendMsg(SendType::FactoryChange);
}

// Changes only the number and its save. RefWorld and the list of current factories stay with the
// old world until EnterResetWorld runs.
void FactoryMgr::SetCurWorldID(int value) {
    m_curWorldID = value;
    LocalSave::SetInt(CUR_WORLD_ID_KEY, value);
}

void FactoryMgr::SetCurrentFloor(int value) {
    m_currentFloor = value;
    LocalSave::SetInt(CURRENT_FLOOR, value);
}

// ---------------------------------------------------------------------------------------------------------------
// Lookups

game::FactoryInfo* FactoryMgr::GetCurrentFactory() const { return GetFacotryInfoFromID(m_curFactoryID); }

// An unknown id gives null and a log entry; GetFloorInfoFromID below returns null silently.
game::FactoryInfo* FactoryMgr::GetFacotryInfoFromID(int id) const {
    for (const auto& [key, factory] : factoryDic)
        if (key == id) return factory;
    engine::logError("FactoryInfo is null: " + std::to_string(id));
    return nullptr;
}

game::FloorInfo* FactoryMgr::GetFloorInfoFromID(int facotryID, int floorID) const {
    for (const auto& [key, factory] : factoryDic)
        if (key == facotryID) return factory->GetFloorInfoFromID(floorID);
    return nullptr;
}

const game::RefMap* FactoryMgr::GetCurrentMap() const { return GetMapFromID(m_curFactoryID); }

const game::RefMap* FactoryMgr::GetMapFromID(int id) const { return game::RefMap::GetRef(id); }

// Returns the table key of the first row whose EndFactory reaches the id, so the rows must ascend.
// With worlds ending at 5 and 10, factory 6 gets the key of the second. An id past the last end
// gets the last row's key.
int FactoryMgr::GetWorldID(int factoryID) const {
    const auto& worlds = game::RefWorld::cacheMap();
    if (worlds.empty()) return 0;
    for (auto [index, row] : worlds)
        if (row.EndFactory >= factoryID) return index;
    return worlds.at(worlds.size() - 1).first;
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

int FactoryMgr::GetNextFactoryID(bool isNext) const {
    const int id = m_curFactoryID;
    if (!isNext) {
        const int start = RefWorld ? RefWorld->StartFactory : 1;
        // Going back stops at the world's first factory: with a start of 5, factory 6 leads to 5
        // and factory 5 leads to 0.
        return id - 1 > start - 1 ? id - 1 : 0;
    }
    if (id == kLastFactoryID) return 0;
    // Without a world row the number of factories serves as the limit, which presumes ids that run
    // from 1 without gaps.
    const int limit = RefWorld ? RefWorld->EndFactory : static_cast<int>(factoryDic.size());
    const int next = id + 1;
    if (next > limit) return 0;
    bool exists = false;
    game::FactoryInfo* current = nullptr;
    for (const auto& [key, factory] : factoryDic) {
        if (key == next) exists = true;
        if (key == id) current = factory;
    }
    // Going forward needs the current factory's first floor to be bought; the next factory only
    // has to exist and may still be locked.
    return exists && current && current->IsUnlock() ? next : 0;
}

game::FactoryInfo* FactoryMgr::GetNextFactory(bool isNext) const {
    return GetFacotryInfoFromID(GetNextFactoryID(isNext));
}

bool FactoryMgr::IsShowNextWorld() const { return GetNextFactoryID(true) != 0; }

// Inside the portal there is always a way back, even from the world's first factory.
bool FactoryMgr::IsShowPreWorld() const { return GetNextFactoryID(false) > 0 || InPortal; }

bool FactoryMgr::IShowPortalworld() const {
    if (!RefWorld) {
        engine::logError("RefWorld is null!");
        return false;
    }
    if (m_curFactoryID == kLastFactoryID) return false;
    // The portal appears only on the world's last factory, with no factory after it, while not
    // already inside, and if the table has a higher world.
    return GetNextFactoryID(true) == 0 && m_curFactoryID == RefWorld->EndFactory && !InPortal &&
           m_curWorldID < maxWorldID;
}

void FactoryMgr::EnterNextWorld() {
    // The id has to change first, because EnterResetWorld finds the row by it. It is saved even if
    // no row matches, in which case the current list ends up empty.
    SetCurWorldID(m_curWorldID + 1);
    EnterResetWorld();
}

void FactoryMgr::EnterResetWorld() {
    RefWorld = game::RefWorld::GetRef(m_curWorldID);
    if (!RefWorld) {
        currentFactoryInfoList.clear();
        return;
    }
    // Listeners of WorldChange still see the old current factory.
    Send::SendMsg(SendType::WorldChange, MakeArgs(RefWorld->StartFactory));
    // FactoryChange is sent from this call, before the list below is rebuilt, so its listeners see
    // the new factory id next to the old world's list.
    SetCurFactoryID(RefWorld->StartFactory);
    SetCurrentWorldFactory();
}

// Both ends count: factories 5 to 8 give 4.
int FactoryMgr::GetPointCount() const { return RefWorld ? RefWorld->EndFactory + 1 - RefWorld->StartFactory : 0; }

namespace {

game::FactoryInfo* FindFactory(const FactoryMgr::FactoryDicType& dic, int id) {
    for (const auto& [key, factory] : dic)
        if (key == id) return factory;
    engine::logError("factoryInfo is null : " + std::to_string(id));
    return nullptr;
}

}  // namespace

bool FactoryMgr::IsFactoryInfoComplete(int index) const {
    // The index counts from the world's first factory: with a start of 5, index 2 means factory 7.
    // An id that is not found counts as not complete.
    game::FactoryInfo* factory = FindFactory(factoryDic, (RefWorld ? RefWorld->StartFactory : 0) + index);
    return factory && factory->IsCompleted();
}

bool FactoryMgr::IsFactoryInfoFinish(int index) const {
    game::FactoryInfo* factory = FindFactory(factoryDic, (RefWorld ? RefWorld->StartFactory : 0) + index);
    return factory && factory->IsFinished();
}

// ---------------------------------------------------------------------------------------------------------------
// Completion and reset

bool FactoryMgr::CheckAllComplete() {
    // A world id past the last one means the reset is already due, so the factories are not
    // examined again.
    if (m_curWorldID >= kBeyondLastWorldID) {
        WorldLvUp();
        return true;
    }
    if (m_curWorldID != kLastWorldID) return false;
    const int count = GetPointCount();
    // One unfinished factory is enough to hold the reset back.
    for (int i = 0; i < count; ++i)
        if (!IsFactoryInfoFinish(i)) return false;
    WorldLvUp();
    return true;
}

// Only asks for the reset; the data here stays as it is until Reset is called.
void FactoryMgr::WorldLvUp() { Send::SendMsg(SendType::TryResetWorld); }

void FactoryMgr::Reset() {
    // Written directly instead of through SetCurFactoryID, so no FactoryChange goes out from here.
    m_curFactoryID = 1;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, 1);
    SetCurWorldID(100);
    for (auto& [id, factory] : factoryDic) factory->Reset();
    // Each factory has just recomputed its own income, so the total has to be formed after the
    // loop.
    RefreshTotalPerSecondIncome();
}

// ---------------------------------------------------------------------------------------------------------------
// Income and counts

void FactoryMgr::RefreshTotalPerSecondIncome() {
    // Adds up the stored sums of all worlds' factories; it does not make them recompute. Refresh a
    // factory's own sum first, or the total keeps its old value.
    double sum = 0.0;
    for (const auto& [id, factory] : factoryDic) sum += factory->FloorsPerSecondIncome;
    FactorysPerSecondIncome = sum;
}

bool FactoryMgr::HasIncome() const {
    return ResetWorldMgr::Instance().ResetWorldLevel > 0 || FactorysPerSecondIncome > 0.0;
}

// Counts by level, whereas FactoryInfo::GetUnlockFloorCount goes by build state.
int FactoryMgr::CheckUnlockFloorCount(int factoryKey) const {
    for (const auto& [key, factory] : factoryDic) {
        if (key != factoryKey) continue;
        int count = 0;
        for (game::FloorInfo* floor : factory->UseFloorInfoList())
            if (floor->Level() > 0) ++count;
        return count;
    }
    engine::logError("factoryDic is nil!");
    return 0;
}

int FactoryMgr::GetUnlcokFloorCount() const {
    game::FactoryInfo* factory = GetCurrentFactory();
    return factory ? factory->GetUnlockFloorCount() : 0;
}

// Spans all worlds, but a factory whose first floor is not bought adds nothing, whatever the state
// of its other floors.
int FactoryMgr::GetCurrentUnlockCount() const {
    int count = 0;
    for (const auto& [id, factory] : factoryDic)
        if (factory->IsUnlock()) count += factory->GetUnlockFloorCount();
    return count;
}

int FactoryMgr::GetProductTypeCount(game::FactoryType type) const {
    int count = 0;
    for (const auto& [id, factory] : factoryDic) count += factory->GetProductTypeCount(type);
    return count;
}

bool FactoryMgr::IsLastFloorCanUnlock() const {
    game::FactoryInfo* factory = GetCurrentFactory();
    if (!factory) return false;
    // With false this is the first floor not yet built. It must be affordable and have no unlock
    // time left.
    game::FloorInfo* floor = factory->GetLastFloor(false);
    return floor && floor->CanUnlock() && floor->UnlockTime() <= 0;
}

int FactoryMgr::GetLasterUnlockFloorID() const {
    if (currentFactoryInfoList.empty()) return 0;
    // Looks at the last factory of the current world, not the one on screen; 0 means nothing is
    // built there.
    game::FloorInfo* floor = currentFactoryInfoList.back()->GetLastFloor(true);
    return floor ? floor->RefFloor->FloorID : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Entries the game does not reach yet

int FactoryMgr::GetTurnStart() const {
    const int floorID = GetLasterUnlockFloorID();
    // Keys are upper bounds in ascending order, and the first one that reaches the floor id wins:
    // floor 10 gives 0, floor 11 gives 5 and floor 61 falls to MAX_TURN_KEY with 20.
    for (const auto& [key, value] : turnStartDic)
        if (key >= floorID) return value;
    for (const auto& [key, value] : turnStartDic)
        if (key == MAX_TURN_KEY) return value;
    return 0;
}

std::vector<game::FactoryInfo*> FactoryMgr::GetCurrnetUnlockFactory() const {
    std::vector<game::FactoryInfo*> list;
    for (game::FactoryInfo* factory : currentFactoryInfoList)
        if (factory->IsUnlock()) list.push_back(factory);
    return list;
}

// Here level is the least number of built floors a factory must have, not the level of a floor.
std::vector<game::FactoryInfo*> FactoryMgr::GetCurrnetUnlockFactory(int level) const {
    std::vector<game::FactoryInfo*> list;
    for (game::FactoryInfo* factory : currentFactoryInfoList)
        if (factory->IsUnlock() && factory->GetUnlockFloorCount() >= level) list.push_back(factory);
    return list;
}

int FactoryMgr::GetPortalID() const {
    if (!RefWorld) {
        engine::logError("refWorld is Null");
        return 100;
    }
    return RefWorld->Index;
}

bool FactoryMgr::IsCanPortal() const { return RefWorld && m_curWorldID < maxWorldID; }

void FactoryMgr::UnlockAll() {
    // Each factory sends its own UnlockAllView; the view call and RefreshNewWorld follow once for
    // all of them.
    for (auto& [id, factory] : factoryDic) factory->UnlockAll();
    FactoryViewMgr::Instance().HideSoild();
    Send::SendMsg(SendType::RefreshNewWorld);
}

void FactoryMgr::UnlockCurrentAll() {
    if (game::FactoryInfo* factory = GetCurrentFactory()) factory->UnlockAll();
    FactoryViewMgr::Instance().HideSoild();
    Send::SendMsg(SendType::RefreshNewWorld);
}

void FactoryMgr::CheatMax() {
    for (game::FactoryInfo* factory : currentFactoryInfoList)
        for (game::FloorInfo* floor : factory->UseFloorInfoList()) floor->CheatMax();
}

}  // namespace game
