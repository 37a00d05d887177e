#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyEnums.h"
#include "game/scene/ProductLineEnums.h"

namespace game {

class DropProductView;
class ProductLineProxy;

// One shelf of the product line. Shelves rise past the floors' ends (MoveUp, local y falling), step back
// (MoveBack, local z falling), tip their load onto a carrier, then run back down (MoveDown) and return to the
// line's free list. All values are in the line's local units.
class ShalfItemView : public engine::Tracked {
public:
    static constexpr float HEGIH = 100.0f;  // spacing of the first chain
    static constexpr float UpLimit = -60.0f;
    static constexpr float BackLimit = -8.0f;
    static constexpr float ForwardLimit = 0.0f;
    static constexpr float DownLimit = 3143.0f;  // kept for completeness; the release height is EndLimit
    static constexpr float EndLimit = 375.0f;
    static constexpr float OffsetValue = 4.5f;  // half-width of the random x placement
    static constexpr float EnterY = 3240.0f;    // where a shelf added later enters the chain
    static constexpr float SnapFrom = 400.0f;   // spacing is kept only while the shelf ahead is at least here
    static constexpr float MinGap = 95.0f;
    static constexpr float MaxGap = 105.0f;
    static constexpr float ScaleInTime = 0.3f;
    static constexpr size_t FullCount = 5;  // drops on a shelf before new ones vanish or replace

    explicit ShalfItemView(engine::SceneObject* itemGO);
    ~ShalfItemView() override;
    ShalfItemView(const ShalfItemView&) = delete;
    ShalfItemView& operator=(const ShalfItemView&) = delete;

    // index >= 0: a shelf of the first chain at y = index * HEGIH; -1: a shelf added later, entering at EnterY.
    void SetData(int index, ProductLineProxy* line, ShalfItemView* lastView);
    void Update(float step);
    void AddProduct(DropProductView* drop, const std::string& name);
    void AddHideProduct(DropProductView* drop);
    void AddRamdomProduct(DropProductView* drop, const std::string& name);
    void RemoveHide(DropProductView* drop);
    int GetChildCount() const { return static_cast<int>(dropList.size()); }
    void ClearData();
    // Takes `drop` off the shelf's lists without touching it (the drop was released elsewhere).
    void Forget(DropProductView* drop);

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Transform* Trans() const;
    engine::Transform* RootTR() const;

    int Index = -1;
    ShalfItemView* LastView = nullptr;
    ProductLineProxy* lineProxy = nullptr;
    ItemState State = ItemState::None;
    ProductLineMoveState MoveState = ProductLineMoveState::MoveUp;
    std::unordered_map<std::string, DropProductView*> KeyDic;
    std::vector<DropProductView*> dropList;
    std::vector<DropProductView*> hideList;
    int ProductCount = 0;
    engine::TweenHandle scaleTW;
    // The line's step counter when this shelf was set up: a shelf never moves in the step that made it.
    unsigned long long setSerial = 0;

private:
    void CreateLine();
    void KeepSpacing();
    float RandomX() const;

    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> rootGO_;
};

}  // namespace game
