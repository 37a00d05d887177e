/*
 * Runs one shelf through its cycle on the product line. SetData places it, and Update moves it up,
 * back and down by the given step until ClearData returns it to the line. Drops are loaded through
 * three paths: added, shown briefly while vanishing, or swapped for one already there. When the
 * shelf has stepped fully back, its drops go out in a message and the line is asked for another
 * shelf. dropList holds the load and KeyDic finds it by name, so the two are changed together.
 */
#include "game/scene/ShalfItemView.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/scene/DropProductView.h"
#include "game/scene/ProductLineProxy.h"
#include "game/services/SDKBundle.h"

namespace game {

namespace {

constexpr int kRedraws = 5;  // draws after the first when the drawn drop carries an antique

// Compares pointers only and does nothing when the value is absent, so it also works for a drop
// that is already released.
template <class T>
void eraseValue(std::vector<T*>& list, const T* v) {
    list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

}  // namespace

ShalfItemView::ShalfItemView(engine::SceneObject* itemGO) : itemGO_(itemGO) {
    if (itemGO) rootGO_ = itemGO->find("Root");
    if (!rootGO_) engine::logError("error ShalfItemView: no Root under the shelf");
}

// The tween's completion callback captures this shelf, so it must not outlive it.
ShalfItemView::~ShalfItemView() { scaleTW.kill(); }

engine::Transform* ShalfItemView::Trans() const {
    auto* go = itemGO_.get();
    return go ? &go->transform() : nullptr;
}

engine::Transform* ShalfItemView::RootTR() const {
    auto* go = rootGO_.get();
    return go ? &go->transform() : nullptr;
}

void ShalfItemView::SetData(int index, ProductLineProxy* line, ShalfItemView* lastView) {
    lineProxy = line;
    LastView = lastView;
    Index = index;
    setSerial = line ? line->StepSerial() : 0;
    // A tween left from an earlier run would overwrite the scale set below.
    scaleTW.kill();
    scaleTW = {};
    if (auto* t = Trans()) {
        // Index 3 starts at y 300 in full size. A negative index enters at EnterY with no width or
        // depth and grows in.
        if (index >= 0) {
            t->setLocalScale(glm::vec3(1.0f));
            t->setLocalPosition(glm::vec3(0.0f, static_cast<float>(index) * HEGIH, 0.0f));
        } else {
            t->setLocalPosition(glm::vec3(0.0f, EnterY, 0.0f));
            t->setLocalScale(glm::vec3(0.0f, 1.0f, 0.0f));
            scaleTW = engine::tween::scaleTo(itemGO_.get(), glm::vec3(1.0f), ScaleInTime).onComplete([this] {
                scaleTW = {};
            });
        }
    }
    State = ItemState::InUse;
    MoveState = ProductLineMoveState::MoveUp;
    if (auto* go = itemGO_.get()) go->setActive(true);
}

void ShalfItemView::Update(float step) {
    if (State != ItemState::InUse) return;
    engine::Transform* t = Trans();
    if (!t) return;
    glm::vec3 p = t->localPosition();
    switch (MoveState) {
    case ProductLineMoveState::MoveUp:
        // Overshoot is cut off, not carried into the next state: y -57 with a step of 6 gives -63,
        // is set to -60, and the move back starts on the next call.
        p.y -= step;
        if (p.y <= UpLimit) {
            p.y = UpLimit;
            MoveState = ProductLineMoveState::MoveBack;
        }
        t->setLocalPosition(p);
        break;
    case ProductLineMoveState::MoveBack:
        p.z -= step;
        if (p.z <= BackLimit) {
            p.z = BackLimit;
            // Stored before the calls below, so that code they run finds the shelf at its limit.
            t->setLocalPosition(p);
            CreateLine();
            if (lineProxy) lineProxy->AddShalf();
            MoveState = ProductLineMoveState::MoveDown;
        } else {
            t->setLocalPosition(p);
        }
        break;
    case ProductLineMoveState::MoveDown:
        p.y += step;
        t->setLocalPosition(p);
        if (p.y >= EndLimit) {
            ClearData();
            // The shelf is now on the line's free list and must not be moved further.
            return;
        }
        break;
    case ProductLineMoveState::MoveForward:
        p.z += step;
        if (p.z >= ForwardLimit) {
            p.z = ForwardLimit;
            MoveState = ProductLineMoveState::MoveUp;
        }
        t->setLocalPosition(p);
        break;
    }
    KeepSpacing();
}

// Holds the distance to the shelf ahead between MinGap and MaxGap, correcting this shelf and never
// the one ahead. Rising with the shelf ahead at y 500, a shelf at 612 is pulled to 605 and one at
// 590 is pushed to 595.
void ShalfItemView::KeepSpacing() {
    engine::Transform* t = Trans();
    engine::Transform* ahead = LastView ? LastView->Trans() : nullptr;
    if (!t || !ahead) return;
    glm::vec3 p = t->localPosition();
    const float aheadY = ahead->localPosition().y;
    if (p.y <= 0.0f || aheadY < SnapFrom) return;
    if (MoveState == ProductLineMoveState::MoveUp && LastView->MoveState == ProductLineMoveState::MoveUp) {
        const float gap = p.y - aheadY;
        if (gap > MaxGap)
            p.y = aheadY + MaxGap;
        else if (gap < MinGap)
            p.y = aheadY + MinGap;
        t->setLocalPosition(p);
    } else if (MoveState == ProductLineMoveState::MoveDown && LastView->MoveState == ProductLineMoveState::MoveDown) {
        const float gap = aheadY - p.y;
        if (gap > MaxGap)
            p.y = aheadY - MaxGap;
        else if (gap < MinGap)
            p.y = aheadY - MinGap;
        t->setLocalPosition(p);
    }
}

float ShalfItemView::RandomX() const { return engine::Engine::current().random().range(-OffsetValue, OffsetValue); }

void ShalfItemView::AddProduct(DropProductView* drop, const std::string& name) {
    if (!drop) return;
    dropList.push_back(drop);
    const float x = RandomX();
    // The drop is already in the list, so the first plain one gets z 1 and later ones -1, while an
    // antique stands in front at 2.
    const float z = drop->IsAntique ? 2.0f : (dropList.size() < 2 ? 1.0f : -1.0f);
    KeyDic[name] = drop;
    drop->SetUpParent(this, glm::vec3(x, 0.0f, z));
}

// The drop goes on hideList only, so it is not part of the load sent to the carrier. The callback
// takes it off again when it has vanished.
void ShalfItemView::AddHideProduct(DropProductView* drop) {
    if (!drop) return;
    hideList.push_back(drop);
    const float x = RandomX();
    const float z = dropList.size() < 2 ? 1.0f : -1.0f;
    drop->SetUpHideParent(this, glm::vec3(x, 0.0f, z), [this](DropProductView* d) { RemoveHide(d); });
}

void ShalfItemView::AddRamdomProduct(DropProductView* drop, const std::string& name) {
    if (!drop) return;
    const int n = static_cast<int>(dropList.size());
    // The first drop is never replaced, so there must be a second one to draw.
    if (n < 2) {
        AddProduct(drop, name);
        return;
    }
    auto& tool = ToolMgr::Instance();
    int index = tool.Range(1, n);
    DropProductView* old = dropList[static_cast<size_t>(index)];
    // Draws may repeat, so an antique can still be held after the last one even if a plain drop is
    // on the shelf.
    for (int i = 0; i < kRedraws && old->IsAntique; ++i) {
        index = tool.Range(1, n);
        old = dropList[static_cast<size_t>(index)];
    }
    if (old->IsAntique) {
        // Nothing to replace: the new drop goes straight back instead of hanging where it was made.
        drop->ClearData();
        return;
    }
    // One out and one in keeps the count at n, which is at least 2 here, so the new drop gets z
    // -1.
    dropList.erase(dropList.begin() + index);
    dropList.push_back(drop);
    const float x = RandomX();
    const float z = dropList.size() < 2 ? 1.0f : -1.0f;
    drop->SetUpParent(this, glm::vec3(x, 0.0f, z));
    // Erase comes before insert: if both drops share a name, the other order would remove the new
    // entry.
    KeyDic.erase(old->DropName);
    KeyDic[name] = drop;
    if (old->DropName.empty()) ZarnGames::SDKBundle::TrackCustomEvent("lastDropView_null", {std::to_string(index)});
    // Released last, when the shelf no longer lists it and its name has been read.
    old->ClearData();
}

void ShalfItemView::RemoveHide(DropProductView* drop) { eraseValue(hideList, drop); }

void ShalfItemView::Forget(DropProductView* drop) {
    eraseValue(dropList, drop);
    eraseValue(hideList, drop);
    // The map is keyed by name, so the drop is searched by value, and erase returns the next valid
    // iterator.
    for (auto it = KeyDic.begin(); it != KeyDic.end();) {
        if (it->second == drop)
            it = KeyDic.erase(it);
        else
            ++it;
    }
}

// The message carries a pointer to dropList, which is emptied right after, so a listener has to
// copy the drops during the call. Drops on hideList finish vanishing by themselves, and their
// later RemoveHide finds nothing to remove.
void ShalfItemView::CreateLine() {
    Send::SendMsg(SendType::CreateLineProduct, MakeArgs(&dropList));
    dropList.clear();
    hideList.clear();
    KeyDic.clear();
}

void ShalfItemView::ClearData() {
    ProductCount = 0;
    scaleTW.kill();
    scaleTW = {};
    // Must run before lineProxy is set to null, as this is the shelf's only way back to the line.
    if (lineProxy) lineProxy->RemoveShalf(this);
    lineProxy = nullptr;
    LastView = nullptr;
    Index = -1;
    // Each vanishing drop takes itself off hideList as it goes, so walk a copy.
    std::vector<DropProductView*> hiding;
    hiding.swap(hideList);
    for (auto* d : hiding)
        if (d && d->State == ItemState::InUse) d->ClearData();
    dropList.clear();
    KeyDic.clear();
    State = ItemState::None;
    if (auto* go = itemGO_.get()) go->setActive(false);
}

}  // namespace game
