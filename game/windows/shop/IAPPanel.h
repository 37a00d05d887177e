#pragma once

#include "game/windows/shop/ShopGroupView.h"

namespace game {

// The shop's diamond packs, one cell per catalogue position.
class IAPPanel : public ShopGroupView {
public:
    using ShopGroupView::ShopGroupView;
    void Refresh() override;
};

}  // namespace game
