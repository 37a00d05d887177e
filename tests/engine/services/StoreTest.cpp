/*
 * Drives the store service, its receipt signer and the durable file helper against real folders
 * under the system temp path. Tests about persistence give a TempDir to one StoreRun and then
 * build a second StoreRun on the same folder, which plays the part of restarting the game, because
 * the ledger and the key are read back from there. Store callbacks arrive while the scheduler is
 * pumped, so a test pumps to get through initialization, asks for a purchase, and pumps again
 * before it looks at what the listener recorded. The ledger states then show what would survive
 * into the next start.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/services/DurableFile.h"
#include "engine/services/ReceiptSigner.h"
#include "engine/services/ServiceContext.h"
#include "engine/services/Store.h"

namespace {

namespace fs = std::filesystem;
using engine::StoreProcessResult;
using engine::StoreProduct;
using engine::StoreService;
using Next = StoreService::NextPurchase;

// A scratch folder that lives as long as the object. Declare it before the StoreRun that uses it:
// locals are destroyed in reverse order, so the store is gone before its folder is removed.
struct TempDir {
    // The process id keeps parallel test processes apart, and the object's address keeps two live
    // TempDirs of one process apart.
    fs::path path = fs::temp_directory_path() / ("strata-store-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    TempDir() {
        // Process ids and addresses are reused, so a folder left by a killed run could turn up
        // here with an old ledger or key. Removing a path that does not exist is not an error.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// One run of the store on a folder, with a listener that records what it is given and answers as told.
struct StoreRun {
    // Must stay above the store, which takes its address. Members are built in this order and
    // destroyed in reverse, so the context outlives the store.
    engine::ServiceContext context;
    StoreService store{&context};
    std::vector<StoreProduct> delivered;
    std::vector<std::string> failed;
    std::vector<std::string> deferred;
    StoreProcessResult answer = StoreProcessResult::Complete;
    // While this is set, a deferred purchase is answered Pending whatever `answer` says, so unpaid
    // goods are not confirmed by the default Complete.
    bool answerPendingWhenDeferred = true;
    bool initialized = false;

    // With an empty folder the store is never opened on disk and the run works without one.
    // Otherwise the folder is opened before the products are added and the store is initialized.
    // The listener's lambdas capture `this`, so a StoreRun must not be copied or moved once built.
    explicit StoreRun(const fs::path& folder = {}) {
        if (!folder.empty()) {
            EXPECT_TRUE(store.open(folder.string()));
        }
        store.addProduct("iap1", engine::StoreProductType::Consumable);
        store.addProduct("iap4", engine::StoreProductType::Consumable);
        store.addProduct("noads", engine::StoreProductType::NonConsumable);
        StoreService::Listener l;
        l.onInitialized = [this] { initialized = true; };
        l.processPurchase = [this](const StoreProduct& p) {
            // Recorded before the answer is chosen, so deliveries answered Pending count in
            // `delivered` too.
            delivered.push_back(p);
            if (answerPendingWhenDeferred && store.isDeferred(p)) return StoreProcessResult::Pending;
            return answer;
        };
        l.onPurchaseFailed = [this](const StoreProduct& p, engine::StorePurchaseFailure r) {
            failed.push_back(p.id + ":" + engine::StorePurchaseFailureName(r));
        };
        l.onDeferred = [this](const StoreProduct& p) { deferred.push_back(p.id); };
        store.initialize(std::move(l));
    }
    // Asks the scheduler for the frame after its current one, `frames` times, so successive calls
    // carry on from where the last one stopped.
    void pump(int frames = 3) {
        for (int i = 0; i < frames; ++i) context.scheduler.pump(context.scheduler.frame() + 1);
    }
    // Flattens the ledger to "product:state" in ledger order, so a test can compare it with a
    // plain list. A confirmed consumable has no entry, so an empty result means that nothing is
    // owned or outstanding.
    std::vector<std::string> states() const {
        std::vector<std::string> out;
        for (const auto& tx : store.ledger()) out.push_back(tx.productId + ":" + tx.state);
        return out;
    }
};

TEST(ReceiptSignerTest, SignaturesHoldOnlyForTheirPayloadAndKey) {
    engine::ReceiptSigner a;
    engine::ReceiptSigner b;
    const std::string sig = a.sign("tx1|iap1");
    EXPECT_EQ(sig.size(), 64u);
    EXPECT_TRUE(a.verify("tx1|iap1", sig));
    EXPECT_FALSE(a.verify("tx1|iap6", sig));
    EXPECT_FALSE(b.verify("tx1|iap1", sig)) << "every install has its own random key";
    std::string flipped = sig;
    // Picks a digit that differs from the one present: '0' becomes '1' and anything else becomes
    // '0', so the signature is sure to change.
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    EXPECT_FALSE(a.verify("tx1|iap1", flipped));
    // A correct but shortened signature must fail too, so comparing just the characters present
    // would not be enough.
    EXPECT_FALSE(a.verify("tx1|iap1", sig.substr(0, 63)));
}

TEST(ReceiptSignerTest, TheKeyIsKeptPrivateInTheFolderAndReadBack) {
    TempDir dir;
    engine::ReceiptSigner first;
    ASSERT_TRUE(first.open(dir.path.string()));
    const fs::path keyFile = dir.path / engine::ReceiptSigner::kKeyFileName;
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    engine::ReceiptSigner again;
    ASSERT_TRUE(again.open(dir.path.string()));
    // Two signers agree only if the second read the first one's key instead of making its own.
    EXPECT_TRUE(again.verify("p", first.sign("p")));

    // A damaged key file gives way to a new key: the old signatures fail, and that is logged.
    std::ofstream(keyFile) << "not a key\n";
    engine::LogCapture logs;
    engine::ReceiptSigner replaced;
    ASSERT_TRUE(replaced.open(dir.path.string()));
    EXPECT_FALSE(replaced.verify("p", first.sign("p")));
    EXPECT_TRUE(logs.contains("receipt key"));
}

// Receipts already in a player's ledger were signed with the key in their store folder: the same key still
// gives the same signature.
TEST(ReceiptSignerTest, AKeptKeySignsAsItAlwaysHas) {
    TempDir dir;
    // The key file is written by hand, so this pins the text format the signer reads, trailing
    // newline included, as well as the signature it computes.
    std::ofstream(dir.path / engine::ReceiptSigner::kKeyFileName)
        << "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f\n";
    engine::ReceiptSigner signer;
    ASSERT_TRUE(signer.open(dir.path.string()));
    const std::string payload = R"({"product":"gems_100","transaction":"t1"})";
    EXPECT_EQ(signer.sign(payload), "4087e0b8546a3f98b0de7ef56e52f887fa4a4aec199f70e432281ab30eab01e1");
    EXPECT_TRUE(signer.verify(payload, "4087e0b8546a3f98b0de7ef56e52f887fa4a4aec199f70e432281ab30eab01e1"));
}

TEST(DurableFileTest, ReplaceSwapsTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = (dir.path / "f.json").string();
    ASSERT_TRUE(engine::DurableFile::replace(path, "one"));
    ASSERT_TRUE(engine::DurableFile::replace(path, "two"));
    // A failed read gives "", which differs from "two", so it shows up as a mismatch and not as a
    // crash on an empty optional.
    EXPECT_EQ(engine::DurableFile::read(path).value_or(""), "two");
    EXPECT_FALSE(fs::exists(path + engine::DurableFile::kTempSuffix));
    std::string error;
    // The parent folder does not exist and replace does not create it, so the write fails and the
    // reason goes into the optional error string.
    EXPECT_FALSE(engine::DurableFile::replace((dir.path / "missing" / "f").string(), "x", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(StoreTest, AReceiptNamesItsTransactionAndPassesOnlyUnchanged) {
    StoreRun run;
    run.pump();
    run.store.initiatePurchase("iap1");
    run.pump();
    ASSERT_EQ(run.delivered.size(), 1u);
    const StoreProduct p = run.delivered[0];
    const auto ok = run.store.validateReceipt(p.receipt);
    ASSERT_TRUE(ok.valid) << ok.reason;
    EXPECT_EQ(ok.productId, "iap1");
    EXPECT_EQ(ok.transactionId, p.transactionId);

    auto edited = nlohmann::json::parse(p.receipt);
    struct Case {
        const char* what;
        std::string receipt;
        const char* reason;
    };
    // Copies the genuine receipt, changes one field and keeps the rest, the original signature
    // included. A rejection is therefore due to that one field.
    auto with = [&](const char* field, nlohmann::json value) {
        auto j = edited;
        j[field] = value;
        return j.dump();
    };
    StoreRun other;  // another install: another key
    other.pump();
    other.store.initiatePurchase("iap1");
    other.pump();
    // The expected reasons matter as much as the rejections: a foreign store name, unparsable text
    // and an absent field each have a reason of their own and are not lumped together as a bad
    // signature.
    const Case cases[] = {
        {"product changed", with("ProductID", "iap6"), "bad signature"},
        {"transaction changed", with("TransactionID", "abc"), "bad signature"},
        {"time changed", with("PurchaseTime", 5), "bad signature"},
        {"signature removed", with("Signature", ""), "bad signature"},
        {"another store", with("Store", "Elsewhere"), "issued by another store"},
        {"another install's key", other.delivered.at(0).receipt, "bad signature"},
        {"not json", "{receipt", "not a receipt"},
        {"field missing", R"({"Store":"DesktopStore"})", "a field is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run.store.validateReceipt(c.receipt);
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.reason, c.reason);
    }
}

TEST(StoreTest, ConsumablesLeaveTheLedgerOnceConfirmedAndNonConsumablesStayOwned) {
    TempDir dir;
    {
        // The inner block destroys this run before the next one opens the same folder.
        StoreRun run(dir.path);
        run.pump();
        run.store.initiatePurchase("iap1");
        run.store.initiatePurchase("noads");
        run.pump();
        EXPECT_EQ(run.delivered.size(), 2u);
        // Both purchases were answered Complete. The consumable iap1 is dropped by that, while
        // noads stays as owned.
        EXPECT_EQ(run.states(), std::vector<std::string>{"noads:owned"});
        EXPECT_NE(run.delivered[0].transactionId, run.delivered[1].transactionId);
    }
    // A new start delivers the owned product again (the store's restore), nothing else.
    StoreRun next(dir.path);
    next.pump();
    ASSERT_EQ(next.delivered.size(), 1u);
    EXPECT_EQ(next.delivered[0].id, "noads");
    EXPECT_TRUE(next.store.validateReceipt(next.delivered[0].receipt).valid) << "the key is the install's";
    bool restored = false;
    next.store.restoreTransactions([&](bool ok) { restored = ok; });
    next.pump();
    EXPECT_TRUE(restored);
    // One delivery came from the start and one from restoreTransactions; restoring delivers an
    // owned product again even if this run has already had it.
    EXPECT_EQ(next.delivered.size(), 2u);
}

TEST(StoreTest, ATransactionNotConfirmedIsDeliveredAgainAtTheNextStart) {
    TempDir dir;
    std::string txId;
    {
        StoreRun run(dir.path);
        run.pump();
        // The listener still receives the purchase and returns Complete, but the entry stays
        // unconfirmed, as if the game had died before the confirmation was stored.
        run.store.setNextPurchase(Next::Crash);
        run.store.initiatePurchase("iap4");
        run.pump();
        ASSERT_EQ(run.delivered.size(), 1u);
        // Copied out of the block, because the run and its deliveries are gone by the time the
        // next start is checked.
        txId = run.delivered[0].transactionId;
        EXPECT_EQ(run.states(), std::vector<std::string>{"iap4:unconfirmed"});
    }
    StoreRun next(dir.path);
    next.pump();
    ASSERT_EQ(next.delivered.size(), 1u);
    EXPECT_EQ(next.delivered[0].transactionId, txId) << "the same transaction, not a new one";
    EXPECT_TRUE(next.states().empty()) << "confirmed this time";
}

TEST(StoreTest, PendingPaymentsAreDeliveredAsDeferredThenPaid) {
    TempDir dir;
    {
        StoreRun run(dir.path);
        run.pump();
        run.store.setNextPurchase(Next::Pending);
        run.store.initiatePurchase("iap1");
        run.pump();
        // A pending payment reaches the listener twice: once through onDeferred and once through
        // processPurchase, where isDeferred makes it answer Pending and so keeps the entry.
        EXPECT_EQ(run.deferred, std::vector<std::string>{"iap1"});
        ASSERT_EQ(run.delivered.size(), 1u);
        EXPECT_EQ(run.states(), std::vector<std::string>{"iap1:pending"});
        // A second purchase of the product waits for the first.
        run.store.initiatePurchase("iap1");
        run.pump();
        EXPECT_EQ(run.failed, std::vector<std::string>{"iap1:ExistingPurchasePending"});
    }
    StoreRun next(dir.path);  // paid while the game was closed
    next.pump();
    ASSERT_EQ(next.delivered.size(), 1u);
    // The payment is no longer deferred, so the listener falls through to Complete and the
    // consumable leaves the ledger.
    EXPECT_FALSE(next.store.isDeferred(next.delivered[0]));
    EXPECT_TRUE(next.states().empty());

    // A deferred payment completes later in the same run.
    next.store.deferredFrames = 5;
    next.store.setNextPurchase(Next::Deferred);
    next.store.initiatePurchase("iap4");
    // Two frames fall short of the five set above, so the payment is still open. The eight that
    // follow take it past that point.
    next.pump(2);
    EXPECT_EQ(next.states(), std::vector<std::string>{"iap4:pending"});
    next.pump(8);
    EXPECT_TRUE(next.states().empty());
    // The three are iap1 at the start, iap4 while deferred, and iap4 again once paid.
    EXPECT_EQ(next.delivered.size(), 3u);
}

TEST(StoreTest, FailuresNameTheirReasonAndLeaveNothing) {
    StoreRun run;
    run.pump();
    struct Case {
        Next next;
        engine::StorePurchaseFailure reason;
        const char* product;
        const char* expected;
    };
    // The last row asks for a purchase that would succeed, but iap9 was never added to the store,
    // so the product check decides and the reason passed in plays no part.
    const Case cases[] = {
        {Next::Fail, engine::StorePurchaseFailure::PaymentDeclined, "iap1", "iap1:PaymentDeclined"},
        {Next::Fail, engine::StorePurchaseFailure::UserCancelled, "iap1", "iap1:UserCancelled"},
        {Next::Ok, engine::StorePurchaseFailure::Unknown, "iap9", "iap9:ProductUnavailable"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the comparison sees that row's failure alone.
        run.failed.clear();
        run.store.setNextPurchase(c.next, c.reason);
        run.store.initiatePurchase(c.product);
        run.pump();
        EXPECT_EQ(run.failed, std::vector<std::string>{c.expected});
    }
    EXPECT_EQ(run.store.lastStoreErrorCode(), "ProductUnavailable");
    EXPECT_TRUE(run.store.lastFailureDescription().has_value());
    EXPECT_TRUE(run.delivered.empty());
    EXPECT_TRUE(run.states().empty());
}

TEST(StoreTest, AnUnreadableLedgerIsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    std::ofstream(dir.path / StoreService::kLedgerFileName) << "{ not json";
    // Capturing has to begin before the run is built, since its constructor opens the ledger.
    engine::LogCapture logs;
    StoreRun run(dir.path);
    run.pump();
    EXPECT_TRUE(run.states().empty());
    EXPECT_TRUE(
        fs::exists(dir.path / (std::string(StoreService::kLedgerFileName) + StoreService::kCorruptSuffix + "1")));
    EXPECT_TRUE(logs.contains("ledger"));
    // The store must remain usable after the damaged file is set aside, with new purchases
    // recorded as usual.
    run.store.initiatePurchase("noads");
    run.pump();
    EXPECT_EQ(run.states(), std::vector<std::string>{"noads:owned"});
}

TEST(StoreTest, NothingArrivesInsideTheCallThatAsked) {
    StoreRun run;
    EXPECT_FALSE(run.initialized);
    run.pump(1);
    EXPECT_TRUE(run.initialized);
    run.store.initiatePurchase("iap1");
    // The purchase is only queued at this point. Callers may rely on no callback running before
    // initiatePurchase returns.
    EXPECT_TRUE(run.delivered.empty());
    run.pump();
    EXPECT_EQ(run.delivered.size(), 1u);
}

}  // namespace
