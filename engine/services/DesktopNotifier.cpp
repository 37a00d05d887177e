#include "engine/services/DesktopNotifier.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The desktop's notification library is opened the first time a notification is shown, never at start: a
// headless run, or a game that stays in front, loads neither it nor the dozen libraries behind it.
struct NotifyLibrary {
    struct Error {  // the fixed layout of the library's error record
        uint32_t domain;
        int code;
        char* message;
    };
    using Init = int (*)(const char*);
    using New = void* (*)(const char*, const char*, const char*);
    using Show = int (*)(void*, Error**);
    using Unref = void (*)(void*);
    using FreeError = void (*)(Error*);

    Init init = nullptr;
    New create = nullptr;
    Show show = nullptr;
    Unref unref = nullptr;
    FreeError freeError = nullptr;
    bool ready = false;

    NotifyLibrary() {
        void* lib = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            logDebug("[engine] no desktop notification library: " + std::string(dlerror()));
            return;
        }
        // The object and error functions come with the library's own dependencies.
        init = reinterpret_cast<Init>(dlsym(lib, "notify_init"));
        create = reinterpret_cast<New>(dlsym(lib, "notify_notification_new"));
        show = reinterpret_cast<Show>(dlsym(lib, "notify_notification_show"));
        unref = reinterpret_cast<Unref>(dlsym(lib, "g_object_unref"));
        freeError = reinterpret_cast<FreeError>(dlsym(lib, "g_error_free"));
        ready = init && create && show && unref && freeError && init("Strata");
        if (!ready) logDebug("[engine] the desktop notification service is not available");
    }
};

}  // namespace

bool DesktopNotifier::sessionAvailable() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (bus && *bus) || (runtime && *runtime);
}

bool DesktopNotifier::show(const std::string& title, const std::string& body) {
    if (!sessionAvailable()) return false;
    static NotifyLibrary lib;
    if (!lib.ready) return false;
    // An empty summary is allowed by the protocol but shows as a blank line: the game's name stands in.
    void* n = lib.create(title.empty() ? "Strata" : title.c_str(), body.c_str(), nullptr);
    if (!n) return false;
    NotifyLibrary::Error* error = nullptr;
    const bool shown = lib.show(n, &error) != 0;
    if (error) {
        logDebug(std::string("[engine] desktop notification not shown: ") + (error->message ? error->message : "?"));
        lib.freeError(error);
    }
    lib.unref(n);
    return shown;
}

}  // namespace engine
