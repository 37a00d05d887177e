/*
 * Runs purchases through a ledger of transactions that move from pending to unconfirmed, then
 * become owned or leave the ledger. initiatePurchase records a signed transaction, saves it and
 * posts a delivery; deliver hands it to the listener and settles it by the listener's answer.
 * Tasks refer to transactions by id and look them up when they run, because ledger_ is a vector
 * whose elements move. Products must be added and initialize must have answered before a purchase
 * can succeed, since product() returns null until then. The ledger is saved before the delivery of
 * a new or newly paid transaction is posted, so a stopped run finds it again.
 */
#include "engine/services/Store.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/services/DurableFile.h"
#include "engine/services/ServiceContext.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// These texts go into the ledger file as they stand, and loadLedger skips an entry with any other
// state. Renaming one would drop entries saved under the old name.
constexpr const char* kUnconfirmed = "unconfirmed";
constexpr const char* kPending = "pending";
constexpr const char* kOwned = "owned";

// The prices this store quotes, as exact decimal text.
const std::map<std::string, std::string>& defaultPrices() {
    // Built on first use and copied into prices_ by the constructor, so setPrice changes one store
    // and not this table. An id missing here is quoted at "0.99" by initialize.
    static const std::map<std::string, std::string> prices{
        {"iap1", "1.99"},  {"iap2", "4.99"},  {"iap3", "9.99"},  {"iap4", "19.99"},
        {"iap5", "49.99"}, {"iap6", "99.99"}, {"noads", "4.99"}, {"noadsplus", "9.99"},
    };
    return prices;
}

// The text that is signed, for example "DesktopStore\n<id>\niap1\n1700000000". newTransaction
// signs it and validateReceipt rebuilds it from the receipt's fields, so a change to the order or
// the separators makes receipts already in a ledger fail the check.
std::string signedPayload(const std::string& transactionId, const std::string& productId, int64_t time) {
    return std::string(StoreService::kStoreName) + "\n" + transactionId + "\n" + productId + "\n" +
           std::to_string(time);
}

std::string failureDescription(StorePurchaseFailure reason) {
    switch (reason) {
    case StorePurchaseFailure::UserCancelled: return "The purchase was cancelled.";
    case StorePurchaseFailure::PaymentDeclined: return "The payment was declined.";
    case StorePurchaseFailure::ProductUnavailable: return "The product is not available.";
    case StorePurchaseFailure::ExistingPurchasePending: return "A purchase of this product is still pending.";
    case StorePurchaseFailure::Unknown: break;
    }
    // Reached for Unknown and for a value outside the enum. The switch has no default, which lets
    // a compiler warn when a new reason is not handled.
    return "The purchase failed.";
}

}  // namespace

const char* StoreInitFailureName(StoreInitFailure reason) {
    switch (reason) {
    case StoreInitFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case StoreInitFailure::NoProductsAvailable: return "NoProductsAvailable";
    case StoreInitFailure::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* StorePurchaseFailureName(StorePurchaseFailure reason) {
    switch (reason) {
    case StorePurchaseFailure::UserCancelled: return "UserCancelled";
    case StorePurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case StorePurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case StorePurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
    case StorePurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}

std::optional<StorePurchaseFailure> StorePurchaseFailureFromName(std::string_view name) {
    // Compares with the output of StorePurchaseFailureName, so the spellings live in one place. A
    // new reason must be added to this list as well or its name will not be found. The match is
    // exact and case-sensitive: "Unknown" gives the reason Unknown, while "unknown" gives nothing.
    for (auto reason : {StorePurchaseFailure::UserCancelled, StorePurchaseFailure::PaymentDeclined,
                        StorePurchaseFailure::ProductUnavailable, StorePurchaseFailure::ExistingPurchasePending,
                        StorePurchaseFailure::Unknown})
        if (name == StorePurchaseFailureName(reason)) return reason;
    return std::nullopt;
}

StoreService::StoreService(ServiceContext* context) : context_(context), prices_(defaultPrices()) {}

bool StoreService::open(const std::string& folder, std::string* error) {
    if (!DurableFile::makeFolder(folder, error)) return false;
    if (!signer_.open(folder, error)) return false;
    // Set after both steps have succeeded, because a non-empty folder_ is what turns on writing in
    // saveLedger. It must also come before loadLedger, which builds its path from it.
    folder_ = folder;
    loadLedger();
    return true;
}

void StoreService::loadLedger() {
    ledger_.clear();
    const std::string path = ledgerPath();
    auto text = DurableFile::read(path);
    // No readable file means an empty ledger, as on a first start, and is not logged.
    if (!text) return;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches together with a wrong layout.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("transactions") || !doc["transactions"].is_array()) {
        // Kept for a look, never read again; the store starts with an empty ledger.
        std::string aside;
        std::error_code ec;
        // Looks for the first free number, so an earlier set-aside ledger is kept: with
        // ".corrupt-1" present, the new one becomes ".corrupt-2".
        for (int n = 1; n < 1000; ++n) {
            aside = path + kCorruptSuffix + std::to_string(n);
            if (!std::filesystem::exists(aside, ec)) break;
        }
        std::filesystem::rename(path, aside, ec);
        logError("[store] the ledger " + path + " is unreadable; moved to " + aside);
        return;
    }
    for (const Json& t : doc["transactions"]) {
        Transaction tx;
        // is_object comes first because value() throws on anything else. A missing key yields the
        // null default, which is not a string, so absent and wrongly typed fields are both caught
        // here and the get calls below cannot throw.
        if (!t.is_object() || !t.value("id", Json()).is_string() || !t.value("product", Json()).is_string() ||
            !t.value("state", Json()).is_string() || !t.value("receipt", Json()).is_string()) {
            logError("[store] a ledger entry is malformed and skipped");
            continue;
        }
        tx.id = t["id"].get<std::string>();
        tx.productId = t["product"].get<std::string>();
        tx.state = t["state"].get<std::string>();
        tx.receipt = t["receipt"].get<std::string>();
        // A bad entry costs only itself. It is also gone from the file after the next saveLedger,
        // which writes just what is in memory.
        if (tx.state != kUnconfirmed && tx.state != kPending && tx.state != kOwned) {
            logError("[store] a ledger entry has the unknown state \"" + tx.state + "\" and is skipped");
            continue;
        }
        ledger_.push_back(std::move(tx));
    }
}

void StoreService::saveLedger() {
    // Without an opened folder the ledger lives in memory, and callers need not check for that.
    if (folder_.empty()) return;
    Json list = Json::array();
    for (const Transaction& tx : ledger_)
        list.push_back({{"id", tx.id}, {"product", tx.productId}, {"state", tx.state}, {"receipt", tx.receipt}});
    const Json doc = {{"version", 1}, {"transactions", list}};
    std::string error;
    // The whole ledger is rewritten on each save. A failed write is logged and the run goes on
    // with the ledger in memory, so callers get no sign of it.
    if (!DurableFile::replace(ledgerPath(), doc.dump(2) + "\n", &error)) logError("[store] " + error);
}

void StoreService::setNextPurchase(NextPurchase outcome, StorePurchaseFailure failure) {
    next_ = outcome;
    nextFailure_ = failure;
}

void StoreService::setPrice(const std::string& productId, const std::string& decimal) {
    // prices_ holds the quote for later initialisations, and the catalogue entry is updated too so
    // that a change shows at once.
    prices_[productId] = decimal;
    auto it = catalogue_.find(productId);
    if (it != catalogue_.end()) {
        it->second.localizedPrice = decimal;
        it->second.localizedPriceString = "$" + decimal;
    }
}

void StoreService::addProduct(const std::string& id, StoreProductType type) {
    if (std::find(order_.begin(), order_.end(), id) == order_.end()) order_.push_back(id);
    StoreProduct p;
    p.id = id;
    p.type = type;
    // Adding a known id again replaces its entry, which then has no price until the next
    // initialize or setPrice.
    catalogue_[id] = p;
}

void StoreService::initialize(Listener listener) {
    // Replaced even when the call returns early below, so an initialisation already under way
    // answers the newest listener.
    listener_ = std::move(listener);
    if (initNeverAnswers || initializing_) return;
    initializing_ = true;
    // Captured now, so changing the knob before the answer arrives does not alter this attempt.
    const auto failure = initFailure;
    context_->scheduler.post(
        [this, failure] {
            initializing_ = false;
            if (failure) {
                if (listener_.onInitializeFailed) listener_.onInitializeFailed(*failure);
                return;
            }
            for (auto& [id, p] : catalogue_) {
                auto price = prices_.find(id);
                p.localizedPrice = price != prices_.end() ? price->second : "0.99";
                p.localizedPriceString = "$" + p.localizedPrice;
            }
            // Set before the callback so the listener can already call product() inside
            // onInitialized. The deliveries are posted after it, which lets the listener prepare
            // first.
            initialized_ = true;
            if (listener_.onInitialized) listener_.onInitialized();
            deliverAfterStart();
        },
        std::max(1, initLatencyFrames));
}

const StoreProduct* StoreService::product(const std::string& id) const {
    // The result points into catalogue_, so a later setPrice or addProduct for the same id shows
    // through it.
    if (!initialized_ || unknownProducts.count(id)) return nullptr;
    auto it = catalogue_.find(id);
    return it == catalogue_.end() ? nullptr : &it->second;
}

void StoreService::deliverAfterStart() {
    // Payments that were pending have gone through while the game was closed.
    bool changed = false;
    // A payment pending from an earlier run, or from before a repeated initialisation, counts as
    // paid here. The state is saved before delivery so it is not lost if the run stops.
    for (Transaction& tx : ledger_)
        if (tx.state == kPending) tx.state = kUnconfirmed, changed = true;
    if (changed) saveLedger();
    // Ids are collected first, so the deliveries do not depend on ledger_ staying unchanged during
    // the loop.
    std::vector<std::string> ids;
    for (const Transaction& tx : ledger_) ids.push_back(tx.id);
    for (const std::string& id : ids) deliver(id);
}

StoreService::Transaction* StoreService::find(const std::string& transactionId) {
    for (Transaction& tx : ledger_)
        if (tx.id == transactionId) return &tx;
    return nullptr;
}

StoreService::Transaction& StoreService::newTransaction(const std::string& productId, const std::string& state) {
    Transaction tx;
    tx.id = ReceiptSigner::randomHex(16);
    tx.productId = productId;
    tx.state = state;
    const int64_t time = context_->utcNow();
    // The signature covers the field values and not the JSON text, so key order and spacing do not
    // affect validation.
    const Json receipt = {{"Store", kStoreName},
                          {"TransactionID", tx.id},
                          {"ProductID", productId},
                          {"PurchaseTime", time},
                          {"Signature", signer_.sign(signedPayload(tx.id, productId, time))}};
    tx.receipt = receipt.dump();
    ledger_.push_back(std::move(tx));
    // The reference is good until ledger_ next grows or shrinks; callers copy the id out before
    // going on. Saving is left to them, after they have finished with the new entry.
    return ledger_.back();
}

void StoreService::deliver(const std::string& transactionId) {
    context_->scheduler.post([this, transactionId] {
        Transaction* tx = find(transactionId);
        // A transaction confirmed by an earlier delivery may be gone by now, and then there is
        // nothing to do. Without a handler it stays in the ledger for a later delivery.
        if (!tx || !listener_.processPurchase) return;
        StoreProduct p;
        if (auto it = catalogue_.find(tx->productId); it != catalogue_.end()) p = it->second;
        p.id = tx->productId;
        p.transactionId = tx->id;
        p.receipt = tx->receipt;
        const StoreProcessResult result = listener_.processPurchase(p);
        tx = find(transactionId);  // the listener may have started other purchases meanwhile
        // Nothing is confirmed in these cases. An answer of Pending leaves the transaction
        // unconfirmed, to come again after the next initialisation; an unpaid one waits for
        // completePending or a new start; an owned one was settled before and is merely being
        // restored.
        if (!tx || result == StoreProcessResult::Pending || tx->state == kPending || tx->state == kOwned) return;
        // erase returns 1 when the id was marked, and removes the mark, so the simulated crash
        // happens once. The transaction stays unconfirmed and its next delivery can confirm it.
        if (crashBeforeConfirm_.erase(tx->id)) {
            logWarning("[store] the run stopped before the store confirmed " + tx->id);
            return;
        }
        // An owned product stays in the ledger so it can be restored; a consumable is finished
        // once the game has accepted it.
        if (p.type == StoreProductType::NonConsumable) {
            tx->state = kOwned;
        } else {
            ledger_.erase(std::remove_if(ledger_.begin(), ledger_.end(),
                                         [&](const Transaction& t) { return t.id == transactionId; }),
                          ledger_.end());
        }
        saveLedger();
    });
}

void StoreService::fail(const std::string& productId, StorePurchaseFailure reason) {
    // Recorded before the callback, so the listener can read the error code and description from
    // inside it.
    lastErrorCode_ = StorePurchaseFailureName(reason);
    lastFailure_ = failureDescription(reason);
    StoreProduct p;
    if (auto it = catalogue_.find(productId); it != catalogue_.end()) p = it->second;
    // Set even when the catalogue lacks the product, so the listener can still tell which purchase
    // failed.
    p.id = productId;
    if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(p, reason);
}

void StoreService::initiatePurchase(const std::string& id) {
    ++purchasesStarted_;
    // The steered outcome is taken at the call and reset to Ok, so it applies to one purchase. It
    // is used up even if that purchase then fails for an unknown product or a pending payment.
    const NextPurchase outcome = next_;
    const StorePurchaseFailure failure = nextFailure_;
    next_ = NextPurchase::Ok;
    context_->scheduler.post([this, id, outcome, failure] {
        if (!product(id)) return fail(id, StorePurchaseFailure::ProductUnavailable);
        // Keeps at most one pending purchase per product, which completePending relies on when it
        // settles the first match.
        for (const Transaction& tx : ledger_)
            if (tx.productId == id && tx.state == kPending)
                return fail(id, StorePurchaseFailure::ExistingPurchasePending);
        switch (outcome) {
        case NextPurchase::Fail: return fail(id, failure);
        case NextPurchase::Ok:
        case NextPurchase::Crash: {
            Transaction& tx = newTransaction(id, kUnconfirmed);
            // The mark must be in place before the delivery runs, since deliver looks for it after
            // the listener accepts.
            if (outcome == NextPurchase::Crash) crashBeforeConfirm_.insert(tx.id);
            const std::string txId = tx.id;
            saveLedger();
            return deliver(txId);
        }
        case NextPurchase::Pending:
        case NextPurchase::Deferred: {
            const std::string txId = newTransaction(id, kPending).id;
            saveLedger();
            // This product carries no transaction id. The delivery that follows does, and the
            // listener can pass that one to isDeferred to learn that it is unpaid.
            if (listener_.onDeferred) listener_.onDeferred(*product(id));
            deliver(txId);
            if (outcome == NextPurchase::Deferred)
                context_->scheduler.post([this, id] { completePending(id); }, std::max(1, deferredFrames));
            return;
        }
        }
    });
}

void StoreService::completePending(const std::string& productId) {
    for (Transaction& tx : ledger_) {
        if (tx.productId != productId || tx.state != kPending) continue;
        // Delivered a second time under the same id and receipt, but now in a state that deliver
        // can confirm. Without a pending purchase of the product, nothing happens.
        tx.state = kUnconfirmed;
        const std::string txId = tx.id;
        saveLedger();
        deliver(txId);
        return;
    }
}

bool StoreService::isDeferred(const StoreProduct& p) const {
    // Matches by transaction id, so a product taken from product(), whose id is empty, is reported
    // as not deferred.
    for (const Transaction& tx : ledger_)
        if (tx.id == p.transactionId) return tx.state == kPending;
    return false;
}

void StoreService::restoreTransactions(std::function<void(bool)> done) {
    context_->scheduler.post([this, done = std::move(done)] {
        // deliver just posts, so ledger_ does not change under this loop. restoreResult affects
        // the answer alone: the deliveries are posted even when it is false.
        for (const Transaction& tx : ledger_)
            if (tx.state == kOwned) deliver(tx.id);
        const bool ok = restoreResult;
        context_->scheduler.post([done, ok] {
            if (done) done(ok);
        });
    });
}

StoreReceipt StoreService::validateReceipt(const std::string& receipt) const {
    StoreReceipt out;
    const Json doc = Json::parse(receipt, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return out.reason = "not a receipt", out;
    const Json store = doc.value("Store", Json());
    const Json id = doc.value("TransactionID", Json());
    const Json productId = doc.value("ProductID", Json());
    const Json time = doc.value("PurchaseTime", Json());
    const Json signature = doc.value("Signature", Json());
    // Absent fields arrive as null and fail the same test as wrongly typed ones. A time written as
    // 5.0 is refused too, because it is not an integer.
    if (!store.is_string() || !id.is_string() || !productId.is_string() || !time.is_number_integer() ||
        !signature.is_string())
        return out.reason = "a field is missing", out;
    if (store.get<std::string>() != kStoreName) return out.reason = "issued by another store", out;
    if (!signer_.verify(signedPayload(id.get<std::string>(), productId.get<std::string>(), time.get<int64_t>()),
                        signature.get<std::string>()))
        return out.reason = "bad signature", out;
    // The ids are filled in after the signature has passed, so a refused receipt returns them
    // empty along with the reason.
    out.valid = true;
    out.transactionId = id.get<std::string>();
    out.productId = productId.get<std::string>();
    return out;
}

}  // namespace engine
