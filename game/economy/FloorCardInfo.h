#pragma once

#include <string>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/config/RefFloor.h"

namespace game {

// One face-down card of a floor's choice: a product id and its profit bonus.
struct FloorCardData {
    int cardID = 0;
    float profit = 0.0f;
    bool open = false;
};

// The card choice of one upper floor (positions 6 to 10): the candidates of the current choice and the card
// the player took, which sets the floor's product model and its gain bonus. The choice is saved at once under
// "{FloorID}_FloorCardID" and "{FloorID}_FloorCardProfit".
class FloorCardInfo {
public:
    FloorCardInfo() = default;
    explicit FloorCardInfo(RefFloor* row);

    int floorID = 0;
    RefFloor* refFloor = nullptr;
    // The floor above in the same factory (the top floor wraps to the ground floor).
    int nextFloorID = 0;
    // The same place in the neighbouring factory of the world, and the floor above it there; 0 without one.
    int nextFactoryCurFloorID = 0;
    int nextFactoryNextFloorID = 0;
    ProductType productType{};
    std::vector<FloorCardData> cardList;

    int m_floorCardID = 0;
    float m_floorCardProfit = 0.0f;

    int FloorCardID() const { return m_floorCardID; }
    void SetFloorCardID(int value);
    float FloorCardProfit() const { return m_floorCardProfit; }
    void SetFloorCardProfit(float value);

    // Deals the four face-down candidates: this floor's own product at +0 %, then the floor above at +20 %, the
    // neighbour factory's floor at +40 % and the one above it at +60 %.
    void CheckCanUseCardID();
    // Turns up a card: the first pick is always the first card, later picks a random face-down one. Null when
    // every card is open. The pointer stays valid until the candidates are dealt again.
    FloorCardData* RandomCard(int chooseCount);
    bool CanPickAgain() const;
    void Use(const FloorCardData& data);
    void Reset();
    void ResetAll();

    // The product a card for floor `f` shows; the floor below's product replaces one equal to the card the
    // floor below already chose. 0 when `f` has no row.
    int GetFloorCardID(int f, const FloorCardInfo* below) const;

private:
    void LoadChoice();
    void FindNeighbours();
};

}  // namespace game
