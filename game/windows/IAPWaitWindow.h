#pragma once

#include <functional>

#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The modal window shown while a purchase or a restore is under way: "Waiting..." until the store answers,
// then the outcome and an OK button; after 5 seconds without an answer a Close button lets the player leave.
// Closing hands the outcome to the callback of the button that opened it.
class IAPWaitWindow : public BaseWindowWrapper<IAPWaitWindow> {
    STRATA_COMPONENT(IAPWaitWindow)
public:
    static constexpr double kCloseDelay = 5.0;

    // Keeps `callback` (may be empty) and opens the window.
    static void ShowWindow(std::function<void(bool)> callback);

    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtBtn = nullptr;
    engine::ui::Button* btnClose = nullptr;
    bool isSuccess = false;
    std::function<void(bool)> successCallBack;
    engine::RoutineHandle coDelay;

    void OnCloseClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;

private:
    void OnPurchaseSuccess(const Args& args);
    void OnPurchaseFail(const Args& args);
    void OnPurchasePending(const Args& args);
    void OnRestoreResult(const Args& args);
    // Shows the OK button at once, for an outcome.
    void ShowOK();
    void ShowButton(bool show);
    void StopDelay();
    engine::Routine DelayClose();
};

}  // namespace game
