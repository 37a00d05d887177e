// The platform's own component types, by the names templates use.
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace ui {
// A name the registry does not know cannot be built: a template that uses it gets a logged warning
// and goes on without the component, and cloning an object leaves such a component out.
STRATA_REGISTER_COMPONENT(Text);
STRATA_REGISTER_COMPONENT(Image);
STRATA_REGISTER_COMPONENT(SpriteRenderer);
STRATA_REGISTER_COMPONENT(EventTrigger);
STRATA_REGISTER_COMPONENT(RectTransform);
STRATA_REGISTER_COMPONENT(Canvas);
STRATA_REGISTER_COMPONENT(CanvasGroup);
STRATA_REGISTER_COMPONENT(Button);
STRATA_REGISTER_COMPONENT(ScrollRect);
STRATA_REGISTER_COMPONENT(RectMask);
STRATA_REGISTER_COMPONENT(GridLayoutGroup);
}  // namespace ui
// These types are in engine rather than engine::ui, so they stand outside the inner namespace,
// where the bare name given to the macro resolves.
STRATA_REGISTER_COMPONENT(ParticleSystem);
STRATA_REGISTER_COMPONENT(SoundSource);
STRATA_REGISTER_COMPONENT(RoutineRunner);
}  // namespace engine
