#pragma once

namespace game {

// A copy of the farm's collect pile: what a collect pays and what the pile view shows.
struct FarmCollectData {
    float Diamond = 0.0f;
    double Gold = 0.0;
};

}  // namespace game
