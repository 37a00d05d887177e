#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::ui {

// Multiplies the alpha of everything below it (groups above included unless ignoreParentGroups). With
// blocksRaycasts off, the graphics below take no hits (the pointer goes through to what lies behind); with
// interactable off, buttons below ignore clicks.
class CanvasGroup : public Component {
    STRATA_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void fields(FieldVisitor& v) override {
        v.field("alpha", alpha);
        v.field("interactable", interactable);
        v.field("blocksRaycasts", blocksRaycasts);
        v.field("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace engine::ui
