#pragma once
// A lossless hand-over queue from receive threads to the user-interface thread.
//
// Receive threads append items under a short mutex; the refresh tick swaps the whole pending
// array out in one step and works through it outside the lock, so a producer never waits for
// the consumer's work. The two arrays trade places on every swap and keep their capacity: once
// the flow has reached its steady size, no item costs an allocation. Beyond `Bound` waiting
// items (a stalled window at a high rate) further items are counted as lost instead of
// growing memory without end.

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class TSwapQueue {
public:
    explicit TSwapQueue(std::size_t bound) : BoundCount(bound) {}
    TSwapQueue(const TSwapQueue&) = delete;
    TSwapQueue& operator=(const TSwapQueue&) = delete;

    // Any thread. False when the queue is full; the item is then counted as lost.
    bool Push(const T& item)
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (Pending.size() >= BoundCount) {
            ++LostCount;
            return false;
        }
        Pending.push_back(item);
        return true;
    }

    // Consumer thread only: hands every item waiting at the moment of the call, in arrival
    // order, to `each` (called outside the lock) and returns how many there were. Items
    // pushed meanwhile wait for the next call.
    template <class F>
    std::size_t Drain(F&& each)
    {
        {
            std::lock_guard<std::mutex> guard(Lock);
            Draining.swap(Pending);
        }
        for (const T& item : Draining)
            each(item);
        const std::size_t n = Draining.size();
        Draining.clear(); // keeps the capacity for the next swap
        return n;
    }

    // Drops what waits (items of an earlier run that no longer belong anywhere).
    void Clear()
    {
        std::lock_guard<std::mutex> guard(Lock);
        Pending.clear();
    }

    // Room for `n` items on both sides, so even the first ticks of a fast flow allocate nothing.
    void Reserve(std::size_t n)
    {
        Draining.reserve(n);
        std::lock_guard<std::mutex> guard(Lock);
        Pending.reserve(n);
    }

    std::size_t Size() const
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Pending.size();
    }
    long long Lost() const
    {
        std::lock_guard<std::mutex> guard(Lock);
        return LostCount;
    }
    std::size_t Bound() const { return BoundCount; }

private:
    const std::size_t BoundCount;
    mutable std::mutex Lock;
    std::vector<T> Pending;  // under Lock
    std::vector<T> Draining; // consumer thread only
    long long LostCount = 0; // under Lock
};
