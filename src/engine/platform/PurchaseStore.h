#pragma once
// The platform's in-app purchase store. The game hands it its product catalogue; the store answers once, on the
// main thread on a later frame, with success or failure, a message and the products as the store knows them
// (with whether the player owns each). Purchases and restores answer the same way, once per product.
//
// PurchaseStore::Service() is the store in use: a LocalPurchaseStore until the game or a test sets another.
// Ask for it at each use rather than keeping the reference.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IapProductType.h"
#include "engine/platform/ScriptedTiming.h"

namespace rh {

struct StoreIds {
    std::string android;
    std::string ios;
};

// A product as the game registers it with the store.
struct StoreProductDefinition {
    std::string name;
    IapProductType type = IapProductType::NonConsumable;
    StoreIds storeIds;
    double price = 0;  // the reference price, in US dollars
};

enum class StoreOperationStatus { Success = 0, Fail = 1 };

// A product as the store reports it. A purchase or restore also carries the price paid, its currency and the
// receipt, whose transaction identifier is unique per purchase.
struct StoreProduct {
    StoreProduct() = default;
    StoreProduct(std::string productName, bool isOwned, StoreIds ids = {})
        : name(std::move(productName)), owned(isOwned), storeIds(std::move(ids)) {}
    std::string name;
    bool owned = false;
    StoreIds storeIds;
    double price = 0;
    std::string currencyCode;
    std::string receipt;
    std::string transactionId;
};

class IPurchaseStore {
public:
    using InitializedCallback =
        std::function<void(bool success, const std::string& message, const std::vector<StoreProduct>& products)>;
    virtual ~IPurchaseStore() = default;

    // Starts the store with the game's catalogue. `onInitialized` runs once, on the main thread on a later frame;
    // on failure the product list is empty.
    virtual void Initialize(std::vector<StoreProductDefinition> catalogue, InitializedCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    using PurchaseCallback =
        std::function<void(StoreOperationStatus status, const std::string& message, const StoreProduct& product)>;
    // Buys the named product; `onDone` runs once on the main thread on a later frame. The default store
    // cannot sell and answers Fail.
    virtual void Purchase(const std::string& productName, PurchaseCallback onDone);
    // Reports every owned product to `onProduct`, once each, on a later frame (one Fail report when the store
    // cannot restore).
    virtual void RestorePurchases(PurchaseCallback onProduct);
    // The price as the player's store shows it ("0.99") and its currency code ("USD"); empty when unknown.
    virtual std::string GetLocalizedPrice(const std::string& productName) const;
    virtual std::string GetCurrencyCode(const std::string& productName) const;
};

// Behaves like the real store from the caller's side. What the player owns is read from an optional file in the
// data folder, store.json:  {"owned": ["RemoveAllAds", "DragonTrain"]}. No file: nothing is owned. A file that
// cannot be read or is malformed: the store fails with a message that says why.
class LocalPurchaseStore : public IPurchaseStore {
public:
    static constexpr const char* FILE_NAME = "store.json";

    void Initialize(std::vector<StoreProductDefinition> catalogue, InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    // Every product of the catalogue sells at once; a non-consumable or subscription bought is added to the
    // file's owned list.
    void Purchase(const std::string& productName, PurchaseCallback onDone) override;
    void RestorePurchases(PurchaseCallback onProduct) override;
    std::string GetLocalizedPrice(const std::string& productName) const override;
    std::string GetCurrencyCode(const std::string& productName) const override;

    struct Answer {
        bool success = false;
        std::string message;
        std::vector<StoreProduct> products;
    };
    // The answer for this catalogue from the file's text (none: no file). Unknown names are logged and ignored.
    static Answer AnswerFor(const std::vector<StoreProductDefinition>& catalogue,
                            const std::optional<std::string>& fileText);

private:
    const StoreProductDefinition* Find(const std::string& name) const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    std::vector<StoreProductDefinition> catalogue_;
    std::vector<std::string> owned_;
    int purchases_ = 0;
};

// For tests: answers with the scripted result as `timing` says; a held answer comes on the frame after Release().
class ScriptedPurchaseStore : public IPurchaseStore {
public:
    ScriptedTiming timing = ScriptedTiming::NextFrame();
    bool success = true;
    std::string message = "Scripted store ready";
    // On success: the catalogue with these names owned, unless `products` gives the exact list to report.
    std::vector<std::string> owned;
    std::optional<std::vector<StoreProduct>> products;

    void Initialize(std::vector<StoreProductDefinition> catalogue, InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void Release();

    // Purchases answer with `purchaseStatus`, on the same timing; `completionsPerPurchase` > 1 delivers the
    // same answer again (a store that reports one transaction twice). A successful answer carries a fresh
    // receipt unless `purchaseReceipt` is set.
    StoreOperationStatus purchaseStatus = StoreOperationStatus::Success;
    std::string purchaseMessage = "Scripted purchase";
    int completionsPerPurchase = 1;
    std::optional<std::string> purchaseReceipt;
    void Purchase(const std::string& productName, PurchaseCallback onDone) override;
    // Reports `restored` (or the owned products of the catalogue), one report each.
    std::optional<std::vector<std::pair<StoreOperationStatus, StoreProduct>>> restored;
    void RestorePurchases(PurchaseCallback onProduct) override;
    std::string GetLocalizedPrice(const std::string& productName) const override;
    std::string GetCurrencyCode(const std::string& productName) const override;

    int initializeCalls = 0;
    std::vector<StoreProductDefinition> lastCatalogue;
    std::vector<std::string> purchaseRequests;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::function<void()>> held_;
    bool initialized_ = false;
};

class PurchaseStore {
public:
    static IPurchaseStore& Service();
    // Null goes back to a fresh LocalPurchaseStore.
    static void SetService(std::shared_ptr<IPurchaseStore> service);
};

}  // namespace rh
