/*
 * Drives IAPManager through whole purchases against a simulated store and checks what each one
 * leaves behind: diamonds, the remove-ads level, bus messages, business reports and the store's
 * ledger. Calling start() again acts as a restart on the same profile and ledger, which is how the
 * tests show that a transaction is granted once however often it is delivered. Tests that alter
 * files on disk shut the game down with app.reset() first and start it again afterwards. The last
 * test needs no game and checks price parsing alone.
 */
#include <sys/wait.h>

#include <csignal>

#include "game/core/LocalSave.h"
#include "game/services/AdManager.h"
#include "game/services/IAPManager.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/IAPWaitWindow.h"
#include "tests/game/services/PurchaseFixture.h"

namespace {

using namespace game;
using purchase_test::BusRecord;
using purchase_test::PurchaseFixture;
using Next = engine::StoreService::NextPurchase;

class IAPManagerTest : public PurchaseFixture {
protected:
    // The outcome is set before Purchase because the store uses it for the next purchase it
    // receives. The four frames afterwards give the store time to answer and the manager time to
    // grant, so callers can check results straight away.
    void buy(const std::string& id, Next next = Next::Ok,
             engine::StorePurchaseFailure reason = engine::StorePurchaseFailure::Unknown) {
        store().setNextPurchase(next, reason);
        IAPManager::Instance().Purchase(id);
        frames(4);
    }
    ZarnGames::RemoveADType adLevel() const { return ZarnGames::AdManager::Instance()->removeADType; }
};

TEST_F(IAPManagerTest, ADiamondPackIsGrantedOnceAndAnnouncedAfterTheDiamonds) {
    start();
    BusRecord bus;
    bus.listen({SendType::PurchaseSuccess, SendType::PurchaseFail});
    buy("iap3");
    EXPECT_EQ(diamonds(), 1150);
    // Asserted rather than expected, since the next lines index the first record and would read
    // past the end of an empty list.
    ASSERT_EQ(bus.count(SendType::PurchaseSuccess), 1);
    EXPECT_EQ(bus.seen[0].text, "iap3");
    EXPECT_EQ(bus.seen[0].diamonds, 1150) << "the diamonds are in before the message";
    ASSERT_EQ(business().size(), 1u);
    // Reports carry hundredths, as BusinessAmount makes them, so 999 means a price of 9.99.
    EXPECT_EQ(business()[0].value, 999);
    int attributed = 0;
    for (const auto& e : app->engine().services().attribution().events()) attributed += e.kind == "purchase";
    EXPECT_EQ(attributed, 1);

    // A new start finds the purchase confirmed: nothing is delivered or granted again.
    start();
    // A second grant of the same pack would show here as 2300.
    EXPECT_EQ(diamonds(), 1150);
    EXPECT_TRUE(store().ledger().empty());
}

TEST_F(IAPManagerTest, RemoveAdsProductsRaiseTheLevelAndComeBackAfterTheProfileIsWiped) {
    start();
    BusRecord bus;
    bus.listen({SendType::RemoveAd, SendType::PurchaseSuccess});
    buy("noads");
    EXPECT_EQ(adLevel(), ZarnGames::RemoveADType::Inter);
    EXPECT_EQ(LocalSave::GetInt(ZarnGames::AdManager::REMOVE_AD_KEY, 0), 1);
    ASSERT_EQ(bus.seen.size(), 2u);
    EXPECT_EQ(bus.seen[0].type, SendType::RemoveAd) << "RemoveAd comes before PurchaseSuccess";
    buy("noadsplus");
    EXPECT_EQ(adLevel(), ZarnGames::RemoveADType::Plus);

    // The profile is gone, the store's ledger is not: the owned products are delivered and granted again.
    app.reset();
    // The write-ahead log and shared-memory files go with the database, as rows still held in the
    // log are part of the profile too. The game has to be down by now, or it would still hold
    // these files open.
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) std::filesystem::remove(dir / f);
    start();
    // Both products come back, and the level must end at Plus in whichever order they are
    // delivered, because granting the smaller one never lowers it.
    EXPECT_EQ(adLevel(), ZarnGames::RemoveADType::Plus);
    EXPECT_EQ(LocalSave::GetInt(ZarnGames::AdManager::REMOVE_AD_KEY, 0), 2);
    EXPECT_EQ(diamonds(), 0) << "restoring grants no consumable";
    EXPECT_EQ(business().size(), 2u) << "one report for each product granted again";
    start();
    EXPECT_TRUE(business().empty()) << "known again: nothing more to report";
}

// The game is started only in the child, so the parent holds no open copy of the profile or ledger
// while the child writes them. Both processes use the same directory, which lets the parent carry
// on from exactly what the child left on disk.
TEST_F(IAPManagerTest, AGrantInterruptedBeforeTheStoreConfirmsIsGrantedOnceAfterTheRestart) {
    // A real kill: the process dies right after the grant reached the disk, before the store heard of it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        start();
        struct Killer {
            // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything
            // more; whatever the parent finds was already written when the message was sent.
            void OnSuccess(const Args&) { ::raise(SIGKILL); }
        } killer;
        Send::RegisterMsg(SendType::PurchaseSuccess, Listener<&Killer::OnSuccess>(&killer));
        // Not expected to return. If the message never arrives, the _exit below ends the child
        // with a normal status, which fails the parent's check and keeps the child from running
        // the remaining tests.
        buy("iap4");
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was to die in the grant";
    ASSERT_EQ(readLedger()["transactions"].size(), 1u) << "the store never confirmed";

    // The capture has to exist before start(), because the redelivered transaction is handled and
    // logged during start-up.
    engine::LogCapture logs;
    start();
    // The 2400 come from the grant the child saved; granting again after the restart would make
    // 4800.
    EXPECT_EQ(diamonds(), 2400);
    EXPECT_TRUE(logs.contains("Purchase already granted: iap4"));
    EXPECT_TRUE(store().ledger().empty()) << "confirmed this time";
    EXPECT_TRUE(business().empty()) << "no second report";
}

TEST_F(IAPManagerTest, EditedForgedOrReplayedReceiptsGrantNothingAndSayWhy) {
    // An earlier purchase, granted and confirmed, whose receipt a replay may reuse.
    start();
    // Next::Crash leaves the purchase granted but still in the ledger, so its id and receipt can
    // be taken from there.
    buy("iap1", Next::Crash);
    ASSERT_EQ(store().ledger().size(), 1u);
    // A copy, not a reference, because the store is destroyed by app.reset() before the replay at
    // the end needs it.
    const auto granted = store().ledger()[0];
    const std::string oldReceipt = granted.receipt;
    EXPECT_EQ(diamonds(), 200);
    buy("iap2", Next::Pending);
    ASSERT_EQ(store().ledger().size(), 2u);
    app.reset();
    const nlohmann::json original = readLedger();

    // Each edit receives only the pending iap2 transaction, and the log text tells which check
    // refused it, so a case cannot pass by failing for another reason.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json& pending)> edit;
        const char* log;
    };
    const Case cases[] = {
        {"the product changed, the receipt kept", [](nlohmann::json& t) { t["product"] = "iap6"; },
         "Purchase receipt invalid: iap6 (it is for iap2)"},
        {"the receipt's product changed",
         [](nlohmann::json& t) {
             // The receipt is JSON stored as a string inside the ledger's JSON, so it is parsed,
             // changed and dumped back. Ledger and receipt both say iap6 afterwards, which gets
             // past the product comparison and leaves the signature to give the change away.
             auto r = nlohmann::json::parse(t["receipt"].get<std::string>());
             r["ProductID"] = "iap6";
             t["receipt"] = r.dump();
             t["product"] = "iap6";
         },
         "Purchase receipt invalid: iap6 (bad signature)"},
        {"a receipt of another transaction",
         [&](nlohmann::json& t) {
             // This receipt is genuine and does match iap1, so only its transaction id is wrong.
             t["receipt"] = oldReceipt;
             t["product"] = "iap1";
         },
         "Purchase receipt invalid: iap1 (it belongs to another transaction)"},
        {"a receipt signed with another key",
         [](nlohmann::json& t) {
             auto r = nlohmann::json::parse(t["receipt"].get<std::string>());
             // Product and transaction are left alone, so the signature is the one thing that can
             // fail.
             r["Signature"] = std::string(64, 'a');
             t["receipt"] = r.dump();
         },
         "Purchase receipt invalid: iap2 (bad signature)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case edits a fresh copy, so changes from one never reach the next.
        nlohmann::json ledger = original;
        for (auto& t : ledger["transactions"])
            if (t["product"] == "iap2") c.edit(t);
        writeLedger(ledger);
        engine::LogCapture logs;
        start();
        // The profile is kept between cases, so the balance stays at the 200 granted before the
        // loop; accepting the forged iap6 or iap1 would raise it.
        EXPECT_EQ(diamonds(), 200) << "only the first, genuine purchase";
        EXPECT_TRUE(logs.contains(c.log));
        app.reset();
    }

    // The granted transaction itself, delivered again: known, confirmed, not granted twice.
    nlohmann::json replay = original;
    // The outer braces are the array's list and the next pair a single object of key and value
    // pairs. The id is the one already granted, which is what marks this delivery as a repeat.
    replay["transactions"] = nlohmann::json::array(
        {{{"id", granted.id}, {"product", "iap1"}, {"state", "unconfirmed"}, {"receipt", granted.receipt}}});
    writeLedger(replay);
    engine::LogCapture logs;
    start();
    EXPECT_EQ(diamonds(), 200);
    EXPECT_TRUE(logs.contains("Purchase already granted: iap1"));
}

TEST_F(IAPManagerTest, APendingPaymentIsGrantedOnceItIsMade) {
    start();
    BusRecord bus;
    bus.listen({SendType::PurchasePending, SendType::PurchaseSuccess});
    IAPWaitWindow::ShowWindow(nullptr);
    buy("iap1", Next::Pending);
    EXPECT_EQ(diamonds(), 0);
    // At least one, as the message may be sent more than once while the payment is open.
    EXPECT_GE(bus.count(SendType::PurchasePending), 1);
    EXPECT_EQ(bus.count(SendType::PurchaseSuccess), 0);
    EXPECT_NE(IAPWaitWindow::Instance()->txtDesc->text.find("Transaction submitted"), std::string::npos);
    start();  // the payment went through meanwhile
    EXPECT_EQ(diamonds(), 200);
    // Another restart shows that the payment was confirmed: a repeated grant would give 400.
    start();
    EXPECT_EQ(diamonds(), 200);

    // Deferred in the same run: paid a little later, granted once.
    store().deferredFrames = 10;
    // buy() runs four frames, fewer than the ten the payment is deferred, so the balance is still
    // 200. The 20 frames that follow pass the tenth, and iap2 adds its 550 to make 750.
    buy("iap2", Next::Deferred);
    EXPECT_EQ(diamonds(), 200);
    frames(20);
    EXPECT_EQ(diamonds(), 750);
}

TEST_F(IAPManagerTest, FailedPurchasesGrantNothingAndTheWaitWindowSaysSo) {
    start();
    struct Case {
        const char* what;
        Next next;
        engine::StorePurchaseFailure reason;
        const char* product;
        const char* log;
    };
    // The third case leaves the store on Ok: the refusal comes from the product id itself, so the
    // reason given in the table plays no part.
    const Case cases[] = {
        {"declined", Next::Fail, engine::StorePurchaseFailure::PaymentDeclined, "iap1", "PaymentDeclined"},
        {"cancelled", Next::Fail, engine::StorePurchaseFailure::UserCancelled, "noads", "UserCancelled"},
        {"unknown to the store", Next::Ok, engine::StorePurchaseFailure::Unknown, "iap9", "ProductUnavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BusRecord bus;
        bus.listen({SendType::PurchaseFail, SendType::PurchaseSuccess});
        engine::LogCapture logs;
        // Starts as true so that the false checked later can only come from the window's callback.
        bool handed = true;
        IAPWaitWindow::ShowWindow([&](bool ok) { handed = ok; });
        frames(30);
        buy(c.product, c.next, c.reason);
        ASSERT_EQ(bus.seen.size(), 1u);
        EXPECT_EQ(bus.seen[0].type, SendType::PurchaseFail);
        EXPECT_EQ(bus.seen[0].text, c.product);
        EXPECT_TRUE(logs.contains(c.log));
        auto* win = IAPWaitWindow::Instance();
        EXPECT_EQ(win->txtDesc->text, "Purchase Fail");
        EXPECT_EQ(win->txtBtn->text, "OK");
        EXPECT_TRUE(win->btnClose->object()->treeActive());
        win->OnCloseClick();
        EXPECT_FALSE(handed);
        frames(30);
        // The record lives for one round while the game runs on through all of them, so its
        // listeners are removed before it is destroyed; the next round's messages would otherwise
        // reach a dead object.
        Send::UnregisterMsg(SendType::PurchaseFail, Listener<&BusRecord::OnAny>(&bus));
        Send::UnregisterMsg(SendType::PurchaseSuccess, Listener<&BusRecord::OnAny>(&bus));
    }
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(adLevel(), ZarnGames::RemoveADType::None);
}

TEST_F(IAPManagerTest, TheWaitWindowOffersCloseAfterFiveSecondsAndHandsBackTheOutcome) {
    start();
    bool handed = true;
    IAPWaitWindow::ShowWindow([&](bool ok) { handed = ok; });
    frames(30);
    auto* win = IAPWaitWindow::Instance();
    EXPECT_EQ(win->txtDesc->text, "Waiting...");
    EXPECT_FALSE(win->btnClose->object()->treeActive());
    // With the 30 frames above this makes 5.5 seconds, enough to pass the five-second wait even if
    // it starts only once the window has opened.
    frames(5 * 60);
    ASSERT_TRUE(win->btnClose->object()->treeActive());
    EXPECT_EQ(win->txtBtn->text, "Close");
    win->OnCloseClick();
    EXPECT_FALSE(handed) << "closed before any outcome";

    // Reset to false so that the true at the end proves the callback ran with a success.
    handed = false;
    IAPWaitWindow::ShowWindow([&](bool ok) { handed = ok; });
    frames(30);
    buy("iap1");
    EXPECT_EQ(win->txtDesc->text, "Purchase Success");
    win->OnCloseClick();
    EXPECT_TRUE(handed);
}

TEST_F(IAPManagerTest, BeforeTheStoreAnswersPurchasesAndRestoresFailAtOnce) {
    // The callback sets up the store before the manager initialises, which is the only moment this
    // setting can take effect.
    start([](engine::StoreService& s) { s.initNeverAnswers = true; });
    BusRecord bus;
    bus.listen({SendType::PurchaseFail, SendType::PurchaseRestoreResult});
    IAPManager::Instance().Purchase("iap1");
    IAPManager::Instance().RestorePurchase();
    // No frame has run since the two calls, so both answers must have been sent from within them.
    ASSERT_EQ(bus.seen.size(), 2u) << "answered inside the call";
    // Here the message's text is the reason, whereas a purchase the store refuses carries the
    // product id.
    EXPECT_EQ(bus.seen[0].text, "Not initialized");
    EXPECT_EQ(bus.seen[1].type, SendType::PurchaseRestoreResult);
    EXPECT_EQ(IAPManager::Instance().IAPList[3].desc, "$19.99") << "the built-in price stays";
}

TEST_F(IAPManagerTest, AFailedStartIsRetriedOnceWhenTheShopOpens) {
    start([](engine::StoreService& s) { s.initFailure = engine::StoreInitFailure::PurchasingUnavailable; });
    auto& analytics = app->engine().analytics();
    // The number in the event is the attempt within this run, so the failed start is 1.
    EXPECT_TRUE(analytics.sent("IAP_Init_Failed:1:PurchasingUnavailable"));
    // The store is repaired before the shop opens, so the retry that opening triggers can succeed.
    store().initFailure.reset();
    store().unknownProducts = {"iap6"};
    WindowMgr::Instance().OpenWindow("ShopWindow");
    frames(30);
    EXPECT_TRUE(IAPManager::Instance().IsInitialized());
    EXPECT_TRUE(analytics.sent("IAP_Init_Success"));
    EXPECT_EQ(IAPManager::Instance().IAPList[0].desc, "$1.99");
    // The trailing space belongs to the built-in text, which tells it apart from a price supplied
    // by the store.
    EXPECT_EQ(IAPManager::Instance().IAPList[5].desc, "$99.99 ") << "a product the store lacks keeps its text";

    // A retry that fails too is the last one of the run.
    start([](engine::StoreService& s) { s.initFailure = engine::StoreInitFailure::AppNotKnown; });
    WindowMgr::Instance().OpenWindow("ShopWindow");
    frames(30);
    EXPECT_TRUE(app->engine().analytics().sent("IAP_Init_Failed:2:AppNotKnown"));
    WindowMgr::Instance().CloseWindow("ShopWindow");
    frames(30);
    // The store would answer now, so a third attempt would succeed; the manager staying
    // uninitialised proves that reopening the shop made none.
    store().initFailure.reset();
    WindowMgr::Instance().OpenWindow("ShopWindow");
    frames(30);
    EXPECT_FALSE(IAPManager::Instance().IsInitialized());
}

TEST(IAPManagerAmountTest, PricesBecomeExactHundredths) {
    struct Case {
        const char* price;
        int amount;
    };
    // Digits past the second decimal are cut, not rounded, so 0.295 gives 29. 0.29 and 19.99 are
    // here because multiplying them by 100 in floating point lands just below 29 and 1999, and
    // truncation would lose a hundredth. Empty text, a decimal comma, a sign or an exponent gives
    // 0.
    const Case cases[] = {{"19.99", 1999}, {"4.99", 499}, {"0.29", 29}, {"9.9", 990}, {"100", 10000},
                          {"0.295", 29},   {"", 0},       {"4,99", 0},  {"-1", 0},    {"1e3", 0}};
    for (const Case& c : cases) EXPECT_EQ(IAPManager::BusinessAmount(c.price), c.amount) << c.price;
}

}  // namespace
