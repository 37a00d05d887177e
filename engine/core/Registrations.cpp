// The platform's own component types, by the names templates use.
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace ui {
STRATA_REGISTER_COMPONENT(Text);
STRATA_REGISTER_COMPONENT(Image);
STRATA_REGISTER_COMPONENT(SpriteRenderer);
STRATA_REGISTER_COMPONENT(EventTrigger);
}  // namespace ui
STRATA_REGISTER_COMPONENT(ParticleSystem);
STRATA_REGISTER_COMPONENT(SoundSource);
STRATA_REGISTER_COMPONENT(RoutineRunner);
}  // namespace engine
