#pragma once

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The no-network reminder. It can only be closed while the device is online: offline, closing the panel
// leaves the reminder icon, and tapping the icon shows the panel again.
class ConnectionTipWindow : public BaseWindowWrapper<ConnectionTipWindow> {
    STRATA_COMPONENT(ConnectionTipWindow)
public:
    const std::string CLOSE_NETWORK_COUNT = "CLOSE_NETWORK_COUNT";

    engine::ui::Button* btnTip = nullptr;       // the reminder icon
    engine::SceneObject* tip = nullptr;         // the reminder panel
    engine::ui::Button* btnCloseTip = nullptr;  // the panel's close button

    // Whether the device is online; unset, the stay-online check answers.
    std::function<bool()> hasInternet;

    // How often the reminder was closed while online; the setter saves it.
    int CloseCount() const { return m_closeCount; }
    void SetCloseCount(int value);

    void OnTipClick();
    void OnCloseTipClick();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    bool HasInternet() const;

    int m_closeCount = 0;
};

}  // namespace game
