/*
 * Checks how values travel from a property or a subject, through operators such as Skip, Where and
 * Select, to subscribers, and when that delivery stops. Most cases append what arrives to a local
 * vector and compare it with the expected sequence. A property replays its current value on
 * subscription, while a subject passes on later sends only, so expected counts differ by one
 * between them. The main-thread cases add a dispatcher: producers queue values and the test thread
 * receives them when it calls Drain.
 */
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subscription.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/runtime/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace cardroom::engine;

TEST(ReactiveProperty, HandsItsValueToANewSubscriberThenEveryChange) {
    ReactiveProperty<int> gold(5);
    // Declared before the subscription and so destroyed after it, because the lambda writes
    // through a reference to this vector.
    std::vector<int> seen;
    auto subscription = gold.Subscribe([&](int v) { seen.push_back(v); });
    gold = 7;
    gold.SetValue(9);
    EXPECT_EQ(seen, (std::vector<int>{5, 7, 9}));
}

TEST(ReactiveProperty, EqualValueNotifiesNobodyUnlessForced) {
    ReactiveProperty<std::string> state("idle");
    std::vector<std::string> seen;
    // Skip(1) swallows the replay of "idle" that subscribing causes. What remains is the forced
    // "idle" and the first "playing"; the two plain assignments of an equal value add nothing.
    auto subscription =
        state.AsObservable().Skip(1).Subscribe([&](const std::string& v) { seen.push_back(v); });
    state = "idle";
    state.SetValueAndForceNotify("idle");
    state = "playing";
    state = "playing";
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "playing"}));
}

TEST(Subject, SubscribersSeeOnlyWhatIsSentAfterThey) {
    Subject<int> events;
    events.OnNext(1);
    std::vector<int> seen;
    auto subscription = events.AsObservable()
                            .Where([](int v) { return v % 2 == 0; })
                            .Select([](int v) { return v * 10; })
                            .Subscribe([&](int v) { seen.push_back(v); });
    // Of 2 to 5, Where lets 2 and 4 through and Select turns them into 20 and 40.
    for (int i = 2; i <= 5; ++i) {
        events.OnNext(i);
    }
    EXPECT_EQ(seen, (std::vector<int>{20, 40}));
}

TEST(Subscription, EndingAHandleOrItsGroupStopsDelivery) {
    ReactiveProperty<int> a(0);
    Subject<int> b;
    std::vector<std::string> seen;
    DisposableGroup group;
    group += a.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
    group += b.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    Subscription moved = b.Subscribe([&](int v) { seen.push_back("m" + std::to_string(v)); });
    // Moving hands the live subscription to target without ending it, which is why "m1" still
    // arrives below. The moved-from handle must report itself inactive.
    Subscription target = std::move(moved);
    EXPECT_FALSE(moved.IsActive());
    a = 1;
    b.OnNext(1);
    group.Dispose();
    target.Dispose();
    // A second Dispose on an ended handle must do nothing.
    target.Dispose();
    a = 2;
    b.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a0", "a1", "b1", "m1"}));
    EXPECT_EQ(a.ObserverCount(), 0u);
    EXPECT_EQ(b.ObserverCount(), 0u);
}

TEST(Subscription, ObserverMayEndItsOwnSubscriptionDuringANotification) {
    Subject<int> events;
    std::vector<int> seen;
    // The lambda has to name its own handle before Subscribe has returned it, hence the optional
    // that is filled afterwards. This works with a subject, which replays nothing; a property
    // would call the lambda while the optional is still empty.
    std::optional<Subscription> self;
    self = events.Subscribe([&](int v) {
        seen.push_back(v);
        self->Dispose();
    });
    auto other = events.Subscribe([&](int v) { seen.push_back(v * 100); });
    // The first observer leaves in the middle of this notification, yet the second must still get
    // the value, giving 1 and 100. The next send reaches only the second and gives 200.
    events.OnNext(1);
    events.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 100, 200}));
}

TEST(ObserveOnMainThread, DeliveryIsQueuedNeverInsideTheAssignment) {
    MainThreadDispatcher dispatcher;
    ReactiveProperty<int> value(1);
    std::vector<int> seen;
    auto subscription =
        value.AsObservable().ObserveOnMainThread(dispatcher).Subscribe([&](int v) { seen.push_back(v); });
    // Both the replayed 1 and this 2 wait in the dispatcher, although subscriber and setter share
    // one thread.
    value = 2;
    EXPECT_TRUE(seen.empty());
    dispatcher.Drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ObserveOnMainThread, ValuesSetOnAnotherThreadArriveInOrder) {
    MainThreadDispatcher dispatcher;
    ReactiveProperty<int> counter(0);
    Subject<int> stream;
    // Both vectors are written only inside Drain, on the test thread, so they need no lock.
    std::vector<int> fromProperty;
    std::vector<int> fromStream;
    auto a = counter.AsObservable().ObserveOnMainThread(dispatcher).Subscribe([&](int v) {
        fromProperty.push_back(v);
    });
    auto b = stream.AsObservable().ObserveOnMainThread(dispatcher).Subscribe([&](int v) {
        fromStream.push_back(v);
    });
    constexpr int kValues = 5000;
    std::atomic<bool> done{false};
    std::thread transport([&] {
        for (int i = 1; i <= kValues; ++i) {
            counter = i;
            stream.OnNext(i);
        }
        done = true;
    });
    while (!done.load()) {
        dispatcher.Drain(); // the main loop drains while the transport thread sets
    }
    transport.join();
    // Values may have been queued between the loop's last Drain and the moment it saw the flag;
    // this call collects them.
    dispatcher.Drain();
    // The property also delivers its initial 0, so 0 to 5000 makes 5001 values against 5000 from
    // the subject. The sizes are asserted first because the loops below index up to them.
    ASSERT_EQ(fromProperty.size(), static_cast<std::size_t>(kValues + 1));
    ASSERT_EQ(fromStream.size(), static_cast<std::size_t>(kValues));
    for (int i = 0; i <= kValues; ++i) {
        ASSERT_EQ(fromProperty[i], i);
    }
    for (int i = 0; i < kValues; ++i) {
        ASSERT_EQ(fromStream[i], i + 1);
    }
}

TEST(ObserveOnMainThread, NothingIsDeliveredAfterTheSubscriptionEnded) {
    MainThreadDispatcher dispatcher;
    Subject<int> stream;
    std::vector<int> seen;
    auto subscription =
        stream.AsObservable().ObserveOnMainThread(dispatcher).Subscribe([&](int v) { seen.push_back(v); });
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) {
            stream.OnNext(i);
        }
    });
    // Joining first puts the 100 sends before the Dispose, with none of them drained yet.
    producer.join();
    subscription.Dispose(); // values still queued must not arrive
    dispatcher.Drain();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(stream.ObserverCount(), 0u);
}

TEST(ObserveOnMainThread, SubscribingWhileAnotherThreadSetsMissesNoValue) {
    MainThreadDispatcher dispatcher;
    ReactiveProperty<int> counter(0);
    constexpr int kValues = 2000;
    std::thread transport([&] {
        for (int i = 1; i <= kValues; ++i) {
            counter = i;
        }
    });
    std::vector<int> seen;
    auto subscription =
        counter.AsObservable().ObserveOnMainThread(dispatcher).Subscribe([&](int v) { seen.push_back(v); });
    transport.join();
    dispatcher.Drain();
    ASSERT_FALSE(seen.empty());
    // Where the sequence starts depends on the race: subscribing when the counter is at 700 gives
    // 700, 701 and so on to 2000. Hence only the last value and the steps of one are checked.
    EXPECT_EQ(seen.back(), kValues);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], seen[i - 1] + 1) << "a gap after the current value at " << i;
    }
}

TEST(ReactiveProperty, ValueWithoutEqualityNotifiesOnEveryAssignment) {
    // Has no operator==, so the property cannot tell that two values are equal and has to notify
    // each time.
    struct Body {
        int event = 0;
    };
    ReactiveProperty<Body> stream;
    int notified = 0;
    auto subscription = stream.Subscribe([&](const Body&) { ++notified; });
    stream = Body{7};
    stream = Body{7};
    // One call for the replay of the default Body on subscription, plus one for each of the two
    // assignments.
    EXPECT_EQ(notified, 3);
}
