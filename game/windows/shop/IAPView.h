#pragma once

#include "game/windows/shop/GroupItemView.h"

namespace game {

class IAPData;

// A diamond-pack cell: the pack's picture, its diamonds and the store's price; buying goes through the store
// with the wait window.
class IAPView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;

    const IAPData* iapData = nullptr;

    void SetIAPData(const IAPData* data);
    void Refresh() override;
    void OnClick() override;
    // The player closed the wait window.
    void Callback(bool isSuccess);
};

}  // namespace game
