#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// One point of the portal window: a factory of the current world, ticked once every floor of it is built.
class NewWorldPoint {
public:
    explicit NewWorldPoint(engine::SceneObject* go);

    engine::SceneObject* ItemGO() const { return itemGO_; }
    engine::ui::Image* imgYes = nullptr;  // the tick

    // The tick shown iff `achieve`, then the point shown.
    void Show(bool achieve);
    // The point hidden.
    void Clear();

private:
    engine::SceneObject* itemGO_ = nullptr;
};

// The portal to the next world, shown while the camera is in the portal: one point per factory of the current
// world and an enter button that only works once every point is ticked. Entering or closing also leaves the
// portal. Points are made on first need and reused; the ticks are recomputed on every opening and whenever a
// factory gets its last floor.
class NewWorldWindow : public BaseWindowWrapper<NewWorldWindow> {
    STRATA_COMPONENT(NewWorldWindow)
public:
    // Horizontal distance between the centres of two points, in canvas units.
    static constexpr float kPointStep = 96.0f;

    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Button* btnEnter = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Image* imgUnActive = nullptr;    // the greyed cover of the enter button
    engine::SceneObject* pointPrefab = nullptr;  // the point template, hidden
    std::vector<NewWorldPoint> pointList;        // the points made so far, in order

    void RefreshPoint();
    // True while the enter button is greyed out (some factory of the world is not complete).
    bool EnterLocked() const;

    void OnEnterClick();
    void OnCloseClick();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnRefreshNewWorld(const Args&) { RefreshPoint(); }
    // The point at `index`, cloned from the template when it does not exist yet; null without a template.
    NewWorldPoint* PointAt(size_t index);

    int pointCount_ = 0;  // factories of the world at the last refresh
    int doneCount_ = 0;   // of them complete
};

}  // namespace game
