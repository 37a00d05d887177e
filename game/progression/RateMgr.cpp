/*
 * Opens the rating window when a ShowRate message reports a floor and level that match an entry of
 * floorLvDic. Init and Clear work through registered_, so repeated calls neither register nor
 * unregister the handler twice.
 */
#include "game/progression/RateMgr.h"

#include "engine/Engine.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/RateWindow.h"

namespace game {

void RateMgr::Init() {
    if (registered_) return;
    Send::RegisterMsg(SendType::ShowRate, Listener<&RateMgr::OnShowRate>(this));
    registered_ = true;
}

void RateMgr::Clear() {
    if (!registered_ || !GameContext::currentOrNull()) return;
    Send::UnregisterMsg(SendType::ShowRate, Listener<&RateMgr::OnShowRate>(this));
    registered_ = false;
}

void RateMgr::OnShowRate(const Args& _objs) {
    const auto* floor = _objs.size() > 0 ? std::get_if<int32_t>(&_objs[0]) : nullptr;
    const auto* level = _objs.size() > 1 ? std::get_if<int32_t>(&_objs[1]) : nullptr;
    // Both arguments must be present and held as int32_t, otherwise the message is dropped.
    if (!floor || !level) return;
    ShowRateWindow(*floor, *level);
}

void RateMgr::ShowRateWindow(int floorID, int lv) {
    auto it = floorLvDic.find(floorID);
    // The level must match exactly: with the entry {1, 15}, floor 1 at level 16 opens nothing.
    if (it != floorLvDic.end() && it->second == lv) WindowMgr::Instance().OpenWindow<RateWindow>();
}

void RateMgr::ShowRate() {
    engine::Engine::current().services().bridge().callStatic(engine::Services::kRatePluginClass, "ShowRate");
}

}  // namespace game
