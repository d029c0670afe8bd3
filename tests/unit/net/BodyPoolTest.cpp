/*
 * Checks a pool of reusable message bodies with a fixed number of slots. A slot is borrowed,
 * filled and then either given back directly or handed out as a shared pointer, whose last holder
 * returns it to the pool by letting go. The tests also cover a pool that is used up, a release on
 * another thread and bodies that live longer than their pool.
 */
#include "net/BodyPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cardroom::net {
namespace {

struct Body {
    std::string text;
    std::vector<int> items;
};

TEST(BodyPool, ABodyComesBackOnlyWhenItsLastHolderLetsGoAndKeepsItsCapacity) {
    BodyPool<Body, 2> pool;
    auto* slot = pool.Borrow();
    ASSERT_NE(slot, nullptr);
    // A hundred numbers force a buffer on the heap. Its address serves as a mark to recognise the
    // same object later.
    slot->body.items.assign(100, 7);
    const int* storage = slot->body.items.data();
    std::shared_ptr<const Body> first = pool.Hand(slot);
    auto copy = first;
    first.reset();
    EXPECT_EQ(pool.InUse(), 1u) << "a copy still holds it";

    auto* other = pool.Borrow();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(&other->body, copy.get());
    auto second = pool.Hand(other);
    EXPECT_EQ(pool.Borrow(), nullptr) << "both are held: the caller makes a fresh body";

    copy.reset();
    auto* again = pool.Borrow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->body.items.data(), storage) << "the same object, as its last holder left it";
    // A borrowed slot that is not handed out has to be given back by hand. After that only the
    // second body is in use, hence the count of 1.
    pool.Return(again);
    EXPECT_EQ(pool.InUse(), 1u);
}

TEST(BodyPool, BodiesOutliveThePoolAndAreReleasedOnAnotherThread) {
    std::vector<std::shared_ptr<const Body>> held;
    {
        BodyPool<Body, 4> pool;
        for (int i = 0; i < 3; ++i) {
            auto* slot = pool.Borrow();
            ASSERT_NE(slot, nullptr);
            slot->body.text = "body " + std::to_string(i) + " with a text longer than the small buffer";
            held.push_back(pool.Hand(slot));
        }
        // One released on another thread comes back to the pool for its next reading.
        std::thread([body = std::move(held.back())]() mutable { body.reset(); }).join();
        // The thread has moved the last pointer out, so an empty one is left at the end. Removing
        // it leaves bodies 0 and 1.
        held.pop_back();
        auto* slot = pool.Borrow();
        ASSERT_NE(slot, nullptr);
        // The pool has four slots and only three were ever filled. Finding the text of body 2
        // shows that the released slot is taken before the unused one.
        EXPECT_EQ(slot->body.text, "body 2 with a text longer than the small buffer");
        pool.Return(slot);
    }
    // The pool is gone; its held bodies are still whole, and their last holders free them.
    EXPECT_EQ(held[0]->text, "body 0 with a text longer than the small buffer");
    EXPECT_EQ(held[1]->text, "body 1 with a text longer than the small buffer");
    held.clear();
}

} // namespace
} // namespace cardroom::net
