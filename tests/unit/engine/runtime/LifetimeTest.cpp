/*
 * Checks that a callback guarded by an owner runs only while that owner's lifetime lasts. Each
 * case takes a watch and a guarded callback, ends the owner in its own way, then calls the
 * callback and compares both with the expected state.
 */
#include "engine/runtime/Lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace cardroom::engine;

namespace {

// How an owner's lifetime may end before the callback it handed out is called.
struct EndCase {
    const char* name;
    std::function<void(std::unique_ptr<Lifetime>&)> end;
    bool alive;
};

TEST(Lifetime, AWatchAndAGuardedCallbackFollowTheOwner) {
    const std::vector<EndCase> cases = {
        {"still alive", [](std::unique_ptr<Lifetime>&) {}, true},
        {"ended by a dispose", [](std::unique_ptr<Lifetime>& owner) { owner->End(); }, false},
        {"owner destroyed", [](std::unique_ptr<Lifetime>& owner) { owner.reset(); }, false},
    };
    for (const auto& c : cases) {
        auto owner = std::make_unique<Lifetime>();
        // Watch and guard are both taken before the owner ends, since they must outlast it.
        LifetimeWatch watch = owner->Watch();
        std::vector<std::string> calls;
        std::function<void(const std::string&, int)> guarded =
            owner->Guard([&calls](const std::string& text, int number) {
                calls.push_back(text + std::to_string(number));
            });
        c.end(owner);
        // After an end or a destruction this call must do nothing and leave the list empty.
        guarded("call", 7);
        EXPECT_EQ(watch.Alive(), c.alive) << c.name;
        EXPECT_EQ(calls, c.alive ? std::vector<std::string>{"call7"} : std::vector<std::string>{}) << c.name;
    }
    EXPECT_FALSE(LifetimeWatch().Alive()) << "a watch of nothing is never alive";
}

} // namespace
