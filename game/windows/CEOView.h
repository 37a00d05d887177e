#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CEOInfo;

// The skill lines of a CEO at its level, one a line: a skill's addition (its Add times the level), in percent for
// every skill type but the first, written into the skill's text with a "+" unless negative.
std::string CEOSkillLines(const CEOInfo& info);

// One CEO's cell in the hiring window: level, name, skills, the upgrade price, and a lock until hired.
class CEOView {
public:
    explicit CEOView(engine::SceneObject* go);
    CEOView(const CEOView&) = delete;
    CEOView& operator=(const CEOView&) = delete;
    ~CEOView();

    engine::SceneObject* go = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtLv = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::Ref<engine::ui::Button> btnUpgrade;
    engine::SceneObject* imgLock = nullptr;
    CEOInfo* ceoInfo = nullptr;

    void SetData(CEOInfo* info);
    void Refresh();
    void OnUpgradeClick();
    void Clear();
};

}  // namespace game
