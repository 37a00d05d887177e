#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// Daily reminders: each start of play schedules five local notifications, 1 to 5 days from now at the current
// time of day, after the start-up cleared the old ones. Their fixed ids make each schedule replace the last.
class NoticeMgr : public Singleton<NoticeMgr> {
public:
    static constexpr int kNoticeIdBase = 130000;
    static constexpr const char* kSmallIcon = "icon_1";
    static constexpr const char* kLargeIcon = "icon_0";

    NoticeMgr();

    std::vector<std::string> noticeList;

    void Init();
    void CleanNotification();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}
    void StartBattle();
    void ShowNotice();
    void ShowNoticeDaySameTime(int id) { NotificationMessage(id); }
    void NotificationMessage(int id);

private:
    static engine::Routine ShowNoticeLater();
};

}  // namespace game
