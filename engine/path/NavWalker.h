#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class NavArea;

// Walks its object over a nav area. `setDestination` works out the whole way at once, so `remainingDistance` is
// right straight after it; the walker then moves its object along the way in the frame's animator phase by scaled
// time (a time scale of 0 holds it), at `speed` units a second, turning its facing (+z) towards where it goes at
// `turnSpeed` degrees a second. `stop` holds it where it is with its way kept, `resume` goes on; disabling it
// holds it too. It never draws random numbers.
class NavWalker : public Component {
    STRATA_COMPONENT(NavWalker)
public:
    ~NavWalker() override;

    std::string area;          // "Nav/<name>" asset path
    float speed = 3.0f;        // units a second
    float turnSpeed = 360.0f;  // degrees a second; 0 or less turns at once

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The way from where the object stands to `destination` (to the nearest point of the area when it lies off
    // it). False, with no way, when there is no area to walk on.
    bool setDestination(const glm::vec3& destination);
    // What is left of the way; 0 once there; infinite while there is no way (never set, or no area).
    float remainingDistance() const;
    bool hasPath() const { return walking_; }
    // The destination the way ends at (on the area).
    glm::vec3 destination() const { return corners_.empty() ? glm::vec3(0.0f) : corners_.back(); }
    // The corners still ahead, the next one first.
    std::vector<glm::vec3> cornersAhead() const;
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }
    bool isStopped() const { return stopped_; }

    const NavArea* navArea() const { return area_.get(); }
    void setArea(std::shared_ptr<const NavArea> a);

    // The frame's animator phase (the engine's nav system calls it).
    void advance(float dt);

private:
    void bind();
    void attachToSystem();
    void detachFromSystem();

    std::shared_ptr<const NavArea> area_;
    std::string boundPath_;
    bool warned_ = false;
    std::vector<glm::vec3> corners_;
    size_t next_ = 0;    // the corner walked towards
    float rest_ = 0.0f;  // the length of the way from corners_[next_] to the end
    bool hasWay_ = false;
    bool walking_ = false;
    bool stopped_ = false;
    bool registered_ = false;
};

}  // namespace engine
