#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Send.h"

namespace game {

class CEOInfo;

// One hired CEO's button on the CEO strip: its picture; a press shows it in the CEO upgrade window.
class CEOPanelBtnView {
public:
    explicit CEOPanelBtnView(engine::SceneObject* go);
    CEOPanelBtnView(const CEOPanelBtnView&) = delete;
    CEOPanelBtnView& operator=(const CEOPanelBtnView&) = delete;
    ~CEOPanelBtnView();

    engine::SceneObject* ItemGO = nullptr;
    engine::Ref<engine::ui::Button> btnClick;
    engine::ui::Image* imgIcon = nullptr;
    CEOInfo* info = nullptr;

    void SetData(CEOInfo* ceo);
    void Clear();
    void OnClick();
};

// A strip of the hired CEOs for the main screen, over a panel object: one button per CEO above level 0, the
// panel sized to its grid, and a button that opens the hiring window. Nothing in the game builds it.
class CEOPanelProxy {
public:
    explicit CEOPanelProxy(engine::SceneObject* panel);
    CEOPanelProxy(const CEOPanelProxy&) = delete;
    CEOPanelProxy& operator=(const CEOPanelProxy&) = delete;
    ~CEOPanelProxy();

    engine::SceneObject* ItemGO = nullptr;
    engine::ui::RectTransform* rectTr = nullptr;
    engine::Ref<engine::ui::Button> btnCEO;
    engine::SceneObject* ceoBtnPrefab = nullptr;
    std::vector<std::unique_ptr<CEOPanelBtnView>> viewList;
    int ceoCount = 0;
    engine::ui::GridLayoutGroup* gridLayout = nullptr;

    void SetData();
    void ClearData();

private:
    void RefreshList();
    void OnCEOUpgrade(const Args&) { RefreshList(); }
    bool listening_ = false;
};

}  // namespace game
