#pragma once
// The platform's in-app purchase store. The game hands it its product catalogue; the store answers once, on the
// main thread on a later frame, with success or failure, a message and the products as the store knows them
// (with whether the player owns each). Purchases are added to this interface later.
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
};

// A product as the store reports it.
struct StoreProduct {
    std::string name;
    bool owned = false;
    StoreIds storeIds;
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
};

// Behaves like the real store from the caller's side. What the player owns is read from an optional file in the
// data folder, store.json:  {"owned": ["RemoveAllAds", "DragonTrain"]}. No file: nothing is owned. A file that
// cannot be read or is malformed: the store fails with a message that says why.
class LocalPurchaseStore : public IPurchaseStore {
public:
    static constexpr const char* FILE_NAME = "store.json";

    void Initialize(std::vector<StoreProductDefinition> catalogue, InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }

    struct Answer {
        bool success = false;
        std::string message;
        std::vector<StoreProduct> products;
    };
    // The answer for this catalogue from the file's text (none: no file). Unknown names are logged and ignored.
    static Answer AnswerFor(const std::vector<StoreProductDefinition>& catalogue,
                            const std::optional<std::string>& fileText);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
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

    int initializeCalls = 0;
    std::vector<StoreProductDefinition> lastCatalogue;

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
