/*
 * Drives one chest through its closed, opened and cleared states. SetData arms it, OnClick only
 * asks for the opening, and OpenChest shows the reward once the window passes it in. Until then
 * OnUpdate replays the spring animation at intervals. CoDelay holds the delayed coin effect, which
 * must be stopped before the view goes away because the routine uses its members.
 */
#include "game/raid/RewardSoliderView.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CoDelegator.h"
#include "game/core/ParticleMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/SoldierMgr.h"

namespace game {

namespace {
constexpr int kChestListener = 1;
}  // namespace

RewardSoliderView::RewardSoliderView(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (!itemGO) return;
    btn = itemGO->get<engine::ui::Button>();
    anim = itemGO->get<engine::Animator>();
    rewardGO = itemGO->find("reward");
    imgIcon = Util::GetChildControl<engine::ui::Image>(itemGO, "reward/imgIcon");
    txtCount = Util::GetChildControl<engine::ui::Text>(itemGO, "reward/txt");
    if (btn) btn->addListener(this, kChestListener, [this] { OnClick(); });
}

RewardSoliderView::~RewardSoliderView() {
    if (CoDelay && !CoDelay->done) CoDelegator::StopCoroutineEx(CoDelay);
    // The button belongs to the scene object, so its raw pointer is used only while the Ref still
    // yields that object.
    if (ItemGO.get() && btn) btn->removeListener(this, kChestListener);
}

void RewardSoliderView::SetData(int index) {
    Index = index;
    if (btn) btn->interactable = true;
    isOpen = false;
    curTime = 0.0f;
    springTime = MINI_SPRING_TIME;
    Util::SetExpandActive(rewardGO, false);
    Util::SetExpandActive(ItemGO.get(), true);
}

void RewardSoliderView::OnClick() {
    if (SoldierMgr::Instance().m_keyCount <= 0) return;
    // Disabled before the request goes out, so a second tap cannot ask for the same chest again.
    if (btn) btn->interactable = false;
    Send::SendMsg(SendType::TryOpenChest, MakeArgs(Index, this));
    SettingsMgr::Instance().PlaySound(SoundType::Click);
}

void RewardSoliderView::OpenChest(const ChestReward& reward) {
    Util::SetSprite(imgIcon, reward.IconName, "UI");
    if (txtCount) txtCount->text = reward.StrCount;
    Util::SetExpandActive(rewardGO, true);
    isOpen = true;
    if (anim) anim->fire("Open");
    // Any icon name containing "coin" gets the particle effect; other rewards are finished here.
    if (reward.IconName.find("coin") == std::string::npos) return;
    if (CoDelay && !CoDelay->done) CoDelegator::StopCoroutineEx(CoDelay);
    CoDelay = CoDelegator::Coroutine(RunCoinEffect(), "ChestCoin");
}

engine::Routine RewardSoliderView::RunCoinEffect() {
    co_await engine::wait::seconds(0.65);
    // The object is looked up again after the wait, as it may have been destroyed meanwhile.
    if (auto* go = ItemGO.get())
        ParticleMgr::Instance().CreateParticle(ParticleType::FX_getCoin2, go->transform().position());
    CoDelay = nullptr;
}

void RewardSoliderView::OnUpdate(float dt) {
    if (isOpen) return;
    curTime += dt;
    if (curTime < springTime) return;
    curTime = 0.0f;
    if (anim) anim->fire("Spring");
}

void RewardSoliderView::ClearData() {
    if (CoDelay && !CoDelay->done) CoDelegator::StopCoroutineEx(CoDelay);
    CoDelay = nullptr;
    // No chest is dealt the index -1, so an OpenChest message for 0 to 8 passes a cleared view by.
    Index = -1;
    if (btn) btn->interactable = true;
    if (anim) anim->fire("Idle");
    Util::SetExpandActive(ItemGO.get(), false);
}

}  // namespace game
