/*
 * Provides a local store that reads owned products from a JSON file and a scripted one whose
 * answers are set by its fields. Initialize comes first: it hands over the catalogue that
 * purchases, restores and prices are looked up in. Results are worked out during the call, but the
 * local store delivers them later through the main thread dispatcher, so callbacks do not run
 * inside the call. The scripted store lets its timing decide, and answers it does not deliver wait
 * in held_ for Release. Queued answers hold a weak pointer to alive_ and do nothing once the store
 * is gone.
 */
#include "engine/platform/PurchaseStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

namespace rh {

namespace {

std::shared_ptr<IPurchaseStore>& Slot() {
    static std::shared_ptr<IPurchaseStore> service;
    return service;
}

// Turns the catalogue into products in catalogue order, each marked as owned if its name is in
// `owned`. Names in `owned` without a definition produce nothing.
std::vector<StoreProduct> CatalogueProducts(const std::vector<StoreProductDefinition>& catalogue,
                                            const std::set<std::string>& owned) {
    std::vector<StoreProduct> products;
    std::set<std::string> seen;
    for (const auto& definition : catalogue) {
        // insert reports false for a name already seen, so a repeated definition does not yield a
        // second product.
        if (!seen.insert(definition.name).second) {
            Log::Warningf("Purchase store: product \"{}\" is registered twice; the first one is kept", definition.name);
            continue;
        }
        products.push_back(StoreProduct{definition.name, owned.contains(definition.name), definition.storeIds});
    }
    return products;
}

// The file's text; none when there is no file. A file that exists but cannot be read sets `error`.
std::optional<std::string> ReadStoreFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Only a missing file counts as "nothing there". A folder of that name or a file that cannot
    // be opened falls through to the error below.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    std::ifstream in;
    if (status.type() == std::filesystem::file_type::regular) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot read " + std::string(LocalPurchaseStore::FILE_NAME);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + std::string(LocalPurchaseStore::FILE_NAME);
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

IPurchaseStore& PurchaseStore::Service() {
    auto& s = Slot();
    if (!s) s = std::make_shared<LocalPurchaseStore>();
    return *s;
}

// Null empties the slot; the next Service() call then creates a LocalPurchaseStore.
void PurchaseStore::SetService(std::shared_ptr<IPurchaseStore> service) {
    Slot() = std::move(service);
}

// Builds the whole answer without touching the store's state. No text means no file, which is a
// success with nothing owned; malformed text fails with an empty product list. With products a and
// b and the text {"owned": ["a", "x"]}, x is only warned about and the message ends in "2
// products, 1 owned".
LocalPurchaseStore::Answer LocalPurchaseStore::AnswerFor(const std::vector<StoreProductDefinition>& catalogue,
                                                         const std::optional<std::string>& fileText) {
    const std::string file = FILE_NAME;
    std::set<std::string> owned;
    if (fileText) {
        // Parsing does not throw here; broken text, an empty file included, comes back as a
        // discarded value.
        nlohmann::json root = nlohmann::json::parse(*fileText, nullptr, false);
        if (root.is_discarded()) return {false, file + " is malformed: not valid JSON", {}};
        if (!root.is_object()) return {false, file + " is malformed: expected an object", {}};
        // A file without "owned" is accepted and means that nothing is owned.
        if (auto it = root.find("owned"); it != root.end()) {
            if (!it->is_array()) return {false, file + " is malformed: \"owned\" must be a list of product names", {}};
            for (const auto& name : *it) {
                if (!name.is_string()) {
                    return {false, file + " is malformed: \"owned\" must be a list of product names", {}};
                }
                owned.insert(name.get<std::string>());
            }
        }
    }
    for (const auto& name : owned) {
        const bool known = std::any_of(catalogue.begin(), catalogue.end(),
                                       [&](const StoreProductDefinition& d) { return d.name == name; });
        if (!known) Log::Warningf("Purchase store: {} lists \"{}\", which is not a product of the game", file, name);
    }
    Answer answer{true, "", CatalogueProducts(catalogue, owned)};
    const auto ownedCount =
        std::count_if(answer.products.begin(), answer.products.end(), [](const StoreProduct& p) { return p.owned; });
    answer.message = fmt::format("Local store ready: {} products, {} owned", answer.products.size(), ownedCount);
    return answer;
}

void LocalPurchaseStore::Initialize(std::vector<StoreProductDefinition> catalogue, InitializedCallback onInitialized) {
    // Set at once, not with the posted answer, so prices can be looked up before the callback
    // comes.
    catalogue_ = catalogue;
    std::string readError;
    const auto path = std::filesystem::path(Application::persistentDataPath()) / FILE_NAME;
    const auto text = ReadStoreFile(path, readError);
    // readError decides first, because an unreadable file also gives no text and would otherwise
    // pass for a missing one.
    Answer answer = readError.empty() ? AnswerFor(catalogue, text) : Answer{false, readError, {}};
    if (!answer.success) Log::Warningf("Purchase store: {}", answer.message);
    // Rebuilt on each call from the products just reported; after a failed read the list is empty.
    owned_.clear();
    for (const StoreProduct& p : answer.products) {
        if (p.owned) owned_.push_back(p.name);
    }
    MainThreadDispatcher::Post([this, life = std::weak_ptr<bool>(alive_), answer = std::move(answer),
                                onInitialized = std::move(onInitialized)] {
        // Must come before initialized_ is touched: once the store is destroyed, `this` is no
        // longer valid.
        if (life.expired()) return;
        // Once true it stays true, so a later failed Initialize does not stop purchases.
        initialized_ = initialized_ || answer.success;
        if (onInitialized) onInitialized(answer.success, answer.message, answer.products);
    });
}

// Default store: sells nothing.
void IPurchaseStore::Purchase(const std::string& productName, PurchaseCallback onDone) {
    // The refusal is posted like a real result, so callers meet the same order of events with any
    // store that keeps this default. The lambda uses no member, so it needs no check that the
    // store is alive.
    MainThreadDispatcher::Post([productName, onDone = std::move(onDone)] {
        if (onDone) onDone(StoreOperationStatus::Fail, "This store cannot sell", StoreProduct{productName, false, {}});
    });
}

void IPurchaseStore::RestorePurchases(PurchaseCallback onProduct) {
    MainThreadDispatcher::Post([onProduct = std::move(onProduct)] {
        if (onProduct) onProduct(StoreOperationStatus::Fail, "This store cannot restore", StoreProduct{});
    });
}

std::string IPurchaseStore::GetLocalizedPrice(const std::string&) const {
    return std::string();
}
std::string IPurchaseStore::GetCurrencyCode(const std::string&) const {
    return std::string();
}

namespace {

// Makes the product as a finished sale reports it. For a product "gems" and serial 3 the
// transaction is "local-gems-3", and the receipt is a small JSON text naming both. The doubled
// braces in the format print as single ones.
StoreProduct Receipted(const StoreProductDefinition& d, bool owned, int serial) {
    StoreProduct p(d.name, owned, d.storeIds);
    p.price = d.price;
    p.currencyCode = "USD";
    p.transactionId = fmt::format("local-{}-{}", d.name, serial);
    p.receipt = fmt::format(R"({{"store":"local","product":"{}","transaction":"{}"}})", d.name, p.transactionId);
    return p;
}

// Two decimals and no currency sign: 4.5 gives "4.50".
std::string PriceText(double price) {
    return fmt::format("{:.2f}", price);
}

}  // namespace

// The pointer leads into catalogue_, so it is good only until the next Initialize replaces the
// list.
const StoreProductDefinition* LocalPurchaseStore::Find(const std::string& name) const {
    for (const auto& d : catalogue_) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

// Decides the outcome and records ownership during the call; only the callback is posted. A
// failure reports a product that carries just the name and is not owned.
void LocalPurchaseStore::Purchase(const std::string& productName, PurchaseCallback onDone) {
    // Before a successful Initialize has been answered the catalogue is not consulted, although it
    // may already be set.
    const StoreProductDefinition* definition = initialized_ ? Find(productName) : nullptr;
    StoreOperationStatus status = StoreOperationStatus::Fail;
    std::string message;
    StoreProduct product{productName, false, {}};
    if (!initialized_) {
        message = "Store not initialised";
    } else if (!definition) {
        message = "Unknown product " + productName;
    } else {
        status = StoreOperationStatus::Success;
        message = "Purchased " + productName;
        // A consumable is reported as not owned and never enters owned_, so it can be bought again
        // and is not restored.
        const bool keeps = definition->type != IapProductType::Consumable;
        // Each sale takes a new serial, which keeps transaction identifiers within this store
        // object apart, even for the same product.
        product = Receipted(*definition, keeps, ++purchases_);
        // Buying an owned product again succeeds with a new transaction but leaves the list and
        // the file as they are.
        if (keeps && std::find(owned_.begin(), owned_.end(), productName) == owned_.end()) {
            owned_.push_back(productName);
            const auto path = std::filesystem::path(Application::persistentDataPath()) / FILE_NAME;
            // The file is replaced by the full list, in the form {"owned": [...]} that AnswerFor
            // reads at the next Initialize.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << nlohmann::json{{"owned", owned_}}.dump();
            if (!out) Log::Warningf("Purchase store: cannot write {}", FILE_NAME);
        }
    }
    MainThreadDispatcher::Post(
        [life = std::weak_ptr<bool>(alive_), status, message, product, onDone = std::move(onDone)] {
            if (!life.expired() && onDone) onDone(status, message, product);
        });
}

// Reports the products owned at the time of the call, one callback for each. With nothing owned
// the callback is not called at all, so a caller cannot wait for it as a sign of the end.
void LocalPurchaseStore::RestorePurchases(PurchaseCallback onProduct) {
    std::vector<StoreProduct> reports;
    for (const std::string& name : owned_) {
        // Serial 0 marks no particular sale: restoring "gems" gives "local-gems-0" each time.
        if (const StoreProductDefinition* d = Find(name)) reports.push_back(Receipted(*d, true, 0));
    }
    MainThreadDispatcher::Post([life = std::weak_ptr<bool>(alive_), reports, onProduct = std::move(onProduct)] {
        if (life.expired() || !onProduct) return;
        for (const StoreProduct& p : reports)
            onProduct(StoreOperationStatus::Success, "Restored", p);
    });
}

std::string LocalPurchaseStore::GetLocalizedPrice(const std::string& productName) const {
    const StoreProductDefinition* d = Find(productName);
    return d ? PriceText(d->price) : std::string();
}

std::string LocalPurchaseStore::GetCurrencyCode(const std::string& productName) const {
    return Find(productName) ? "USD" : std::string();
}

// Answers with the status, message and receipt set in the fields, whatever the catalogue says: an
// unknown name can still succeed, with a product that carries only its name. The fields are copied
// now, so changing them later does not alter an answer already on its way.
void ScriptedPurchaseStore::Purchase(const std::string& productName, PurchaseCallback onDone) {
    purchaseRequests.push_back(productName);
    StoreProduct product{productName, false, {}};
    for (const auto& d : lastCatalogue) {
        // The number of requests so far is the serial, so the second purchase ends in "-2".
        if (d.name == productName)
            product = Receipted(d, d.type != IapProductType::Consumable, static_cast<int>(purchaseRequests.size()));
    }
    if (purchaseReceipt) product.receipt = *purchaseReceipt;
    // Comes after the scripted receipt is applied, so an unsuccessful purchase carries none even
    // if one was set.
    if (purchaseStatus != StoreOperationStatus::Success) product.receipt.clear();
    auto answer = [status = purchaseStatus, message = purchaseMessage, product, times = completionsPerPurchase,
                   onDone = std::move(onDone)] {
        // A count of 2 repeats the same completion, as a store may deliver it twice; 0 or less
        // still gives one.
        for (int i = 0; i < std::max(1, times); ++i) {
            if (onDone) onDone(status, message, product);
        }
    };
    auto guarded = [life = std::weak_ptr<bool>(alive_), answer] {
        if (!life.expired()) answer();
    };
    // The bare answer is kept, without the guard, because Release adds its own check when it posts
    // it.
    if (!timing.Deliver(guarded)) held_.push_back(std::move(answer));
}

void ScriptedPurchaseStore::RestorePurchases(PurchaseCallback onProduct) {
    std::vector<std::pair<StoreOperationStatus, StoreProduct>> reports;
    // A scripted list is reported as it is, failures included. Otherwise the owned products are
    // reported in catalogue order, and owned names outside the catalogue are left out.
    if (restored) {
        reports = *restored;
    } else {
        for (const auto& d : lastCatalogue) {
            if (std::find(owned.begin(), owned.end(), d.name) != owned.end())
                reports.emplace_back(StoreOperationStatus::Success, Receipted(d, true, 0));
        }
    }
    auto answer = [reports, onProduct = std::move(onProduct)] {
        for (const auto& [status, product] : reports) {
            if (onProduct) onProduct(status, status == StoreOperationStatus::Success ? "Restored" : "Failed", product);
        }
    };
    auto guarded = [life = std::weak_ptr<bool>(alive_), answer] {
        if (!life.expired()) answer();
    };
    if (!timing.Deliver(guarded)) held_.push_back(std::move(answer));
}

std::string ScriptedPurchaseStore::GetLocalizedPrice(const std::string& productName) const {
    for (const auto& d : lastCatalogue) {
        if (d.name == productName) return PriceText(d.price);
    }
    return std::string();
}

std::string ScriptedPurchaseStore::GetCurrencyCode(const std::string&) const {
    return "USD";
}

// Records the catalogue at once but sets initialized_ only when the answer runs, so a held answer
// leaves the store not initialised until Release and the dispatcher have delivered it.
void ScriptedPurchaseStore::Initialize(std::vector<StoreProductDefinition> catalogue,
                                       InitializedCallback onInitialized) {
    ++initializeCalls;
    lastCatalogue = catalogue;
    std::vector<StoreProduct> reported;
    // A failure reports no products, even when `products` is set.
    if (success) {
        reported =
            products ? *products : CatalogueProducts(catalogue, std::set<std::string>(owned.begin(), owned.end()));
    }
    auto answer = [this, ok = success, text = message, reported = std::move(reported),
                   onInitialized = std::move(onInitialized)] {
        initialized_ = initialized_ || ok;
        if (onInitialized) onInitialized(ok, text, reported);
    };
    // The answer writes to `this`, so it may run only behind this check.
    auto guarded = [life = std::weak_ptr<bool>(alive_), answer] {
        if (!life.expired()) answer();
    };
    if (!timing.Deliver(guarded)) held_.push_back(std::move(answer));
}

// Posts the waiting answers in the order they were held; they run from the dispatcher, not inside
// this call.
void ScriptedPurchaseStore::Release() {
    auto held = std::move(held_);
    // A moved-from vector has no promised content, so it is emptied explicitly. Answers held from
    // now on wait for the next Release.
    held_.clear();
    for (auto& answer : held) {
        MainThreadDispatcher::Post([life = std::weak_ptr<bool>(alive_), answer = std::move(answer)] {
            if (!life.expired()) answer();
        });
    }
}

}  // namespace rh
