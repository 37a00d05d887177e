#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/Send.h"

namespace engine {
class PathCreator;
}

namespace game {

class CollectView;
class DropProductView;
class LineProduct;
class ShalfItemView;

// The product line of one factory view: a purely visual machine. Finished floor products land on the nearest
// rising shelf, shelves tip their load onto carriers, carriers drop it into the parked collector's cart, and the
// collect button sends the loaded collector away. Everything it builds (shelves, drops, carriers, collectors)
// is kept in free lists and reused; product models come from the object pool. The factory view steps it each
// frame between SetData and ClearData.
class ProductLineProxy : public engine::Tracked {
public:
    static constexpr float speed = 65.0f;     // shelf speed, line-local units per second
    static constexpr int ShalfCount = 32;     // shelves of the first chain
    static constexpr size_t suckCount = 65;   // products the pile holds before new ones fall through
    static constexpr float NearRange = 4.0f;  // world height below a product within which a shelf takes it

    // itemGO: the line ("EnvRoot/productLine" with children "Path", "shelfs", "shelfs/shalf");
    // collectorTemplate: the hidden collector copied for every collector ("TransporRoot/Transpor").
    ProductLineProxy(engine::SceneObject* itemGO, engine::SceneObject* collectorTemplate);
    ~ProductLineProxy() override;
    ProductLineProxy(const ProductLineProxy&) = delete;
    ProductLineProxy& operator=(const ProductLineProxy&) = delete;

    void SetData();
    void ClearData();
    // One frame: shelves, carriers, then falling drops; nothing while a raid attacks.
    void Update();
    void Update(float dt);
    // A floor's product finished its run at `worldPos`; `name` is its product key.
    void AddShalfProduct(const std::string& name, glm::vec3 worldPos, bool isAntique);

    // Called by shelves.
    void AddShalf();
    void RemoveShalf(ShalfItemView* shelf);
    // Called by drops.
    void AddFreeDrop(DropProductView* drop);
    void RemoveAntiqueDrop(DropProductView* drop);
    // A drop was released: it leaves every shelf, carrier, collector load and the pile that still lists it.
    void ForgetDrop(DropProductView* drop);

    // The nearest rising shelf at most NearRange below the world height y, or null.
    ShalfItemView* GetNearShalf(float y) const;
    // A drop view (a free one, else a new one) bound to a pooled model of `name`; null when the model
    // cannot be bound.
    DropProductView* CreateDropProduct(const std::string& name, const glm::vec3& worldPos, bool isAntique);

    // Message listeners (registered while the line runs).
    void OnCreateLineProduct(const Args& args);
    void OnAddDropCount(const Args& args);
    void OnRemoveDropCount(const Args& args);
    void OnFactoryCoinCollect(const Args& args);
    void OnClearAntiqueView(const Args& args);
    void OnHideAntique(const Args& args);
    void OnShowAntique(const Args& args);

    // Direct forms of the listeners.
    LineProduct* CreateLineProduct(const std::vector<DropProductView*>& list);
    void AddDropCount(DropProductView* drop);
    void RemoveDropCount(DropProductView* drop);
    void FactoryCoinCollect();

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Transform* Trans() const;
    engine::PathCreator* linePath() const { return linePath_.get(); }
    engine::Transform* shalfsTR() const;
    // The step counter: one per Update that moved the line.
    unsigned long long StepSerial() const { return stepSerial_; }
    bool Running() const { return running_; }

    std::vector<ShalfItemView*> useShalfItemViewList;               // shelves running, in creation order
    std::vector<ShalfItemView*> waitShalfItemViewList;              // free shelves
    std::vector<std::unique_ptr<ShalfItemView>> allShalfList;       // every shelf built (owner)
    std::vector<std::unique_ptr<LineProduct>> productList;          // every carrier built; free ones have State None
    std::vector<std::unique_ptr<DropProductView>> dropProductList;  // every drop view built
    std::vector<DropProductView*> waitUseProductList;               // free drop views
    std::vector<DropProductView*> antiqueDropView;                  // drops carrying an antique
    // The pile: drops that joined the cart, with their models, in arrival order.
    std::vector<std::pair<DropProductView*, engine::Ref<engine::SceneObject>>> waitSuckDic;
    std::vector<std::unique_ptr<CollectView>> collectViewList;  // every collector built; free ones have State None
    CollectView* curCollectView = nullptr;                      // the collector in service

    size_t PileCount() const { return waitSuckDic.size(); }
    bool InPile(const DropProductView* drop) const;

private:
    ShalfItemView* CreateShalf();
    CollectView* CreateCollectView(bool isInit);
    void CreateCollectMiner(bool isInit);
    bool MoveMiner(CollectView* view);
    void RegisterListeners(bool on);

    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> collectorTemplate_;
    engine::Ref<engine::PathCreator> linePath_;
    engine::Ref<engine::SceneObject> shalfsGO_;
    engine::Ref<engine::SceneObject> shalfGO_;
    unsigned long long stepSerial_ = 0;
    bool running_ = false;
};

}  // namespace game
