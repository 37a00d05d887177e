#include "engine/services/DesktopNotifier.h"

#include <cstdlib>

#include "engine/log/Log.h"

#ifdef STRATA_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace engine {

bool DesktopNotifier::sessionAvailable() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (bus && *bus) || (runtime && *runtime);
}

bool DesktopNotifier::show(const std::string& title, const std::string& body) {
#ifdef STRATA_HAVE_LIBNOTIFY
    if (!sessionAvailable()) return false;
    static bool ready = notify_init("Strata");
    if (!ready) {
        logDebug("[engine] the desktop notification service is not available");
        return false;
    }
    // An empty summary is allowed by the protocol but shows as a blank line: the game's name stands in.
    NotifyNotification* n = notify_notification_new(title.empty() ? "Strata" : title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    if (error) {
        logDebug(std::string("[engine] desktop notification not shown: ") + error->message);
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(n));
    return shown;
#else
    (void)title;
    (void)body;
    static bool said = false;
    if (!said) logDebug("[engine] built without desktop notifications");
    said = true;
    return false;
#endif
}

}  // namespace engine
