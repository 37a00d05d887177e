/*
 * Finds the products that a floor's card choice can offer and remembers the one taken.
 * Construction derives the ids of the neighbouring floors and reads the saved choice;
 * CheckCanUseCardID later turns those ids into candidates, RandomCard opens them, and Use stores
 * the picked id and bonus in memory and in the save. Dealing has to come before picking, because
 * RandomCard works on the dealt list.
 */
#include "game/economy/FloorCardInfo.h"

#include "engine/Engine.h"
#include "game/config/RefMap.h"
#include "game/core/LocalSave.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/FloorInfo.h"

namespace game {

namespace {

constexpr int kFloorsPerFactory = FloorInfo::MAX_FLOOR_COUNT;

std::string CardIDKey(int floorID) { return std::to_string(floorID) + "_FloorCardID"; }
std::string CardProfitKey(int floorID) { return std::to_string(floorID) + "_FloorCardProfit"; }

}  // namespace

FloorCardInfo::FloorCardInfo(RefFloor* row) : floorID(row->FloorID), refFloor(row) {
    // With ten floors per factory, floor 17 gives 18, while floor 20 wraps to 20 - 9 = 11.
    nextFloorID = floorID % kFloorsPerFactory == 0 ? floorID - (kFloorsPerFactory - 1) : floorID + 1;
    productType = RefMap::cacheMap().contains(row->Factory) ? row->ProductType : ProductType{};
    LoadChoice();
    FindNeighbours();
}

void FloorCardInfo::LoadChoice() {
    m_floorCardID = LocalSave::GetInt(CardIDKey(floorID), 0);
    m_floorCardProfit = LocalSave::GetFloat(CardProfitKey(floorID), 0.0f);
}

void FloorCardInfo::FindNeighbours() {
    const auto& floors = RefFloor::cacheMap();
    int offset = 0;
    const int up = floorID + kFloorsPerFactory;
    const RefFloor* upRow = floors.find(up);
    auto& factories = FactoryMgr::Instance();
    // The floor one factory up counts only if it lies in the same world, so the end of one world
    // does not offer products of the next.
    if (upRow && floors.size() >= static_cast<size_t>(up) &&
        factories.GetWorldID(upRow->Factory) == factories.GetWorldID(refFloor->Factory)) {
        offset = kFloorsPerFactory;
    } else if (floors.contains(floorID - kFloorsPerFactory)) {
        // The last factory of a world takes its cards from the factory before it.
        offset = -kFloorsPerFactory;
    }
    // Adding the offset to nextFloorID keeps its wrap: floor 20 with offset 10 gives 30 and 21.
    nextFactoryCurFloorID = offset != 0 ? floorID + offset : 0;
    nextFactoryNextFloorID = offset != 0 ? nextFloorID + offset : 0;
}

void FloorCardInfo::SetFloorCardID(int value) {
    m_floorCardID = value;
    LocalSave::SetInt(CardIDKey(floorID), value);
}

void FloorCardInfo::SetFloorCardProfit(float value) {
    m_floorCardProfit = value;
    LocalSave::SetFloat(CardProfitKey(floorID), value);
}

int FloorCardInfo::GetFloorCardID(int f, const FloorCardInfo* below) const {
    const RefFloor* row = RefFloor::GetRef(f);
    if (!row) return 0;
    // Two stacked floors never show the same product: a card equal to the one the floor below took shows
    // that floor's own product instead.
    if (below && below->refFloor && row->ProductID == below->m_floorCardID) return below->refFloor->ProductID;
    return row->ProductID;
}

void FloorCardInfo::CheckCanUseCardID() {
    // The floor below position 6 has no card info, so GetInfo returns null and no duplicate is
    // replaced there.
    const FloorCardInfo* below =
        floorID % kFloorsPerFactory == 1 ? nullptr : FloorCardMgr::Instance().GetInfo(floorID - 1);
    cardList.clear();
    cardList.push_back({GetFloorCardID(floorID, below), 0.0f, false});
    cardList.push_back({GetFloorCardID(nextFloorID, below), 0.2f, false});
    cardList.push_back({GetFloorCardID(nextFactoryCurFloorID, below), 0.4f, false});
    cardList.push_back({GetFloorCardID(nextFactoryNextFloorID, below), 0.6f, false});
}

FloorCardData* FloorCardInfo::RandomCard(int chooseCount) {
    if (cardList.empty()) return nullptr;
    FloorCardData* card = nullptr;
    if (chooseCount == 1) {
        card = &cardList.front();
    } else {
        // Pointers into cardList, not copies, so that setting open marks the dealt card itself.
        std::vector<FloorCardData*> closed;
        for (auto& c : cardList)
            if (!c.open) closed.push_back(&c);
        if (closed.empty()) return nullptr;
        card = closed[engine::Engine::current().random().range(0, static_cast<int>(closed.size()))];
    }
    card->open = true;
    return card;
}

bool FloorCardInfo::CanPickAgain() const {
    for (const auto& c : cardList)
        if (!c.open) return true;
    return false;
}

void FloorCardInfo::Use(const FloorCardData& data) {
    SetFloorCardID(data.cardID);
    SetFloorCardProfit(data.profit);
}

void FloorCardInfo::Reset() {
    SetFloorCardID(0);
    SetFloorCardProfit(0.0f);
}

// Unlike Reset, this writes nothing: it reads both values from the save again, so they turn 0 only
// when the save holds 0 or has no entry.
void FloorCardInfo::ResetAll() { LoadChoice(); }

}  // namespace game
