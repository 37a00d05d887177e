#pragma once

#include "game/windows/shop/ShopGroupView.h"

namespace game {

// The shop's time warps: instant cash for diamonds.
class TimeWarpGroup : public ShopGroupView {
public:
    using ShopGroupView::ShopGroupView;
    void Refresh() override;
};

}  // namespace game
