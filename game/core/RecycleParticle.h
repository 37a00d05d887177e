#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Sits on every pooled effect: plays it and hands the object back to the pool once one play has ended.
class RecycleParticle : public engine::Component {
    STRATA_COMPONENT(RecycleParticle)
public:
    engine::Ref<engine::ParticleSystem> ps;

    void onCreate() override;
    // Entering or leaving play stops emission (child systems too) and lets live particles finish.
    void onEnable() override { stopEmission(); }
    void onDisable() override { stopEmission(); }

    // Plays the effect (child systems too), then after its duration plus start lifetime of game time recycles the
    // object with its parent reset to the pool.
    void Play();

private:
    std::vector<engine::ParticleSystem*> systems() const;
    void stopEmission();
};

}  // namespace game
