/*
 * Simulates a farm site's production line in timed stages. The drill's products raise the site's
 * ProductCount on arrival, the car lowers it when loading, an unload creates a batch, and an
 * arrived batch queues minerals by delay. Each stage scales its time by its own track's speed and
 * announces changes through Send. Update must run once per frame, as it resets the load pose and
 * then steps the stages in a fixed order.
 */
#include "game/farm/FarmChain.h"

#include <algorithm>

#include "game/core/Send.h"
#include "game/farm/FarmFactoryInfo.h"
#include "game/farm/FarmMinerItemView.h"

namespace game {

namespace {

template <class Pred>
void eraseIf(std::vector<FarmChain::Item>& items, Pred pred) {
    items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}

}  // namespace

FarmChain::FarmChain(FarmFactoryInfo* site) : site_(site) {}

// Defined here because destroying the unique_ptr list needs the full FarmMinerItemView type, which
// the header only declares.
FarmChain::~FarmChain() = default;

float FarmChain::MoundHeight(int productCount) {
    // Three products give -7.6 + 1.2 = -6.4; from five on the height stays at -5.6.
    return std::min(std::max(-7.6f + 0.4f * static_cast<float>(productCount), -7.6f), -5.6f);
}

float FarmChain::TrackSpeed(int type) const {
    auto* track = site_ ? site_->GetUpgradeInfo(static_cast<FactoryUpgradeType>(type)) : nullptr;
    return track ? track->Speed() : 1.0f;
}

void FarmChain::Update(float dt, bool isActive) {
    // Cleared before the state test, so a site that isn't unlocked shows no load. Its timers stand
    // still until it is.
    loadPose_ = LoadPose::None;
    if (!site_ || site_->State() != FarmFactoryState::Unlcok) return;
    // Batches go before the car, so a batch unloaded this frame starts moving on the next. The
    // drill goes before the car, so a product arriving now can be loaded at once.
    UpdateBatches(dt);
    UpdateDrill(dt);
    UpdateCar(dt);
    UpdateMinerals(dt, isActive);
}

void FarmChain::ClearData() { products_.clear(); }

void FarmChain::RefreshLevel() {
    const float drill = TrackSpeed(static_cast<int>(FactoryUpgradeType::Drill));
    const float factory = TrackSpeed(static_cast<int>(FactoryUpgradeType::Factory));
    // Items copy their speed when created, so those already under way must be rewritten. The car
    // needs nothing, as it reads its speed every frame.
    for (auto& p : products_) p.moveSpeed = drill;
    for (auto& b : batches_) b.moveSpeed = factory;
}

void FarmChain::UpdateDrill(float dt) {
    const float speed = TrackSpeed(static_cast<int>(FactoryUpgradeType::Drill));
    drillTime_ += speed * dt;
    if (drillTime_ >= DEFAULT_CREATE_TIME) {
        // Time past the threshold is dropped, so one frame makes at most one product however long
        // it is.
        drillTime_ = 0.0f;
        Item product;
        product.moveSpeed = speed;
        products_.push_back(product);
    }
    for (auto& p : products_) {
        if (p.isMoveComplete) {
            p.waitTime += dt;
            continue;
        }
        // Taken before the step, so progress trails moveTime by a frame and arrival is noticed on
        // the frame after the path is finished. At speed 1 the first 7.6 seconds run normally and
        // the last 2.4 at six times the pace, about 8 seconds in all.
        const float at = p.moveTime / kPathTime;
        p.moveTime += p.moveSpeed * dt * (at >= kProductFastFrom ? kProductFastMul : 1.0f);
        p.progress = std::min(at, 1.0f);
        if (at >= 1.0f) {
            p.isMoveComplete = true;
            p.waitTime = 0.0f;
            // Counted on arrival, before the short wait on the mound, so the car may take it while
            // its item is still drawn.
            AddProduct();
        }
    }
    eraseIf(products_, [](const Item& p) { return p.isMoveComplete && p.waitTime >= kProductWait; });
}

void FarmChain::AddProduct() {
    ++site_->ProductCount;
    Send::SendMsg(SendType::AddFarmProduct, MakeArgs(site_));
}

void FarmChain::RemoveProduct(int count) {
    if (site_->ProductCount <= 0) return;
    site_->ProductCount = std::max(site_->ProductCount - count, 0);
}

void FarmChain::UpdateCar(float dt) {
    const float speed = TrackSpeed(static_cast<int>(FactoryUpgradeType::Car));
    // Both drives share carTime_; the state alone tells the direction and which wait follows.
    if (carState_ == FarmCarState::MoveEnter || carState_ == FarmCarState::MoveBack) {
        carTime_ += speed * dt;
        if (carTime_ / kPathTime >= 1.0f) {
            carState_ = carState_ == FarmCarState::MoveBack ? FarmCarState::waitTransport : FarmCarState::WaitProduct;
            carTime_ = 0.0f;
        }
    }
    // hasDust_ keeps the loading going when the car itself has just emptied the mound; on the
    // count alone it would stall there.
    if (carState_ == FarmCarState::WaitProduct && (site_->ProductCount > 0 || hasDust_)) {
        carWait_ += speed * dt;
        if (carWait_ >= kLoadAt && !hasDust_) {
            hasDust_ = true;
            const int level = site_->GetUpgradeLevel(FactoryUpgradeType::Car);
            // Level 7 gives 7 / 3 + 2 = 4, but a mound of 3 yields 3. It is worked out before
            // RemoveProduct lowers the count.
            carCarry_ = std::min(level / 3 + 2, site_->ProductCount);
            RemoveProduct(carCarry_);
            Send::SendMsg(SendType::RemoveFarmProduct, MakeArgs(site_, carCarry_));
        }
        loadPose_ = LoadPose::Show;
        loadAt_ = carWait_ / UpTime;
        if (carWait_ >= UpTime) {
            carState_ = FarmCarState::MoveBack;
            carWait_ = 0.0f;
        }
    }
    if (carState_ == FarmCarState::waitTransport) {
        carWait_ += speed * dt;
        if (carWait_ >= putTime && hasDust_) {
            hasDust_ = false;
            carCarry_ = 0;
            Item batch;
            batch.moveSpeed = TrackSpeed(static_cast<int>(FactoryUpgradeType::Factory));
            // The batch's size comes from the site, not from the number of products the car
            // loaded.
            batch.carryCount = site_->GetCarryCount();
            batches_.push_back(batch);
            Send::SendMsg(SendType::AddFarmTransPort, MakeArgs(site_));
        }
        loadPose_ = LoadPose::Up;
        loadAt_ = carWait_ / DownTime;
        if (carWait_ >= DownTime) {
            carState_ = FarmCarState::MoveEnter;
            carWait_ = 0.0f;
            ++carDepartures_;
        }
    }
}

void FarmChain::UpdateBatches(float dt) {
    for (auto& b : batches_) {
        const float at = b.moveTime / kPathTime;
        b.moveTime += b.moveSpeed * dt;
        b.progress = std::min(at, 1.0f);
        if (at >= 1.0f) {
            b.isMoveComplete = true;
            Send::SendMsg(SendType::AddFarmMiner, MakeArgs(site_, b.carryCount));
            // The batch's minerals leave one after another, the first at once.
            for (int i = 0; i < b.carryCount; ++i) pendingMinerals_.push_back(WaitTime * static_cast<float>(i));
        }
    }
    eraseIf(batches_, [](const Item& b) { return b.isMoveComplete; });
    // Start, erase and countdown must keep this order. Were dt subtracted before the erase, a wait
    // just reaching zero would be removed without its mineral ever starting.
    for (auto& wait : pendingMinerals_) {
        if (wait > 0.0f) continue;
        StartMineral();
    }
    pendingMinerals_.erase(
        std::remove_if(pendingMinerals_.begin(), pendingMinerals_.end(), [](float w) { return w <= 0.0f; }),
        pendingMinerals_.end());
    for (auto& wait : pendingMinerals_) wait -= dt;
}

void FarmChain::StartMineral() {
    FarmMinerItemView* mineral = nullptr;
    // Reuses the mineral that has been free longest and makes a new one only when none is.
    // minerList_ owns them all, so the raw pointers in the other lists stay valid as it grows.
    if (!waitUseList.empty()) {
        mineral = waitUseList.front();
        waitUseList.erase(waitUseList.begin());
    } else {
        const float total = site_->RefAnimal ? site_->RefAnimal->TotalTime : kPathTime;
        minerList_.push_back(std::make_unique<FarmMinerItemView>(this, total));
        mineral = minerList_.back().get();
    }
    mineral->SetData();
    UseList.push_back(mineral);
}

void FarmChain::RemoveUseTransport(FarmMinerItemView* mineral) {
    auto it = std::find(UseList.begin(), UseList.end(), mineral);
    // Ignoring a mineral that isn't riding keeps it from entering the free list twice.
    if (it == UseList.end()) return;
    UseList.erase(it);
    mineral->ClearData();
    waitUseList.push_back(mineral);
}

void FarmChain::UpdateMinerals(float dt, bool isActive) {
    // A copy: a mineral delivered in its step leaves the list.
    riding_.assign(UseList.begin(), UseList.end());
    for (auto* m : riding_) m->Update(dt, isActive);
}

}  // namespace game
