/*
 * Owns one RandomRewardView for each RandomRewardType member and steps them with the frame's time;
 * calling Init again destroys the old views, so pointers from GetView must not outlive it.
 */
#include "game/farm/FarmRandomRewardMgr.h"

#include "engine/Engine.h"

namespace game {

void FarmRandomRewardMgr::Init() {
    viewList.clear();
    for (auto& m : engine::enumMembers<RandomRewardType>())
        viewList.push_back(std::make_unique<RandomRewardView>(static_cast<RandomRewardType>(m.value)));
}

void FarmRandomRewardMgr::Update() {
    const float dt = engine::Engine::current().clock().delta();
    for (auto& v : viewList) v->m_Update(dt);
}

RandomRewardView* FarmRandomRewardMgr::GetView(RandomRewardType type) const {
    for (auto& v : viewList)
        if (v->type == type) return v.get();
    return nullptr;
}

}  // namespace game
