#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/Civil.h"

namespace engine {

struct ServiceContext;
class WallClock;

// The local-notifications stand-in. Scheduled notifications are kept in memory for the run; scheduling an id
// that is already scheduled replaces it. When one falls due it moves to the shown list and is logged as
// "[notification] <body>"; while the game is in the background of a desktop session it is also shown by the
// desktop's notification service (see DesktopNotifier).
class NotificationService {
public:
    struct Channel {
        std::string id, name, description;
    };
    struct Notification {
        int id = 0;
        std::string title, body, group;
        CivilTime deliveryTime;  // local wall time
        std::optional<int> badgeNumber;
        std::string smallIcon, largeIcon;
        bool reschedule = false;  // set on the pending entry that `schedule` returns

        // The delivery time as UTC, converted again only when `deliveryTime` changes: a local-to-UTC conversion
        // reads the time-zone file, which must not happen every frame.
        int64_t dueUtcMs(WallClock& clock) const;

    private:
        mutable CivilTime convertedFrom_;
        mutable int64_t convertedUtcMs_ = 0;
        mutable bool converted_ = false;
    };

    explicit NotificationService(ServiceContext* context) : context_(context) {}

    // Registers the channels; `done` runs in a later frame (the facility starts as a routine).
    void initialize(std::vector<Channel> channels, std::function<void()> done = {});
    const std::vector<Channel>& channels() const { return channels_; }
    // The pending entry, valid until the next schedule or cancel.
    Notification& schedule(Notification n);
    void dismissAllDisplayed() { displayed_.clear(); }
    void cancelAllScheduled() { scheduled_.clear(); }

    const std::vector<Notification>& scheduled() const { return scheduled_; }
    const std::vector<Notification>& displayed() const { return displayed_; }

    // Moves the due notifications to the shown list. `background`: the game is not on screen, so the desktop is
    // asked to show them too.
    void deliverDue(WallClock& clock, bool background);
    // Whether the desktop's notification service may be used at all (a window run; off headless).
    bool desktopAllowed = false;
    // Replaces the desktop call (tests); returns whether it was shown.
    std::function<bool(const Notification&)> desktopShow;

private:
    ServiceContext* context_;
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    std::vector<Notification> displayed_;
};

}  // namespace engine
