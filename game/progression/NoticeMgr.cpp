/*
 * Schedules the reminder notifications: StartBattle starts a coroutine that waits two seconds and
 * calls ShowNotice, which books one notification per id through NotificationMessage.
 */
#include "game/progression/NoticeMgr.h"

#include "engine/Engine.h"
#include "game/config/RefLanguage.h"
#include "game/core/CoDelegator.h"
#include "game/core/ToolMgr.h"
#include "game/services/NotificationsMgr.h"

namespace game {

NoticeMgr::NoticeMgr()
    : noticeList{"New World Unlocked! Login to check Please!", "Collected enough gold, do you want to see?",
                 "Hey Boss! It's time to upgrade more machines.", "Let's discover more treasures!"} {}

void NoticeMgr::Init() { NotificationsMgr::CleanNotification(); }

void NoticeMgr::CleanNotification() { NotificationsMgr::CleanNotification(); }

void NoticeMgr::StartBattle() { CoDelegator::Coroutine(ShowNoticeLater(), "ShowNotice"); }

engine::Routine NoticeMgr::ShowNoticeLater() {
    co_await engine::wait::seconds(2.0);
    NoticeMgr::Instance().ShowNotice();
}

void NoticeMgr::ShowNotice() {
    // Id 2 means tomorrow and is sent as notification 130002; id 6 means five days ahead, as
    // 130006.
    for (int id = 2; id <= 6; ++id) NotificationMessage(id);
}

void NoticeMgr::NotificationMessage(int id) {
    auto& clock = engine::Engine::current().wallClock();
    const engine::CivilTime now = clock.localNow();
    const engine::CivilTime date = engine::addDays(now, id - 1);
    // Drawn anew for each reminder, so the same text can appear on several days.
    const int index = ToolMgr::Instance().Range(0, static_cast<int>(noticeList.size()));
    const std::string text = RefLanguage::GetValue(noticeList[static_cast<size_t>(index)]);
    // Both times are compared in UTC. Id 1 gives the present moment, which is not later, so
    // nothing is sent.
    if (clock.toUtc(date) > clock.toUtc(now))
        NotificationsMgr::SendNotification("", text, date, id + kNoticeIdBase, std::nullopt, false, "", kSmallIcon,
                                           kLargeIcon);
}

}  // namespace game
