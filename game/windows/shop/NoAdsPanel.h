#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "game/windows/shop/NoAdsView.h"

namespace game {

// The shop's two remove-ads products; the whole panel goes once every ad is removed.
class NoAdsPanel {
public:
    explicit NoAdsPanel(engine::SceneObject* go);

    engine::SceneObject* ItemGO() const { return itemGO_; }
    std::unique_ptr<NoAdsView> noAdsView;
    std::unique_ptr<NoAdsView> noAdsPlusView;

    void Refresh();

private:
    engine::SceneObject* itemGO_ = nullptr;
};

}  // namespace game
