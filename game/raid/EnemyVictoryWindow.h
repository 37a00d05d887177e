#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/raid/EnemyExpItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The defeat window: what the robbers took, and the guardians who fought with the EXP the loss still paid
// them (granted as the window opens). Without such guardians it is the short window without a list.
class EnemyVictoryWindow : public BaseWindowWrapper<EnemyVictoryWindow> {
    STRATA_COMPONENT(EnemyVictoryWindow)
public:
    static constexpr const char* kName = "EnemyVictoryWindow";

    static bool IsOpen();
    // The loss, already in its rounded big-number form.
    void SetData(const std::string& des);
    void OnCloseClick();

    engine::ui::Button* btnClsoe = nullptr;
    engine::ui::Text* txtDes = nullptr;
    engine::ui::RectTransform* bgRT = nullptr;
    engine::SceneObject* rootGO = nullptr;
    engine::ui::ScrollRect* SR = nullptr;
    engine::ui::RectTransform* contentRT = nullptr;
    engine::ui::GridLayoutGroup* layoutGroup = nullptr;
    engine::SceneObject* itemTemplate = nullptr;
    std::vector<std::unique_ptr<EnemyExpItemView>> itemProxyList;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
};

}  // namespace game
