/*
 * Checks how a purchase store answers Initialize: on which frame, with which products and with
 * what message. The local store reads the owned product names from a file in the data folder, so a
 * test writes that file before it starts the store. The scripted store gives an answer chosen by
 * the test, at a chosen time. The fixture's callback saves what it gets in one Answer, which has
 * to be reset before another start.
 */
#include "engine/platform/PurchaseStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

// The tests look products up by position, so the order matters: 0 is RemoveAllAds, 1 is
// DragonTrain and 2 is GemPack1. Within a pair of store ids the Android one comes first.
std::vector<StoreProductDefinition> Catalogue() {
    return {{"RemoveAllAds", IapProductType::NonConsumable, {"com.ravelhorn.noads", "ios.noads"}},
            {"DragonTrain", IapProductType::NonConsumable, {"com.ravelhorn.dragon", "ios.dragon"}},
            {"GemPack1", IapProductType::Consumable, {"com.ravelhorn.gems1", "ios.gems1"}}};
}

struct Answer {
    int calls = 0;
    long frame = -1;
    bool success = false;
    std::string message;
    std::vector<StoreProduct> products;
};

class PurchaseStoreTest : public test::PlatformFixture {
protected:
    // The callback keeps a pointer to the fixture and counts its calls, so a second answer to the
    // same start would show up as calls == 2.
    IPurchaseStore::InitializedCallback Record() {
        return [this](bool ok, const std::string& message, const std::vector<StoreProduct>& products) {
            ++answer.calls;
            answer.frame = Time::frameCount();
            answer.success = ok;
            answer.message = message;
            answer.products = products;
        };
    }
    // Starts the store now and runs frames until it answers (at most 10).
    void InitializeAndWait() {
        // The answer must be empty on entry. A count left from an earlier start would fail the
        // next check and end the wait before the first frame.
        PurchaseStore::Service().Initialize(Catalogue(), Record());
        EXPECT_EQ(answer.calls, 0) << "answered inside the call";
        for (int i = 0; i < 10 && answer.calls == 0; ++i)
            Frame();
    }
    Answer answer;
};

TEST_F(PurchaseStoreTest, WithoutAFileTheStoreSucceedsOnALaterFrameWithNothingOwned) {
    InitializeAndWait();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.frame, 1);
    EXPECT_TRUE(answer.success);
    ASSERT_EQ(answer.products.size(), 3u);
    EXPECT_EQ(answer.products[0].name, "RemoveAllAds");
    EXPECT_EQ(answer.products[0].storeIds.android, "com.ravelhorn.noads");
    EXPECT_EQ(answer.products[2].storeIds.ios, "ios.gems1");
    for (const auto& p : answer.products)
        EXPECT_FALSE(p.owned) << p.name;
    EXPECT_TRUE(PurchaseStore::Service().IsInitialized());
    Frames(30);
    EXPECT_EQ(answer.calls, 1);
}

TEST_F(PurchaseStoreTest, TheFileSaysWhatIsOwnedAndUnknownNamesAreLoggedAndIgnored) {
    test::WriteText(dataDir / LocalPurchaseStore::FILE_NAME, R"({"owned": ["DragonTrain", "OldPack"]})");
    LogCapture log;
    InitializeAndWait();
    ASSERT_TRUE(answer.success);
    ASSERT_EQ(answer.products.size(), 3u);
    EXPECT_FALSE(answer.products[0].owned);
    EXPECT_TRUE(answer.products[1].owned);
    EXPECT_FALSE(answer.products[2].owned);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"OldPack\", which is not a product of the game"));
    EXPECT_EQ(answer.message, "Local store ready: 3 products, 1 owned");
}

TEST_F(PurchaseStoreTest, AMalformedOrUnreadableFileFailsWithAMessageAndNoProducts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "store.json is malformed: not valid JSON"},
        {"", "store.json is malformed: not valid JSON"},
        {R"(["RemoveAllAds"])", "store.json is malformed: expected an object"},
        {R"({"owned": "RemoveAllAds"})", "store.json is malformed: \"owned\" must be a list of product names"},
        {R"({"owned": ["RemoveAllAds", 7]})", "store.json is malformed: \"owned\" must be a list of product names"},
    };
    // The cases share one store, so a failed start must not stop a later one. The file is taken
    // whole or not at all: in the last case the valid name before the 7 is not reported as owned,
    // and the product list stays empty.
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        test::WriteText(dataDir / LocalPurchaseStore::FILE_NAME, text);
        answer = {};
        InitializeAndWait();
        ASSERT_EQ(answer.calls, 1);
        EXPECT_FALSE(answer.success);
        EXPECT_EQ(answer.message, message);
        EXPECT_TRUE(answer.products.empty());
    }
    EXPECT_FALSE(PurchaseStore::Service().IsInitialized());

    std::filesystem::remove(dataDir / LocalPurchaseStore::FILE_NAME);
    // A folder in the file's place exists but cannot be read as text. That has to be told apart
    // from a missing file, which counts as nothing owned, and from malformed content, which has
    // messages of its own.
    std::filesystem::create_directory(dataDir / LocalPurchaseStore::FILE_NAME);
    answer = {};
    InitializeAndWait();
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.message, "cannot read store.json");

    // An object without the list owns nothing.
    std::filesystem::remove(dataDir / LocalPurchaseStore::FILE_NAME);
    test::WriteText(dataDir / LocalPurchaseStore::FILE_NAME, "{}");
    answer = {};
    InitializeAndWait();
    EXPECT_TRUE(answer.success);
}

TEST_F(PurchaseStoreTest, TheScriptedStoreCanAnswerBeforeItsCallerHasReturned) {
    auto store = std::make_shared<ScriptedPurchaseStore>();
    store->timing = ScriptedTiming::Synchronous();
    store->owned = {"RemoveAllAds"};
    PurchaseStore::SetService(store);
    // With synchronous timing the callback runs before Initialize returns, so the answer is
    // complete without a frame and its frame number is still 0. A caller must have its state ready
    // before it makes this call.
    PurchaseStore::Service().Initialize(Catalogue(), Record());
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.frame, 0);
    EXPECT_TRUE(answer.success);
    ASSERT_EQ(answer.products.size(), 3u);
    EXPECT_TRUE(answer.products[0].owned);
    EXPECT_EQ(store->lastCatalogue.size(), 3u);
}

TEST_F(PurchaseStoreTest, TheScriptedStoreReportsItsChosenAnswerWhenReleased) {
    auto store = std::make_shared<ScriptedPurchaseStore>();
    store->timing = ScriptedTiming::Never();
    // A product list set here replaces the one built from the catalogue: three products are passed
    // in, and the single scripted one comes back.
    store->products = std::vector<StoreProduct>{{"ZombieCapturePackage", true, {"com.ravelhorn.zc", ""}}};
    PurchaseStore::SetService(store);
    PurchaseStore::Service().Initialize(Catalogue(), Record());
    Frames(120);
    EXPECT_EQ(answer.calls, 0);
    store->Release();
    Frame();
    ASSERT_EQ(answer.calls, 1);
    ASSERT_EQ(answer.products.size(), 1u);
    EXPECT_EQ(answer.products[0].name, "ZombieCapturePackage");

    store->success = false;
    store->message = "Billing unavailable";
    // Half a second is 30 frames, so 29 stay silent and the next one answers. The scripted
    // products are still set from the first start, but a failed answer leaves them out and carries
    // the message alone.
    store->timing = ScriptedTiming::After(0.5);
    answer = {};
    PurchaseStore::Service().Initialize(Catalogue(), Record());
    Frames(29);
    EXPECT_EQ(answer.calls, 0);
    Frame();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.message, "Billing unavailable");
    EXPECT_TRUE(answer.products.empty());
}

}  // namespace
}  // namespace rh
