/*
 * Moves a pooled product along its floor by adding up scaled time, pays the floor once on arrival
 * and then detaches itself. SetData arms a run, Update drives it and ClearData ends it, so a
 * detached product ignores Update until the next SetData.
 */
#include "game/economy/ProductInfo.h"

#include <utility>

#include "engine/Engine.h"
#include "game/economy/FloorInfo.h"
#include "game/scene/FactoryViewMgr.h"

namespace game {

ProductInfo::ProductInfo(std::string sid) : SID(std::move(sid)) {}

void ProductInfo::SetData(game::FloorInfo* floorInfo) {
    FloorInfo = floorInfo;
    Progress = 0.0f;
    curTime = 0.0f;
    productMoveTime = floorInfo ? floorInfo->ProductMoveTime() : 3.0f;
    State = ItemState::InUse;
    ProductType = floorInfo ? floorInfo->RefFloor->ProductType : game::ProductType{};
}

void ProductInfo::Update(float speedMul) {
    if (State != ItemState::InUse || !FloorInfo) return;
    curTime += engine::Engine::current().clock().delta() * speedMul;
    // With a move time of 3 and speedMul 2, progress reaches 1 after 1.5 real seconds.
    Progress = curTime / productMoveTime;
    if (Progress < 1.0f) return;
    curTime = 0.0f;
    game::FloorInfo* floor = FloorInfo;
    floor->AddCoin();
    FactoryViewMgr::Instance().MoveComplete(floor->RefFloor->FloorID, SID, this);
    // Must come last, since it drops the floor link that the payment and MoveComplete rely on.
    // Progress keeps its final value, so IsComplete stays true until SetData.
    ClearData();
}

void ProductInfo::ClearData() {
    if (FloorInfo) FloorInfo->RemoveProductInfo(this);
    FloorInfo = nullptr;
    State = ItemState::None;
}

game::ProductType ProductInfo::GetProductType() const {
    if (FloorInfo && FloorInfo->FloorAntique() > 0) return game::ProductType::MineralReplace;
    return ProductType;
}

}  // namespace game
