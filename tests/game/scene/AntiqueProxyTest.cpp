/*
 * Drives an antique marker in a bare scene through its tap and its tutorial hint. A tap is checked
 * from three sides: the messages it sends, in order, the price left in the dig window, and the
 * marker switched off. The hint is checked against the tutorial flag, which has to be set before a
 * marker is made.
 */
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/Send.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/AntiqueWindow.h"
#include "game/scene/AntiqueProxy.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

struct Recorder {
    std::vector<std::string> order;
    engine::SceneObject* cleared = nullptr;
    void OnCheck(const Args&) { order.push_back("CheckAntiqueTeach"); }
    // Keeps the object sent as the first argument, so the test can tell which marker was cleared.
    void OnClear(const Args& a) {
        order.push_back("ClearAntiqueView");
        ArgAt(a, 0, cleared);
    }
};

class AntiqueProxyTest : public testing_support::GameFixture {
protected:
    engine::SceneObject* marker() {
        auto* o = scene().createObject("Antique");
        scene().createObject("imgTeach", o);
        // Added last: the hint's state is already settled when this returns, with no frame run, so
        // the child has to be there first.
        o->add<AntiqueProxy>();
        return o;
    }
};

TEST_F(AntiqueProxyTest, ATapOpensTheDigAtThreeTimesARandomMultipleOfTheIncomeAndClearsTheMarker) {
    Recorder rec;
    Send::RegisterMsg(SendType::CheckAntiqueTeach, Listener<&Recorder::OnCheck>(&rec));
    Send::RegisterMsg(SendType::ClearAntiqueView, Listener<&Recorder::OnClear>(&rec));
    FactoryMgr::Instance().FactorysPerSecondIncome = 100.0;
    std::vector<double> seen;
    for (int i = 0; i < 40; ++i) {
        auto* m = marker();
        // One recorder serves all forty taps; without this the second tap would compare four
        // entries with two.
        rec.order.clear();
        m->get<AntiqueProxy>()->onColliderClick();
        EXPECT_FALSE(m->selfActive());
        EXPECT_EQ(rec.order, (std::vector<std::string>{"CheckAntiqueTeach", "ClearAntiqueView"}));
        EXPECT_EQ(rec.cleared, m);
        ASSERT_NE(AntiqueWindow::Instance(), nullptr);
        seen.push_back(AntiqueWindow::Instance()->addGold);
    }
    for (double g : seen) {
        // 300 is the income of 100 times three, so a multiple of 10 gives 3000 and one of 29 gives
        // 8700.
        EXPECT_EQ(static_cast<long>(g) % 300, 0) << g;
        EXPECT_GE(g, 100.0 * 10 * 3);
        EXPECT_LE(g, 100.0 * 29 * 3);
    }
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("AntiqueWindow"));
    EXPECT_TRUE(eng->analytics().sent("archeology:click"));

    FactoryMgr::Instance().FactorysPerSecondIncome = 0.0;
    marker()->get<AntiqueProxy>()->onColliderClick();
    EXPECT_EQ(AntiqueWindow::Instance()->addGold, 0.0) << "no income, no sale price";
    // The listeners point at a local recorder, so they have to go before it does.
    Send::UnregisterMsg(SendType::CheckAntiqueTeach, Listener<&Recorder::OnCheck>(&rec));
    Send::UnregisterMsg(SendType::ClearAntiqueView, Listener<&Recorder::OnClear>(&rec));
}

TEST_F(AntiqueProxyTest, TheHintShowsDuringTheTutorialUntilHiddenOrOnTheLine) {
    AntiqueMgr::Instance().SetAntiqueTeach(true);
    auto* a = marker();
    EXPECT_TRUE(a->find("imgTeach")->selfActive());
    Send::SendMsg(SendType::HideAntiqueTeach);
    EXPECT_FALSE(a->find("imgTeach")->selfActive());

    auto* b = marker();
    EXPECT_TRUE(b->find("imgTeach")->selfActive());
    b->get<AntiqueProxy>()->SetLine();
    EXPECT_FALSE(b->find("imgTeach")->selfActive());

    AntiqueMgr::Instance().SetAntiqueTeach(false);
    auto* c = marker();
    EXPECT_FALSE(c->find("imgTeach")->selfActive());
    // A disabled marker no longer listens.
    c->setActive(false);
    // Shown again by hand, since on a hidden hint the message would leave no trace either way.
    c->find("imgTeach")->setActive(true);
    Send::SendMsg(SendType::HideAntiqueTeach);
    EXPECT_TRUE(c->find("imgTeach")->selfActive());
}

}  // namespace
