/*
 * Connects the native crash catcher to the local save. onCreate registers a receiver and then
 * calls the plugin's Init; the plugin's messages arrive in OnNativeMessage, which picks the
 * handler by name. Both crash handlers save the data, while the start-up answer is just logged.
 */
#include "game/services/CrashCallBack.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "game/core/LocalSave.h"

namespace game {

STRATA_REGISTER_COMPONENT(CrashCallBack);

// The receiver is set before Init, so an answer sent during that call finds it in place.
void CrashCallBack::onCreate() {
    // The catcher's messages come back by object and method name.
    engine::Engine::current().services().bridge().setReceiver(engine::Services::kCrashReceiver,
                                                              [this](std::string_view m) { OnNativeMessage(m); });
    engine::logInfo("【CrashCallBack :Try InitCarshCallBack");
    Init();
}

void CrashCallBack::onDestroy() {
    // The receiver captured this object, so it must not outlive the component.
    engine::Engine::current().services().bridge().removeReceiver(engine::Services::kCrashReceiver);
}

void CrashCallBack::Init() {
    engine::Engine::current().services().bridge().callStatic(engine::Services::kCrashPluginClass, "Init");
}

void CrashCallBack::OnNativeMessage(std::string_view method) {
    // Names are matched letter for letter and must stay as the plugin sends them; any other
    // spelling ends in the warning and saves nothing.
    if (method == "CarshInitCallBack")
        CarshInitCallBack();
    else if (method == "CarshCallBack")
        CarshCallBack();
    else if (method == "CarshHandle")
        CarshHandle();
    else
        engine::logWarning("CrashCallBack: unknown message " + std::string(method));
}

void CrashCallBack::CarshInitCallBack() { engine::logInfo("【CrashCallBack :InitCarshCallBack"); }

void CrashCallBack::CarshCallBack() {
    // Saved before logging, since the process may end at any moment.
    LocalSave::SaveData();
    engine::logInfo("【CrashCallBack :CarshCallBack");
}

void CrashCallBack::CarshHandle() {
    LocalSave::SaveData();
    engine::logInfo("【CrashCallBack :CarshHandle");
}

}  // namespace game
