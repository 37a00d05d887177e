#pragma once

#include "game/windows/shop/GroupItemView.h"

namespace game {

class BoostInfo;

// A boost cell: the boost's multiple, the item's name and its diamond price.
class BoostView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;

    BoostInfo* boostInfo = nullptr;

    void SetData(ShopItemInfo* item) override;
    void Refresh() override;
};

}  // namespace game
