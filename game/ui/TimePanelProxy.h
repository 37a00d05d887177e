#pragma once

#include <memory>
#include <vector>

#include "game/core/Send.h"
#include "game/ui/TimeProgressView.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

// The list of running bonuses on the left of the top panel (auto-collect, speed boost), each with its time
// left, refreshed once a second. Its height follows the rows shown.
class TimePanelProxy {
public:
    static constexpr float kRefreshTime = 1.0f;

    explicit TimePanelProxy(engine::SceneObject* go);
    TimePanelProxy(const TimePanelProxy&) = delete;
    TimePanelProxy& operator=(const TimePanelProxy&) = delete;
    ~TimePanelProxy();

    // The main window opened: listens to the bonuses and shows the panel.
    void SetData();
    // The main window closed.
    void ClearData();
    // Every frame: the rows' times once a second, while the panel is shown.
    void Update();
    // The first row of that kind, or null.
    TimeProgressView* GetTimerView(FlyRewardType type) const;

    engine::SceneObject* ItemGO() const { return itemGO_; }
    engine::Transform* Trans() const { return trans_; }

    engine::ui::RectTransform* rectTr = nullptr;
    engine::ui::GridLayoutGroup* gridLayout = nullptr;
    float curTime = 0.0f;
    float refreshTime = kRefreshTime;
    std::vector<std::unique_ptr<TimeProgressView>> viewList;
    // Rows shown when the height was last set; -1 before the first time.
    int activeCount = -1;

private:
    void AutoCollectOpen(const Args& args);
    void SpeedBoostOpen(const Args& args);
    void RefreshHeight();
    void Listen(bool on);

    engine::SceneObject* itemGO_ = nullptr;
    engine::Transform* trans_ = nullptr;
    bool listening_ = false;
};

}  // namespace game
