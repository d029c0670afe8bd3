/*
 * Drives the store service against a stubbed HTTP layer and checks what reaches the store model
 * and the listeners. A test sends a request, answers it by its index in the list of sent requests,
 * then reads the model and the counters of success and failure notices. Answer builds the JSON
 * reply with three fixed packs and a chosen list of free items, so product counts come out as
 * three plus the free items kept.
 */
#include "economy/store/StoreModel.h"
#include "economy/store/StoreService.h"
#include "unit/match/RealtimeServerFixture.h"

#include <gtest/gtest.h>

namespace cardroom::economy::test {
namespace {

// Two gold packs, one crystal pack and the free items given.
std::string Answer(const std::string& free) {
    // The second gold pack and the crystal pack leave out fields that the first one has, so
    // parsing must do without them. In the model "_id" becomes productId and the JSON's
    // "productId" becomes storeId. An empty argument gives a valid empty "free" array.
    return R"({"gold":[{"_id":"g1","value":1000,"type":"gold","section":"gold","packSize":"small","productId":"gold.small",)"
           R"("fakeValue":800,"bestValue":false,"prize":0.99,"multiplier":"x1","localizedPrice":"$0.99"},)"
           R"({"_id":"g2","value":5000,"type":"gold","packSize":"medium","productId":"gold.medium","bestValue":true,)"
           R"("localizedPrice":"$3.99"}],)"
           R"("crystal":[{"_id":"c1","value":50,"type":"crystal","packSize":"big","productId":"crystal.big","localizedPrice":"$9.99"}],)"
           R"("free":[)" + free + "]}";
}
std::string Free(const std::string& id, const std::string& type) {
    return R"({"_id":")" + id + R"(","value":100,"type":")" + type + R"(","available":true,"remaining":0})";
}

class StoreService_ : public match::tests::RealtimeServerFixture {
protected:
    std::vector<std::string> FreeTypes() const {
        std::vector<std::string> out;
        for (const auto& item : store.FreeItems()) {
            out.push_back(item.type);
        }
        return out;
    }

    // The service takes the model, and the subscriptions take the service and write to the
    // counters, so the declarations follow that order.
    StoreModel store;
    StoreService service{network, store, [] { return std::string(PlayerId); }};
    int got = 0;
    int failed = 0;
    engine::Subscription onGot = service.OnGotStoreItems([this] { ++got; });
    engine::Subscription onFailed = service.OnFailedToGetStoreItems([this] { ++failed; });
};

TEST_F(StoreService_, AnAnswerFillsTheModelWithoutTheFirstPlaceholderAndOpensTheStoreOnGold) {
    using Types = std::vector<std::string>;
    struct Case {
        std::string free;
        Types kept;
    };
    // One "soon" entry is dropped, the first: of two, one stays. A list without any is left as it
    // is, and an empty list stays empty.
    const Case cases[] = {
        {Free("w", "watch") + "," + Free("s", "soon") + "," + Free("h", "wheel"), Types{"watch", "wheel"}},
        {Free("s", "soon") + "," + Free("s2", "soon"), Types{"soon"}},
        {Free("w", "watch"), Types{"watch"}},
        {"", Types{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        // Starting from the free tab makes the switch to gold visible in each round.
        store.SetActiveTabType(StoreTabType::Free);
        const auto sent = http->sent.size();
        service.GetStoreItems();
        // The check is fatal because the lines below read the last request and answer it by this
        // index.
        ASSERT_EQ(http->sent.size(), sent + 1);
        EXPECT_EQ(http->sent.back().request.url, "https://127.0.0.1:8443/api/config/getStoreItems");
        EXPECT_EQ(engine::json::Value::parse(http->sent.back().request.body)["userId"], PlayerId);
        http->Answer(sent, 200, "OK", Answer(c.free));
        EXPECT_EQ(FreeTypes(), c.kept);
        EXPECT_EQ(store.ProductsCount(), static_cast<int>(3 + c.kept.size()));
        EXPECT_EQ(store.ActiveTabType(), StoreTabType::Gold);
    }
    EXPECT_EQ(got, 4);
    ASSERT_EQ(store.GoldItems().size(), 2u);
    EXPECT_EQ(store.GoldItems()[0].storeId, "gold.small");
    EXPECT_EQ(store.GoldItems()[0].productId, "g1");
    EXPECT_TRUE(store.GoldItems()[1].bestValue);
    EXPECT_EQ(store.CrystalItems().at(0).packSize, "big");
}

TEST_F(StoreService_, AFailedOrEmptyAnswerKeepsTheItemsAndSkipsTheUpdatesCompletion) {
    service.GetStoreItems();
    http->Answer(0, 200, "OK", Answer(Free("w", "watch") + "," + Free("h", "wheel")));
    int completed = 0;
    service.UpdateItems([&] { ++completed; });
    // A server error and a successful status with an empty body both count as failures.
    http->Answer(1, 500, "Internal Server Error", "{}");
    service.UpdateItems([&] { ++completed; });
    http->Answer(2, 200, "OK", "");
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(FreeTypes(), (std::vector<std::string>{"watch", "wheel"}));
    service.UpdateItems([&] {
        ++completed;
        // The first request made got 1 and the two failures added nothing, so this answer makes it
        // 2 before the completion runs.
        EXPECT_EQ(got, 2) << "the completion runs after OnGotStoreItems";
    });
    http->Answer(3, 200, "OK", Answer(Free("h", "wheel")));
    // A total of 1 also shows that the completions of the two failed updates were discarded and
    // not run later.
    EXPECT_EQ(completed, 1);
}

TEST_F(StoreService_, RemovingTheWheelKeepsTheOtherFreeItemsAndTheCount) {
    service.GetStoreItems();
    http->Answer(0, 200, "OK", Answer(Free("w", "watch") + "," + Free("h", "wheel") + "," + Free("h2", "wheel")));
    store.RemoveWheelData();
    EXPECT_EQ(FreeTypes(), (std::vector<std::string>{"watch"}));
    // Both wheels are gone, which leaves three packs and the video. Removing again finds nothing
    // and changes nothing.
    EXPECT_EQ(store.ProductsCount(), 4);
    store.RemoveWheelData();
    EXPECT_EQ(store.ProductsCount(), 4);
    // With auto this is a copy, so the model changes only when the list is handed back through
    // SetFreeItems.
    auto free = store.FreeItems();
    free.push_back({});
    store.SetFreeItems(free);
    EXPECT_EQ(store.ProductsCount(), 5) << "an appended free item counts";
}

} // namespace
} // namespace cardroom::economy::test
