#include "game/ui/FlyRewardProxy.h"

#include <functional>
#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/config/RefEnums.h"
#include "game/core/CoDelegator.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/FxCoinProxy.h"

namespace game {

namespace {

constexpr int kRewardListener = 1;
constexpr int kPathPoints = 5;
constexpr int kMaxPositionDraws = 64;  // a list without two different targets must not spin for ever
// The paths' heights run from about -5 (the lowest target, raised by a fifth and wobbled) to 3; on screen they are
// fitted into the band between the bottom bar's buttons and the balance bar, so the bonus is never half off the
// screen or under the buttons it would hide.
constexpr float kPathLow = -5.0f, kPathHigh = 3.0f;
constexpr float kScreenLow = -1.9f, kScreenHigh = 3.4f;

engine::Routine DelayThen(float seconds, std::function<void()> then) {
    co_await engine::wait::seconds(seconds);
    then();
}

double now() { return engine::Engine::current().clock().gameTime(); }

}  // namespace

FlyRewardProxy::FlyRewardProxy(engine::SceneObject* go) : itemGO_(go) {
    spawnPos += offsetPos;
    repePos += offsetPos;
    for (auto& p : posList) p += offsetPos;
    if (!go) {
        engine::logError("FlyRewardProxy: no bonus object");
        return;
    }
    btnReward = Util::GetChildControl<engine::ui::Button>(go, "Button");
    if (auto* fly = go->find("Button/fly"))
        for (size_t i = 0; i < fly->childCount(); ++i) rewardModelList.push_back(fly->child(i));
    Util::SetExpandActive(itemGO_, false);
}

FlyRewardProxy::~FlyRewardProxy() {
    // The tweens are bound to life_ and end with it; a hover timer still waiting finds it gone and does nothing.
    moveTW.kill();
    repeTW.kill();
    if (listening_) {
        Send::UnregisterMsg(SendType::ShowFlyReward, Listener<&FlyRewardProxy::OnShowFlyReward>(this));
        Send::UnregisterMsg(SendType::HideFlyReward, Listener<&FlyRewardProxy::OnHideFlyReward>(this));
    }
}

std::string FlyRewardProxy::ModelName(FlyRewardType type) {
    switch (type) {
    case FlyRewardType::Coin: return "Bonus_3";
    case FlyRewardType::Boost: return "Bonus_2";
    case FlyRewardType::AutoCollect: return "Bonus_1";
    }
    return {};
}

bool FlyRewardProxy::IsShown() const { return itemGO_ && itemGO_->selfActive(); }

void FlyRewardProxy::OnOpen() {
    Util::SetExpandActive(itemGO_, false);
    if (btnReward) btnReward->addListener(this, kRewardListener, [this] { OnRewardClick(); });
    Send::RegisterMsg(SendType::ShowFlyReward, Listener<&FlyRewardProxy::OnShowFlyReward>(this));
    Send::RegisterMsg(SendType::HideFlyReward, Listener<&FlyRewardProxy::OnHideFlyReward>(this));
    listening_ = true;
}

void FlyRewardProxy::OnClose() {
    // A bonus still out when the screen goes away is let go the usual way, so the boost manager's clock runs
    // again; otherwise no bonus would ever come back.
    if (IsShown()) Hide();
    StopAnim();
    Util::SetExpandActive(itemGO_, false);
    if (btnReward) btnReward->removeListener(this, kRewardListener);
    Send::UnregisterMsg(SendType::ShowFlyReward, Listener<&FlyRewardProxy::OnShowFlyReward>(this));
    Send::UnregisterMsg(SendType::HideFlyReward, Listener<&FlyRewardProxy::OnHideFlyReward>(this));
    listening_ = false;
}

void FlyRewardProxy::Update() {
    if (!IsShown() || isRecycle) return;
    if (now() - startTime < REWARD_DISAPPEAR_TIME) return;
    isRecycle = true;
    StopAnim();
    RecycleMove();
}

std::vector<glm::vec3> FlyRewardProxy::GetMovePath(const glm::vec3& start, const glm::vec3& end, int number) {
    if (number <= 0) return {};
    auto& random = engine::Engine::current().random();
    std::vector<glm::vec3> p(static_cast<size_t>(number));
    const float y = start.y * 1.2f;
    p[0] = glm::vec3(start.x, y, start.z);
    const float stepX = (end.x - start.x) / static_cast<float>(number);
    for (int i = 1; i < number; ++i) {
        const float wobble = i % 2 == 1 ? random.range(0.05f, 0.15f) : random.range(-0.15f, -0.05f);
        p[static_cast<size_t>(i)] = glm::vec3(p[static_cast<size_t>(i - 1)].x + stepX, y + wobble, ZPOS);
    }
    p.back() = end;
    return p;
}

void FlyRewardProxy::SetPosition(const glm::vec3& world) {
    pos_ = world;
    if (!itemGO_) return;
    auto* rt = itemGO_->get<engine::ui::RectTransform>();
    auto* canvas = engine::ui::Canvas::root(itemGO_);
    if (!rt || !canvas) return;
    // The bonus is anchored at the centre of the full-screen root, so the offset from the centre is the point.
    const glm::vec2 size = canvas->size();
    glm::vec3 shown = world;
    shown.y = kScreenLow + (world.y - kPathLow) * (kScreenHigh - kScreenLow) / (kPathHigh - kPathLow);
    rt->anchoredPosition = FxCoinProxy::CanvasPointOf(*canvas, shown) - size * 0.5f;
}

void FlyRewardProxy::OnShowFlyReward(const Args&) {
    isRecycle = false;
    Show();
}

void FlyRewardProxy::ResetAnim() {
    RandomPos();
    isRecycle = false;
    StopAnim();
    SetPosition(spawnPos);
    dir = 1;
    startTime = now();
    moveTW =
        engine::tween::to([this] { return pos_; }, [this](const glm::vec3& p) { SetPosition(p); }, repePos, ENTER_TIME)
            .ease(engine::Ease::InOutQuad)
            .boundTo(life_)
            .onComplete([this] { RepeMove(); });
}

void FlyRewardProxy::Show() {
    ResetAnim();
    const double income = FactoryMgr::Instance().FactorysPerSecondIncome;
    if (!(income > 0.0)) {
        // Nothing to pay: the bonus is let go at once, so the boost manager's clock starts again instead of
        // waiting for a bonus that never shows.
        Hide();
        return;
    }
    std::vector<FlyRewardType> types{FlyRewardType::Coin, FlyRewardType::Boost, FlyRewardType::AutoCollect};
    auto& fm = FactoryMgr::Instance();
    std::erase_if(types, [&fm](FlyRewardType t) {
        return (t == FlyRewardType::AutoCollect && fm.AutoCollect) || (t == FlyRewardType::Boost && fm.BoostOpen);
    });
    const int pick = engine::Engine::current().random().range(0, static_cast<int>(types.size()));
    curRewardType = types[static_cast<size_t>(pick)];
    switch (curRewardType) {
    case FlyRewardType::Coin: {
        const float factor = 1.0f + UpgradeMgr::Instance().GetProfit(ProfitType::FreeCash);
        reward = income * COIN_SECONDS * static_cast<double>(factor);
        break;
    }
    case FlyRewardType::Boost: break;
    case FlyRewardType::AutoCollect: reward = 0.0; break;
    }
    const std::string model = ModelName(curRewardType);
    for (auto* m : rewardModelList) Util::SetExpandActive(m, m->name() == model);
    Util::SetExpandActive(itemGO_, true);
}

void FlyRewardProxy::RandomPos() {
    if (posList.empty()) return;
    auto& random = engine::Engine::current().random();
    for (int i = 0; i < kMaxPositionDraws; ++i) {
        const glm::vec3& p = posList[static_cast<size_t>(random.range(0, static_cast<int>(posList.size())))];
        if (p != repePos) {
            repePos = p;
            return;
        }
    }
}

void FlyRewardProxy::RepeMove() {
    RandomPos();
    dir = -dir;
    auto path = GetMovePath(pos_, glm::vec3(repePos.x * static_cast<float>(dir), repePos.y, repePos.z), kPathPoints);
    repeTW = engine::tween::pathTo([this] { return pos_; }, [this](const glm::vec3& p) { SetPosition(p); },
                                   std::move(path), ANIM_TIME)
                 .ease(engine::Ease::InOutQuad)
                 .boundTo(life_);
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    std::weak_ptr<int> alive = life_;
    coDelay = CoDelegator::Coroutine(DelayThen(ANIM_TIME + WAIT_TIME, [this, alive] {
        if (!alive.expired()) RepeMove();
    }));
}

void FlyRewardProxy::RecycleMove() {
    auto path = GetMovePath(pos_, glm::vec3(spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z), kPathPoints);
    repeTW = engine::tween::pathTo([this] { return pos_; }, [this](const glm::vec3& p) { SetPosition(p); },
                                   std::move(path), LEAVE_TIME)
                 .ease(engine::Ease::InOutQuad)
                 .boundTo(life_)
                 .onComplete([this] { Hide(); });
}

void FlyRewardProxy::StopAnim() {
    moveTW.kill();
    repeTW.kill();
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward, NoArgs());
    StopAnim();
    Util::SetExpandActive(itemGO_, false);
}

void FlyRewardProxy::OnHideFlyReward(const Args&) {
    // Only a bonus that is out flies away; a hidden one has nothing to leave.
    if (!IsShown()) return;
    isRecycle = true;
    StopAnim();
    RecycleMove();
}

void FlyRewardProxy::OnRewardClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Hide();
    if (auto* win = FlyRewardWindow::Instance()) win->OpenWindow(curRewardType, reward);
}

}  // namespace game
