#pragma once

#include <memory>

#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/BottomPanelProxy.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/TopPanelProxy.h"

namespace game {

// The heads-up display over the factory scene, open for the whole time the game is in Main. It owns the top
// and bottom panels and the flying bonus; both panels stay hidden until the first factory makes an income and
// are never hidden by that rule again.
class MainWindow : public BaseWindowWrapper<MainWindow> {
    STRATA_COMPONENT(MainWindow)
public:
    engine::SceneObject* rootPanel = nullptr;
    std::unique_ptr<TopPanelProxy> topPanelProxy;
    std::unique_ptr<BottomPanelProxy> bottomPanelProxy;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;
    bool isShowBtn = false;

    void onFrame(float dt) override;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void ShowBtn();
    void OnShowFarm(const Args& args);
    void OnFloorUnlock(const Args&) { ShowBtn(); }
};

}  // namespace game
