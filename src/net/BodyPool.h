#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace cardroom::net {

// Bodies handed out as std::shared_ptr<const T> whose objects, control blocks included, are used again once
// nobody holds them any longer, so that the reading thread's steady traffic allocates nothing: a body keeps
// the capacity of its strings and vectors from one use to the next.
//
// One pool per reading thread (Take is called on that thread only); the handed-out bodies may be held and
// released on any thread. A body still held by anyone (a stream, a queued delivery, a subscriber) is never
// taken again. When all Capacity bodies are held, Take makes a fresh one, as make_shared would. The pool may
// end before its bodies: the last holder of each then frees it.
template <class T, std::size_t Capacity = 8> class BodyPool {
public:
    struct Slot;

    BodyPool() = default;
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;
    ~BodyPool() {
        for (Slot* slot : _slots) {
            if (slot != nullptr && slot->state.exchange(Orphaned, std::memory_order_acq_rel) == Free) {
                delete slot;
            }
        }
    }

    // A slot whose body nobody holds, as its last holder left it (its reader sets every field), or none when
    // every slot is held. Give it back with Hand (the body is then held) or Return (unused).
    Slot* Borrow() {
        for (Slot*& slot : _slots) {
            if (slot == nullptr) {
                slot = new Slot;
            }
            // Acquire: what the last holder did with the body happens before it is filled again.
            if (slot->state.load(std::memory_order_acquire) == Free) {
                slot->state.store(Borrowed, std::memory_order_relaxed);
                return slot;
            }
        }
        return nullptr;
    }

    // The borrowed body, now shared: the slot comes free when the last copy is gone.
    std::shared_ptr<const T> Hand(Slot* slot) {
        slot->state.store(Held, std::memory_order_relaxed);
        return std::shared_ptr<const T>(&slot->body, KeepBody{}, BlockAllocator<T>{slot});
    }

    void Return(Slot* slot) { slot->state.store(Free, std::memory_order_relaxed); }

    // How many slots are held or borrowed now (tests).
    std::size_t InUse() const {
        std::size_t count = 0;
        for (const Slot* slot : _slots) {
            count += slot != nullptr && slot->state.load(std::memory_order_acquire) != Free ? 1 : 0;
        }
        return count;
    }

    enum State : int { Free, Borrowed, Held, Orphaned };

    // Room for the shared_ptr's control block (a pointer, the counts, the deleter and allocator, which are
    // both a single pointer or empty); BlockAllocator checks it at compile time.
    static constexpr std::size_t BlockBytes = 64;

    struct Slot {
        T body{};
        std::atomic<int> state{Free};
        alignas(std::max_align_t) unsigned char block[BlockBytes];
    };

private:
    // The body outlives each handing-out: nothing to destroy.
    struct KeepBody {
        void operator()(const T*) const noexcept {}
    };

    // Places the control block in its slot; its deallocation, the last step of the last holder's release,
    // frees the slot (or frees the slot's memory when the pool has ended).
    template <class U> struct BlockAllocator {
        using value_type = U;
        Slot* slot;

        template <class V> struct rebind { using other = BlockAllocator<V>; };

        explicit BlockAllocator(Slot* s) noexcept : slot(s) {}
        template <class V> BlockAllocator(const BlockAllocator<V>& other) noexcept : slot(other.slot) {}

        U* allocate(std::size_t n) {
            static_assert(sizeof(U) <= BlockBytes && alignof(U) <= alignof(std::max_align_t),
                          "the control block does not fit its slot: raise BlockBytes");
            if (n != 1) {
                throw std::bad_alloc();
            }
            return reinterpret_cast<U*>(slot->block);
        }
        void deallocate(U*, std::size_t) noexcept {
            // Release: the holder's reading of the body happens before the pool fills it again.
            if (slot->state.exchange(Free, std::memory_order_acq_rel) == Orphaned) {
                delete slot;
            }
        }
        template <class V> bool operator==(const BlockAllocator<V>& other) const noexcept {
            return slot == other.slot;
        }
    };

    std::array<Slot*, Capacity> _slots{};
};

} // namespace cardroom::net
