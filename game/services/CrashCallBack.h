#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

// Starts the crash catcher and answers it: when it reports a crash, the preferences store is flushed.
class CrashCallBack : public engine::Component {
    STRATA_COMPONENT(CrashCallBack)
public:
    void onCreate() override;
    void onDestroy() override;

    void Init();
    void CarshInitCallBack();
    void CarshCallBack();
    void CarshHandle();

private:
    void OnNativeMessage(std::string_view method);
};

}  // namespace game
