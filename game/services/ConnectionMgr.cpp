/*
 * Times and counts the network tests once inCheck is set. CheckNetwork sets it, at the start of
 * battle or on a floor-unlock message, and OnUpdate then does the timing, the counting and the
 * opening of the window.
 */
#include "game/services/ConnectionMgr.h"

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "game/economy/FactoryMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/ConnectionTipWindow.h"

namespace game {

STRATA_REGISTER_COMPONENT(ConnectionMgr);

void ConnectionMgr::InitMsg() {
    Send::RegisterMsg(SendType::FloorUnlock, Listener<&ConnectionMgr::OnFloorUnlock>(this));
}

void ConnectionMgr::ClearMsg() {
    // This also runs from onDestroy, where the game context may already be gone, so the listener
    // is taken off only while one exists.
    if (GameContext::currentOrNull())
        Send::UnregisterMsg(SendType::FloorUnlock, Listener<&ConnectionMgr::OnFloorUnlock>(this));
}

void ConnectionMgr::CheckNetwork() {
    // Once on, it stays on, and the floor count is not asked again.
    if (!inCheck) inCheck = FactoryMgr::Instance().CheckUnlockFloorCount(1) > 1;
}

bool ConnectionMgr::HasInternet() const {
    auto* ads = ZarnGames::AdManager::Instance();
    if (ads && ads->removeADType != ZarnGames::RemoveADType::None) return true;
    return engine::Engine::current().services().reachability().online();
}

void ConnectionMgr::OnUpdate(float dt) {
    auto* ads = ZarnGames::AdManager::Instance();
    if (ads && ads->removeADType != ZarnGames::RemoveADType::None) return;
    // The cheap tests first: most frames end here without looking up the window.
    if (!inCheck || linkCount >= maxLinkCount) return;
    // An open reminder also holds the clock, as curTime grows only below this line.
    if (WindowMgr::Instance().IsOpen(std::string(ConnectionTipWindow::kTypeName))) return;
    curTime += dt;
    if (curTime < checkTime) return;
    curTime = 0;
    if (HasInternet()) {
        ++linkCount;
        engine::logInfo("【CheckInternet】: linkCount:" + std::to_string(linkCount));
        return;
    }
    // A failure restarts the row of successes, but a success leaves notLinkCount alone: fail,
    // success, fail opens the window.
    linkCount = 0;
    ++notLinkCount;
    engine::logInfo("【CheckInternet】: notLinkCount:" + std::to_string(notLinkCount));
    if (notLinkCount >= maxNotLinkCount) {
        notLinkCount = 0;
        WindowMgr::Instance().OpenWindow<ConnectionTipWindow>();
    }
}

}  // namespace game
