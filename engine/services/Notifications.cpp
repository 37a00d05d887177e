/*
 * Holds notifications in a pending list and moves them to a shown list once their local delivery
 * time, converted to UTC, has been reached. schedule() fills the first list; deliverDue() drains
 * it against the clock, logging what falls due and passing it to the desktop when allowed in the
 * background.
 */
#include "engine/services/Notifications.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/ServiceContext.h"
#include "engine/time/WallClock.h"

namespace engine {

void NotificationService::initialize(std::vector<Channel> channels, std::function<void()> done) {
    for (auto& c : channels) {
        // A channel with a known id is overwritten in place, so repeated initialization adds no
        // duplicates.
        auto same = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& k) { return k.id == c.id; });
        if (same != channels_.end())
            *same = c;
        else
            channels_.push_back(c);
    }
    if (done) context_->scheduler.post(std::move(done));
}

int64_t NotificationService::Notification::dueUtcMs(WallClock& clock) const {
    // The flag covers the first call, when there is no earlier conversion to compare with.
    if (!converted_ || !(convertedFrom_ == deliveryTime)) {
        convertedUtcMs_ = clock.toUtc(deliveryTime);
        convertedFrom_ = deliveryTime;
        converted_ = true;
    }
    return convertedUtcMs_;
}

NotificationService::Notification& NotificationService::schedule(Notification n) {
    auto same = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Notification& k) { return k.id == n.id; });
    if (same != scheduled_.end()) {
        *same = std::move(n);
        return *same;
    }
    scheduled_.push_back(std::move(n));
    return scheduled_.back();
}

void NotificationService::deliverDue(WallClock& clock, bool background) {
    if (scheduled_.empty()) return;
    const int64_t now = clock.utcNowMs();
    // Most frames nothing is due: look before sorting anything out.
    if (std::none_of(scheduled_.begin(), scheduled_.end(),
                     [&](const Notification& n) { return n.dueUtcMs(clock) <= now; }))
        return;
    std::vector<Notification> due;
    // Waiting entries stay in front and due ones follow in list order: with now at 1000, due times
    // 900, 1500 and 1000 leave 1500 pending and deliver 900, then 1000.
    auto split = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                       [&](const Notification& n) { return n.dueUtcMs(clock) > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(scheduled_.end()));
    scheduled_.erase(split, scheduled_.end());
    for (auto& n : due) {
        logInfo("[notification] " + n.body);
        if (background && desktopAllowed) {
            if (desktopShow)
                desktopShow(n);
            else
                DesktopNotifier::show(n.title, n.body);
        }
        // Moved last, since the log and the desktop call still read the strings.
        displayed_.push_back(std::move(n));
    }
}

}  // namespace engine
