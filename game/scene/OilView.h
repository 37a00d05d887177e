#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class OilInfo;
class OilProxy;

// The jar of one oil well in the factory scene: its fill follows the well's pumping progress.
class OilView {
public:
    // Keeps the object and its jar component and hides it until a well is bound.
    explicit OilView(engine::SceneObject* itemGO);

    void SetData(OilInfo* oilInfo);
    // Full until pumping starts, draining while it pumps, empty once used up.
    void RefreshProgress();
    void ClearData();

    engine::SceneObject* ItemGO() const { return itemGO.get(); }
    engine::Transform* Trans() const;
    OilInfo* GetOilInfo() const { return oilInfo; }
    OilProxy* GetOilProxy() const { return oilProxy.get(); }

private:
    engine::Ref<engine::SceneObject> itemGO;
    engine::Ref<OilProxy> oilProxy;
    OilInfo* oilInfo = nullptr;
};

}  // namespace game
