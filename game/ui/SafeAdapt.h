#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"

namespace game {

// Screen classes by aspect ratio (width / height).
// clang-format off
#define STRATA_SAFE_ADAPT_DEVICES(X) X(Phone, 0) X(PhoneX, 1) X(Ipad, 2)
// clang-format on
STRATA_DEFINE_ENUM(SafeAdaptDevice, STRATA_SAFE_ADAPT_DEVICES)

// Moves or scales a panel once, on creation, for tall or wide screens: a PhoneX adapter shifts the panel by
// AdaptMoveY on tall screens of systems older than API level 28 (newer ones lay the notch out themselves); an
// Ipad adapter scales and/or shifts it on wide screens.
class SafeAdapt : public engine::Component {
    STRATA_COMPONENT(SafeAdapt)
public:
    using Device = SafeAdaptDevice;

    int _sdkVersion = -1;           // cached API level; -1 = not read yet
    Device device = Device::Phone;  // the class found on creation
    float AdaptMoveY = -88.0f;
    float scale = 0.75f;
    bool isOnlyScale = false;
    bool isIpadMove = false;
    Device AdaptDevice = Device::PhoneX;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;

    // The API level: the "API-<digits>" of the device's system description when it has one, otherwise the
    // platform's device setting. Read once and cached; never fails.
    int AndroidSDKVersion();

    // The device class of a screen: ratio >= 0.625 Ipad, <= 0.5 PhoneX, else Phone (a degenerate height is
    // Phone).
    static Device DeviceOf(float width, float height);
    // The number after the first "API-" of `description`, or `fallback` when there is none (or it does not fit
    // an int).
    static int ParseSdkVersion(std::string_view description, int fallback, bool* ok = nullptr);

private:
    void Adapt();
    void Shift();
    void ScaleAll();
};

}  // namespace game
