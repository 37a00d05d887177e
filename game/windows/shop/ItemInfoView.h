#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ShopItemInfo;

// A shop item's details over a panel: how it unlocks and how far the player is, with an unlock and an OK
// button that both hide the panel. Nothing in the game opens it.
class ItemInfoView {
public:
    explicit ItemInfoView(engine::SceneObject* panel);
    ItemInfoView(const ItemInfoView&) = delete;
    ItemInfoView& operator=(const ItemInfoView&) = delete;
    ~ItemInfoView();

    engine::Ref<engine::SceneObject> go;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtProgress = nullptr;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnUnLock;
    ShopItemInfo* itemInfo = nullptr;

    // Shows the panel with the item's unlock text and progress.
    void OpenInfo(ShopItemInfo* item);
    void OnUnLockClick();
    void Hide();
};

}  // namespace game
