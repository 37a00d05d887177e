#include "game/farm/FarmMinerItemView.h"

#include <algorithm>

#include "game/core/Send.h"
#include "game/farm/FarmChain.h"

namespace game {

void FarmMinerItemView::SetData() {
    moveTime = 0.0f;
    IsDropComplete = false;
    isUse = true;
}

float FarmMinerItemView::Progress() const { return TotalTime > 0.0f ? std::min(moveTime / TotalTime, 1.0f) : 1.0f; }

void FarmMinerItemView::Update(float dt, bool isActive) {
    if (!isUse || IsDropComplete) return;
    // The position is taken before the step, so the end of the path is reached on the frame after it is passed.
    const float at = TotalTime > 0.0f ? moveTime / TotalTime : 1.0f;
    moveTime += moveSpeed * dt;
    if (at >= 1.0f) Drop(isActive);
}

void FarmMinerItemView::Drop(bool isActive) {
    // Until the farm scene drops minerals into its trucks, a mineral is delivered the moment it reaches the end
    // of its path, shown or not, as it always is while the farm is hidden.
    (void)isActive;
    IsDropComplete = true;
    Send::SendMsg(SendType::CollectFarmDropView, MakeArgs(this));
    if (FactoryView) FactoryView->RemoveUseTransport(this);
}

void FarmMinerItemView::ClearData() {
    IsDropComplete = false;
    moveTime = 0.0f;
    isUse = false;
}

}  // namespace game
