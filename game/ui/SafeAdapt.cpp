/*
 * Classifies the screen by its aspect ratio and, when that class matches the one the panel is set
 * up for, shifts or scales the panel. Adapt runs from onCreate and makes the whole decision; Shift
 * and ScaleAll only apply it. The tall-screen path also depends on the system's API level, which
 * is parsed from the device description and cached in _sdkVersion.
 */
#include "game/ui/SafeAdapt.h"

#include <charconv>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"

namespace game {

STRATA_REGISTER_COMPONENT(SafeAdapt);

namespace {
int deviceFromName(std::string_view s) {
    // An unknown name becomes Phone, and an adapter set to Phone does nothing in Adapt.
    auto e = engine::enumParse<SafeAdaptDevice>(s);
    return static_cast<int>(e ? *e : SafeAdaptDevice::Phone);
}
int deviceSetting() {
    if (auto* eng = engine::Engine::currentOrNull()) return eng->device().apiLevel;
    // Without an engine the level is 30, which is above Adapt's limit of 27, so no tall-screen
    // shift happens.
    return 30;
}
std::string osDescription() {
    if (auto* eng = engine::Engine::currentOrNull()) return eng->device().osDescription;
    return {};
}
// A description without an API level is reported once a run, however many panels adapt.
struct SafeAdaptWarnings : Singleton<SafeAdaptWarnings> {
    bool noApiLevel = false;
};
}  // namespace

void SafeAdapt::fields(engine::FieldVisitor& v) {
    v.field("_sdkVersion", _sdkVersion);
    v.enumField("device", device, deviceFromName);
    v.field("AdaptMoveY", AdaptMoveY);
    v.field("scale", scale);
    v.field("isOnlyScale", isOnlyScale);
    v.field("isIpadMove", isIpadMove);
    v.enumField("AdaptDevice", AdaptDevice, deviceFromName);
}

SafeAdapt::Device SafeAdapt::DeviceOf(float width, float height) {
    // Written as a negation so that a NaN height is caught along with zero and negative ones.
    if (!(height > 0.0f)) return Device::Phone;
    // 1080x1920 gives 0.5625, a Phone; 1080x2160 gives exactly 0.5, a PhoneX; 1536x2048 gives
    // 0.75, an Ipad.
    const float ratio = width / height;
    if (ratio >= 0.625f) return Device::Ipad;
    if (ratio <= 0.5f) return Device::PhoneX;
    return Device::Phone;
}

int SafeAdapt::ParseSdkVersion(std::string_view description, int fallback, bool* ok) {
    if (ok) *ok = false;
    const size_t at = description.find("API-");
    if (at == std::string_view::npos) return fallback;
    // Skips the four characters of "API-". Parsing stops at the first non-digit, so "API-27 (x)"
    // yields 27.
    const char* first = description.data() + at + 4;
    const char* last = description.data() + description.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Covers a marker with no digits after it, a number too large for int, and a negative one such
    // as "API--5", which from_chars would accept.
    if (ec != std::errc() || end == first || value < 0) return fallback;
    if (ok) *ok = true;
    return value;
}

int SafeAdapt::AndroidSDKVersion() {
    // The cache is also a visited field, so a loaded value other than -1 is used as it is and the
    // description is never read.
    if (_sdkVersion == -1) {
        const std::string description = osDescription();
        const int fallback = deviceSetting();
        bool ok = false;
        _sdkVersion = ParseSdkVersion(description, fallback, &ok);
        // The once-a-run flag needs a game context; without one, the warning isn't held back by
        // earlier ones.
        bool* warned = GameContext::currentOrNull() ? &SafeAdaptWarnings::Instance().noApiLevel : nullptr;
        if (!ok && !description.empty() && !(warned && *warned)) {
            if (warned) *warned = true;
            engine::logWarning("error SafeAdapt.AndroidSDKVersion: no API level in \"" + description + "\", using " +
                               std::to_string(fallback));
        }
    }
    return _sdkVersion;
}

void SafeAdapt::onCreate() { Adapt(); }

void SafeAdapt::Adapt() {
    // Used when no engine exists; this size classifies as Phone, so neither branch below changes
    // the panel.
    int w = 1080, h = 1920;
    if (auto* eng = engine::Engine::currentOrNull()) {
        w = eng->device().screenWidth;
        h = eng->device().screenHeight;
    }
    device = DeviceOf(static_cast<float>(w), static_cast<float>(h));
    auto* rt = object()->get<engine::ui::RectTransform>();

    if (AdaptDevice == Device::PhoneX) {
        if (isOnlyScale) return;
        // Level 27 still shifts, 28 doesn't. Tested before the rect, so newer systems don't log an
        // error for a panel without one.
        if (AndroidSDKVersion() > 27) return;
        if (!rt) {
            engine::logError("RectTransfrom is null!");
            return;
        }
        if (device != Device::PhoneX) return;
        Shift();
    } else if (AdaptDevice == Device::Ipad && device == Device::Ipad) {
        // isIpadMove takes precedence: it scales and shifts even when isOnlyScale is set. With
        // neither flag the panel stays as it is.
        if (isIpadMove) {
            ScaleAll();
            Shift();
        } else if (isOnlyScale) {
            ScaleAll();
        }
    }
}

void SafeAdapt::Shift() {
    // Adds to the current position, so each further call would move the panel again: from y 0 to
    // -88, then to -176 with the default offset.
    if (auto* rt = object()->get<engine::ui::RectTransform>()) rt->anchoredPosition += glm::vec2(0.0f, AdaptMoveY);
}

// Replaces the local scale on all three axes, so unlike Shift a repeat has no further effect.
void SafeAdapt::ScaleAll() { transform().setLocalScale(glm::vec3(scale)); }

}  // namespace game
