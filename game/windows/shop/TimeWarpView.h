#pragma once

#include "game/windows/shop/GroupItemView.h"

namespace game {

// A time-warp cell: the cash the warp pays at the current income, its length and its diamond price.
class TimeWarpView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;

    void SetData(ShopItemInfo* item) override;
    void Refresh() override;
    void OnClick() override;
};

}  // namespace game
