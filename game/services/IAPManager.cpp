/*
 * Runs the shop's purchases from the store's start-up to the saved grant. InitIAP registers the
 * catalogue and hands the store a set of callbacks, and from then on the store drives the work:
 * Purchase merely asks, and the result comes back through ProcessPurchase or OnPurchaseFailed.
 * ProcessPurchase tests a delivery and passes a good one to PurchaseSuccess, which grants it,
 * records its transaction id, reports it to the analytics services and saves. Start-up state lives
 * in inIniting and checkIAPInit, the record of grants in granted_ and its text twin grantedText_.
 */
#include "game/services/IAPManager.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionMgr.h"
#include "game/services/MobileAnalyticsMgr.h"

namespace game {

namespace {

using engine::StoreProductType;
using ZarnGames::Bundles::Internal::AnalyticsManager;
using ZarnGames::Bundles::Internal::AttributionMgr;
using ZarnGames::Bundles::Internal::MobileAnalyticsMgr;

engine::StoreService& store() { return engine::Engine::current().services().store(); }

}  // namespace

void IAPManager::Init() {
    if (!IsInitialized()) InitIAP();
}

void IAPManager::CheckInit() {
    // checkIAPInit allows a single retry per run. A call made while the first start is still
    // running returns before the flag is set, so it does not use up the retry.
    if (checkIAPInit || IsInitialized() || inIniting) return;
    checkIAPInit = true;
    InitIAP();
}

bool IAPManager::IsInitialized() const { return store().initialized(); }

void IAPManager::InitIAP() {
    // A retry keeps the list from the first start; rebuilding it would also invalidate pointers
    // handed out by GetIAPData.
    if (IAPList.empty()) {
        // The trailing blanks of three price texts are as the catalogue has them.
        IAPList = {
            {"iap1", StoreProductType::Consumable, "$1.99", IAPRewardType::Diamond, 200, "diamond_13"},
            {"iap2", StoreProductType::Consumable, "$4.99", IAPRewardType::Diamond, 550, "diamond_14"},
            {"iap3", StoreProductType::Consumable, "$9.99 ", IAPRewardType::Diamond, 1150, "diamond_15"},
            {"iap4", StoreProductType::Consumable, "$19.99", IAPRewardType::Diamond, 2400, "diamond_16"},
            {"iap5", StoreProductType::Consumable, "$49.99 ", IAPRewardType::Diamond, 6000, "diamond_17"},
            {"iap6", StoreProductType::Consumable, "$99.99 ", IAPRewardType::Diamond, 13000, "diamond_18"},
            {"noads", StoreProductType::NonConsumable, "$4.99", IAPRewardType::NoAds, 1, "ads06"},
            {"noadsplus", StoreProductType::NonConsumable, "$9.99", IAPRewardType::NoAdsPlus, 1, "ads06"},
        };
    }
    auto& s = store();
    for (const IAPData& data : IAPList) s.addProduct(data.id, data.productType);
    // Set before initialize, because the store may answer within that call; set afterwards, it
    // would overwrite the false written by the callback and block CheckInit.
    inIniting = true;
    engine::StoreService::Listener listener;
    listener.onInitialized = [] { IAPManager::Instance().OnInitialized(); };
    listener.onInitializeFailed = [](engine::StoreInitFailure r) { IAPManager::Instance().OnInitializeFailed(r); };
    listener.processPurchase = [](const engine::StoreProduct& p) { return IAPManager::Instance().ProcessPurchase(p); };
    listener.onPurchaseFailed = [](const engine::StoreProduct& p, engine::StorePurchaseFailure r) {
        IAPManager::Instance().OnPurchaseFailed(p, r);
    };
    // The pending check runs for every store: a payment not yet made is never granted.
    listener.onDeferred = [](const engine::StoreProduct& p) { IAPManager::Instance().DeferredPurchase(p); };
    s.initialize(std::move(listener));
}

void IAPManager::OnInitialized() {
    engine::logInfo("OnInitialized");
    for (IAPData& data : IAPList) {
        if (const auto* product = store().product(data.id))
            data.desc = product->localizedPriceString;
        else
            engine::logWarning("The store does not sell " + data.id + "; its built-in price stays");
    }
    // Sent after the loop, so a view that redraws now reads the store's prices and not the
    // built-in ones.
    Send::SendMsg(SendType::RefreshPurchView, NoArgs());
    if (checkIAPInit) engine::logInfo("\xE3\x80\x90IAPInit\xE3\x80\x91second init success!");
    AnalyticsManager::TrackDesignEvent("IAP_Init_Success");
    inIniting = false;
}

void IAPManager::OnInitializeFailed(engine::StoreInitFailure reason) {
    engine::logInfo("Billing failed to initialize!");
    switch (reason) {
    case engine::StoreInitFailure::PurchasingUnavailable: engine::logInfo("Billing disabled!"); break;
    case engine::StoreInitFailure::NoProductsAvailable: engine::logInfo("No products available for purchase!"); break;
    case engine::StoreInitFailure::AppNotKnown:
        engine::logInfo("Is your App correctly uploaded on the relevant publisher console?");
        break;
    }
    const std::string name = engine::StoreInitFailureName(reason);
    if (checkIAPInit) engine::logWarning("\xE3\x80\x90IAPInit\xE3\x80\x91second init fail :" + name);
    // The middle part tells the two attempts apart: "IAP_Init_Failed:1:" and the reason for the
    // first start, "IAP_Init_Failed:2:" and the reason for the retry.
    AnalyticsManager::TrackDesignEvent(std::string("IAP_Init_Failed:") + (checkIAPInit ? "2" : "1") + ":" + name);
    inIniting = false;
}

void IAPManager::Purchase(const std::string& productId) {
    if (!IsInitialized()) {
        engine::logInfo("Purchase FAIL. Not initialized.");
        // Here the message carries a text and not a product id, unlike the other PurchaseFail
        // messages, so a listener must not take the argument for an id without a check.
        Send::SendMsg(SendType::PurchaseFail, MakeArgs(std::string("Not initialized")));
        return;
    }
    engine::logInfo("Purchase:" + productId);
    store().initiatePurchase(productId);
}

// The order of the tests matters: first the receipt, then whether payment is still open, then
// whether the transaction was granted before, and last whether the catalogue knows the product.
// Complete tells the store that the transaction is finished, Pending leaves it open for a later
// delivery.
engine::StoreProcessResult IAPManager::ProcessPurchase(const engine::StoreProduct& product) {
    const engine::StoreReceipt receipt = store().validateReceipt(product.receipt);
    std::string why;
    // A valid receipt is not enough: it must also name this product and this transaction, or a
    // receipt from one purchase could unlock another. The first test that fails supplies the
    // reason.
    if (!receipt.valid)
        why = receipt.reason;
    else if (receipt.productId != product.id)
        why = "it is for " + receipt.productId;
    else if (receipt.transactionId != product.transactionId)
        why = "it belongs to another transaction";
    if (!why.empty()) {
        // Confirmed all the same, so the store does not deliver the bad receipt again.
        engine::logError("Purchase receipt invalid: " + product.id + " (" + why + ")");
        Send::SendMsg(SendType::PurchaseFail, MakeArgs(product.id));
        return engine::StoreProcessResult::Complete;
    }
    // Nothing is recorded for a pending payment. Were its id stored here, the delivery after
    // payment would look like a repeat and grant nothing.
    if (store().isDeferred(product)) {
        Send::SendMsg(SendType::PurchasePending, MakeArgs(product.id));
        return engine::StoreProcessResult::Pending;
    }
    LoadGranted();
    // A repeat is completed without a PurchaseSuccess message, so neither the reward nor the
    // analytics reports are doubled.
    if (granted_.count(product.transactionId)) {
        engine::logInfo("Purchase already granted: " + product.id + " " + product.transactionId);
        return engine::StoreProcessResult::Complete;
    }
    const IAPData* data = GetIAPData(product.id);
    if (!data) {
        engine::logError("Purchase unknown product: " + product.id);
        Send::SendMsg(SendType::PurchaseFail, MakeArgs(product.id));
        return engine::StoreProcessResult::Complete;
    }
    PurchaseSuccess(product, *data);
    return engine::StoreProcessResult::Complete;
}

// Called by ProcessPurchase after its tests; it does not repeat them. Grant, recorded id and save
// must stay together in this call, with the save after both.
void IAPManager::PurchaseSuccess(const engine::StoreProduct& product, const IAPData& data) {
    engine::logInfo("Purchase OK: " + product.id);
    switch (data.rewardType) {
    case IAPRewardType::NoAds:
    case IAPRewardType::NoAdsPlus: {
        engine::logInfo("Try Remove AD");
        const auto level = data.rewardType == IAPRewardType::NoAdsPlus ? ZarnGames::RemoveADType::Plus
                                                                       : ZarnGames::RemoveADType::Inter;
        auto* ads = ZarnGames::AdManager::Instance();
        // A restored lower level never takes away a higher one.
        const int saved = LocalSave::GetInt(ZarnGames::AdManager::REMOVE_AD_KEY, 0);
        // Levels are compared by their enum numbers, so a stronger level must keep the higher
        // number. With Plus saved, a restored NoAds purchase changes nothing here but still has
        // its transaction recorded.
        if (static_cast<int>(level) > saved)
            LocalSave::SetInt(ZarnGames::AdManager::REMOVE_AD_KEY, static_cast<int>(level));
        // The manager may not exist at this point; the level then lives in the saved key alone.
        if (ads && static_cast<int>(ads->removeADType) < static_cast<int>(level)) ads->removeADType = level;
        RecordGranted(product.transactionId);
        Send::SendMsg(SendType::RemoveAd, NoArgs());
        break;
    }
    case IAPRewardType::Diamond:
        engine::logInfo("Try Add Diamond " + std::to_string(data.rewardNum));
        CurrencyMgr::Instance().AddDiamond(data.rewardNum);
        RecordGranted(product.transactionId);
        break;
    }
    auto& analytics = engine::Engine::current().analytics();
    // The business event takes whole hundredths, so "19.99" is sent as 1999; the purchase event
    // below divides the same number by 100 and sends 19.99.
    analytics.businessEvent(product.isoCurrencyCode, BusinessAmount(product.localizedPrice),
                            std::string(engine::enumName(data.rewardType)), product.id, "shopwindow");
    AttributionMgr::Instance().InAppPurchase(product);
    MobileAnalyticsMgr::Instance().Log_Event(
        engine::MobileAnalyticsService::kEventPurchase,
        {{engine::MobileAnalyticsService::kParamTransactionId, product.transactionId},
         {engine::MobileAnalyticsService::kParamCurrency, product.isoCurrencyCode},
         {engine::MobileAnalyticsService::kParamValue,
          static_cast<double>(BusinessAmount(product.localizedPrice)) / 100.0}});
    // The grant and its transaction id reach the disk together before the store hears of it.
    LocalSave::SaveData();
    // Sent last, so listeners react to a grant that has already been saved.
    Send::SendMsg(SendType::PurchaseSuccess, MakeArgs(product.id));
}

// Just tells the interface that payment is open; the reward waits until ProcessPurchase gets the
// paid transaction.
void IAPManager::DeferredPurchase(const engine::StoreProduct& product) {
    Send::SendMsg(SendType::PurchasePending, MakeArgs(product.id));
}

void IAPManager::OnPurchaseFailed(const engine::StoreProduct& product, engine::StorePurchaseFailure reason) {
    engine::logInfo("Purchase failed: " + product.id);
    engine::logWarning(std::string("\xE3\x80\x90PurchaseFailed\xE3\x80\x91:") +
                       engine::StorePurchaseFailureName(reason));
    engine::logInfo("Store specific error code: " + store().lastStoreErrorCode());
    if (auto description = store().lastFailureDescription())
        engine::logInfo("Purchase failure description message: " + *description);
    Send::SendMsg(SendType::PurchaseFail, MakeArgs(product.id));
}

void IAPManager::RestorePurchase() {
    if (!IsInitialized()) {
        engine::logInfo("RestorePurchases FAIL. Not initialized.");
        Send::SendMsg(SendType::PurchaseRestoreResult, MakeArgs(false));
        return;
    }
    engine::logInfo("RestorePurchases started ...");
    // The callback reports how the restore ended and grants nothing itself; rewards are given
    // through ProcessPurchase alone.
    store().restoreTransactions([](bool ok) { IAPManager::Instance().OnTransactionsRestored(ok); });
}

void IAPManager::OnTransactionsRestored(bool success) {
    engine::logInfo(std::string("Transactions restored.") + (success ? "True" : "False"));
    Send::SendMsg(SendType::PurchaseRestoreResult, MakeArgs(success));
}

// The pointer leads into IAPList and holds only as long as that list is not changed. Before
// InitIAP has filled the list, the answer is null.
const IAPData* IAPManager::GetIAPData(std::string_view productId) const {
    for (const IAPData& data : IAPList)
        if (data.id == productId) return &data;
    return nullptr;
}

// Digits before the point gather in whole, the first two after it in cents. "4.99" gives 4 and 99,
// so 499; a sign, a blank or a comma, as in "4,99", makes the result 0.
int IAPManager::BusinessAmount(std::string_view decimal) {
    // Read as text, so 19.99 is exactly 1999 hundredths and not the 1998.99... a double would give.
    long whole = 0;
    long cents = 0;
    size_t i = 0;
    if (i == decimal.size()) return 0;
    for (; i < decimal.size() && decimal[i] >= '0' && decimal[i] <= '9'; ++i) {
        whole = whole * 10 + (decimal[i] - '0');
        // The limit keeps the result within a 32-bit int: 20000000 * 100 + 99 is 2000000099, below
        // 2147483647. Testing after each digit also stops long input before whole can overflow.
        if (whole > 20000000) return 0;
    }
    if (i < decimal.size()) {
        if (decimal[i] != '.') return 0;
        ++i;
        int digits = 0;
        for (; i < decimal.size(); ++i) {
            if (decimal[i] < '0' || decimal[i] > '9') return 0;
            // Digits past the second are still checked but not added, so the price is cut and not
            // rounded: "0.299" gives 29.
            if (digits < 2) cents = cents * 10 + (decimal[i] - '0');
            ++digits;
        }
        // A single decimal stands for tenths: "0.5" leaves cents at 5, which becomes 50.
        if (digits == 1) cents *= 10;
    }
    return static_cast<int>(whole * 100 + cents);
}

// Reads the saved ids once, on first need; afterwards the set in memory is the one that counts.
// Ids are split at white space, so an id must not contain any.
void IAPManager::LoadGranted() {
    if (grantedLoaded_) return;
    grantedLoaded_ = true;
    grantedText_ = LocalSave::GetString(GRANTED_KEY, "");
    std::istringstream in(grantedText_);
    std::string id;
    while (in >> id) granted_.insert(id);
}

// Loads first, since writing the text without the earlier ids would erase them from the save. An
// empty id is skipped because the list could not give it back, and a known one because the text
// would hold it twice. After "a1", recording "b2" stores "a1 b2"; PurchaseSuccess then flushes it.
void IAPManager::RecordGranted(const std::string& transactionId) {
    LoadGranted();
    if (transactionId.empty() || !granted_.insert(transactionId).second) return;
    grantedText_ += (grantedText_.empty() ? "" : " ") + transactionId;
    LocalSave::SetString(GRANTED_KEY, grantedText_);
}

}  // namespace game
