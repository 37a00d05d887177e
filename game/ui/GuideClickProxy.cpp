#include "game/ui/GuideClickProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_COMPONENT(GuideClickProxy);

void GuideClickProxy::fields(engine::FieldVisitor& v) {
    v.enumField("guideType", guideType, [](std::string_view name) {
        auto parsed = engine::enumParse<GuideType>(name);
        return parsed ? static_cast<int>(*parsed) : 0;
    });
}

void GuideClickProxy::onCreate() { clickTR = object()->find("Click"); }

void GuideClickProxy::HideGuid() {
    if (clickTR) Util::SetExpandActive(clickTR, false);
}

}  // namespace game
