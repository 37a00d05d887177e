#pragma once

#include <string>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class ProductInfo;

// The manager of the 3D factory scene. The scene comes with the views; until then it keeps the logical part of
// its work — moving between the factories of the world and in and out of the portal — and the economy's three
// direct calls do nothing.
class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    // Runs twice at start-up (once before and once after the farm scene is built); the second run changes nothing.
    void Init();
    void InitMsg();
    void ClearMsg();

    // A floor of the chosen factory earned `gain` (unboosted).
    void FloorEarnCoin(int /*floorID*/, double /*gain*/) {}
    // A product of the world reached the end of its floor.
    void MoveComplete(int /*FloorID*/, const std::string& /*ProductSID*/, ProductInfo* /*productInfo*/) {}
    // Hides the soil of the current factory view.
    void HideSoild() {}

private:
    void NextFactor(bool isNext);
    void OnNextFactory(const Args&) { NextFactor(true); }
    void OnPreFactory(const Args&) { NextFactor(false); }
    void OnShowPortal(const Args&);
    void OnHidePortal(const Args&);
};

}  // namespace game
