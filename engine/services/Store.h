#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/ReceiptSigner.h"

namespace engine {

struct ServiceContext;

enum class StoreProductType { Consumable, NonConsumable };
enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class StorePurchaseFailure {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    ExistingPurchasePending,
    Unknown
};
enum class StoreProcessResult { Complete, Pending };

const char* StoreInitFailureName(StoreInitFailure reason);
const char* StorePurchaseFailureName(StorePurchaseFailure reason);
// The reason named `name` ("PaymentDeclined"), or nothing.
std::optional<StorePurchaseFailure> StorePurchaseFailureFromName(std::string_view name);

// A product as the store shows it: its price, and for a delivery the transaction and its receipt.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    std::string localizedPriceString;  // "$19.99"
    std::string localizedPrice;        // the price as exact decimal text: "19.99"
    std::string isoCurrencyCode = "USD";
    std::string transactionId;  // empty outside a delivery
    std::string receipt;        // empty outside a delivery
};

// What a receipt says once its signature is checked.
struct StoreReceipt {
    bool valid = false;
    std::string reason;  // why it is not valid
    std::string transactionId;
    std::string productId;
};

// The store purchasing service stand-in. Purchases live in a ledger, `services/store-ledger.json` in the data
// dir, kept apart from the preferences: the owned non-consumables, the transactions delivered but not yet
// confirmed, and the purchases whose payment is pending. Each transaction has a unique id and a receipt signed
// with the install's key. Every answer comes through the scheduler, never inside the call that asked.
//
// Unconfirmed and pending transactions, and the owned non-consumables, are delivered again after each
// initialisation (the store's restore on a new start), and a restore delivers the owned non-consumables.
class StoreService {
public:
    static constexpr const char* kLedgerFileName = "store-ledger.json";
    // Where a ledger that cannot be read is moved: "<ledger>.corrupt-<n>".
    static constexpr const char* kCorruptSuffix = ".corrupt-";
    static constexpr const char* kStoreName = "DesktopStore";

    struct Listener {
        std::function<void()> onInitialized;
        std::function<void(StoreInitFailure)> onInitializeFailed;
        std::function<StoreProcessResult(const StoreProduct&)> processPurchase;
        std::function<void(const StoreProduct&, StorePurchaseFailure)> onPurchaseFailed;
        std::function<void(const StoreProduct&)> onDeferred;
    };

    // How the next purchase goes (the `buy` scenario command and tests steer it).
    enum class NextPurchase {
        Ok,        // paid and delivered
        Fail,      // fails with `nextFailure`
        Pending,   // payment pending: delivered as deferred, paid by the next start
        Deferred,  // payment deferred: delivered as deferred, paid `deferredFrames` later in this run
        Crash,     // paid and delivered, but the run "crashes" before the store records the confirmation
    };

    explicit StoreService(ServiceContext* context);

    // Keeps the ledger and the receipt key in `folder` (made when missing). Without a call, both stay in memory.
    // False, with `error`, when the folder cannot be used; the store then keeps its ledger in memory.
    bool open(const std::string& folder, std::string* error = nullptr);

    // Knobs.
    std::optional<StoreInitFailure> initFailure;
    int initLatencyFrames = 1;
    bool initNeverAnswers = false;
    std::set<std::string> unknownProducts;  // catalogue ids this store does not sell
    bool restoreResult = true;
    int deferredFrames = 120;
    void setNextPurchase(NextPurchase outcome, StorePurchaseFailure failure = StorePurchaseFailure::Unknown);
    // A payment now made for the pending purchase of `productId`: delivered again, now paid.
    void completePending(const std::string& productId);
    // A price the store quotes, as exact decimal text ("19.99").
    void setPrice(const std::string& productId, const std::string& decimal);

    void addProduct(const std::string& id, StoreProductType type);
    void initialize(Listener listener);
    bool initialized() const { return initialized_; }
    // The product as the store shows it, or null when the store does not know the id (or is not initialised).
    const StoreProduct* product(const std::string& id) const;
    void initiatePurchase(const std::string& id);
    // The product's payment is still pending.
    bool isDeferred(const StoreProduct& product) const;
    void restoreTransactions(std::function<void(bool)> done);
    std::string lastStoreErrorCode() const { return lastErrorCode_; }
    std::optional<std::string> lastFailureDescription() const { return lastFailure_; }

    // Checks a receipt's signature and reads it.
    StoreReceipt validateReceipt(const std::string& receipt) const;

    // What the ledger holds (tests).
    struct Transaction {
        std::string id;
        std::string productId;
        std::string state;  // "unconfirmed", "pending" or "owned"
        std::string receipt;
        bool payAtNextStart = false;
    };
    const std::vector<Transaction>& ledger() const { return ledger_; }
    std::string ledgerPath() const { return folder_.empty() ? std::string() : folder_ + "/" + kLedgerFileName; }
    int purchasesStarted() const { return purchasesStarted_; }

private:
    void loadLedger();
    void saveLedger();
    Transaction& newTransaction(const std::string& productId, const std::string& state);
    void deliver(const std::string& transactionId);
    void deliverAfterStart();
    Transaction* find(const std::string& transactionId);
    void fail(const std::string& productId, StorePurchaseFailure reason);

    ServiceContext* context_;
    ReceiptSigner signer_;
    std::string folder_;
    Listener listener_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::map<std::string, StoreProduct> catalogue_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> prices_;
    std::vector<Transaction> ledger_;
    std::set<std::string> crashBeforeConfirm_;
    NextPurchase next_ = NextPurchase::Ok;
    StorePurchaseFailure nextFailure_ = StorePurchaseFailure::Unknown;
    std::string lastErrorCode_;
    std::optional<std::string> lastFailure_;
    int purchasesStarted_ = 0;
};

}  // namespace engine
