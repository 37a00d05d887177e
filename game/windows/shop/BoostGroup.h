#pragma once

#include "game/windows/shop/ShopGroupView.h"

namespace game {

// The shop's boosts: timed income multipliers for diamonds.
class BoostGroup : public ShopGroupView {
public:
    using ShopGroupView::ShopGroupView;
    void Refresh() override;
};

}  // namespace game
