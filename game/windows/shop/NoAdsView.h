#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class IAPData;

// A remove-ads cell: the store's price and the buy button; hidden once its product is owned.
class NoAdsView {
public:
    explicit NoAdsView(engine::SceneObject* go);
    ~NoAdsView();
    NoAdsView(const NoAdsView&) = delete;
    NoAdsView& operator=(const NoAdsView&) = delete;

    engine::SceneObject* go = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Button* btnBuy = nullptr;
    const IAPData* iapData = nullptr;

    void SetData(const IAPData* data);
    void Refresh();
    void OnClick();
};

}  // namespace game
