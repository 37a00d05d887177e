#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Store.h"
#include "game/core/Singleton.h"
#include "game/services/IAPData.h"

namespace game {

// The store products: the catalogue, the store's start-up (with one retry when the shop opens), purchases and
// restores, and the grant. A purchase is granted only with a receipt whose signature holds and which names the
// delivered product and transaction, and only once per transaction: the ids granted are saved with the grant,
// in the same flush, so a transaction the store delivers again (after a crash, or once a pending payment is
// made) is confirmed without a second grant. Every outcome goes to the interface over the bus.
class IAPManager : public Singleton<IAPManager> {
public:
    // The transactions granted so far, space-separated, saved with each grant.
    static constexpr const char* GRANTED_KEY = "IAPGrantedTransactions";

    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}
    // The one retry after a failed start, when the shop opens.
    void CheckInit();
    bool IsInitialized() const;
    void Purchase(const std::string& productId);
    void RestorePurchase();
    // The first catalogue entry with that id, or null.
    const IAPData* GetIAPData(std::string_view productId) const;

    // The store's answers.
    void OnInitialized();
    void OnInitializeFailed(engine::StoreInitFailure reason);
    engine::StoreProcessResult ProcessPurchase(const engine::StoreProduct& product);
    void OnPurchaseFailed(const engine::StoreProduct& product, engine::StorePurchaseFailure reason);
    void DeferredPurchase(const engine::StoreProduct& product);
    void OnTransactionsRestored(bool success);

    // A price in exact decimal text as whole hundredths, truncated ("19.99" is 1999, "0.295" is 29); 0 for
    // text that is no price.
    static int BusinessAmount(std::string_view decimal);

    std::vector<IAPData> IAPList;
    bool checkIAPInit = false;
    bool inIniting = false;
    std::string environment = "production";

private:
    void InitIAP();
    void PurchaseSuccess(const engine::StoreProduct& product, const IAPData& data);
    void LoadGranted();
    void RecordGranted(const std::string& transactionId);

    bool grantedLoaded_ = false;
    std::set<std::string> granted_;
    std::string grantedText_;
};

}  // namespace game
