#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class SignInfo;

// One day of the daily sign-in: its number, its reward and one of three marks (claim, claimed, locked).
class SignItemView {
public:
    SignItemView(engine::SceneObject* go, SignInfo* info);
    SignItemView(const SignItemView&) = delete;
    SignItemView& operator=(const SignItemView&) = delete;
    ~SignItemView();

    engine::SceneObject* signGo = nullptr;
    SignInfo* signInfo = nullptr;
    engine::SceneObject* imgGet = nullptr;
    engine::Ref<engine::ui::Button> btnCanGet;
    engine::SceneObject* btnLock = nullptr;
    engine::ui::Text* txtDay = nullptr;
    engine::ui::Text* txtReward = nullptr;

    void SetData(SignInfo* info);
    void Refresh();
    void OnClaimClick();
    void Clear();
};

// The daily sign-in window: one cell per sign-in day. Nothing in the game opens it.
class SignWindow : public BaseWindowWrapper<SignWindow> {
    STRATA_COMPONENT(SignWindow)
public:
    engine::ui::Button* btnClose = nullptr;
    engine::SceneObject* transListParent = nullptr;
    engine::SceneObject* dayPrefab = nullptr;
    std::vector<std::unique_ptr<SignItemView>> signProxyList;

    void RefreshList();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override { RefreshList(); }

private:
    void OnSignDayChange(const Args&) { RefreshList(); }
};

}  // namespace game
