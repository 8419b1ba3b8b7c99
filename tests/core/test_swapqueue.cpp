#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "core/uSwapQueue.h"

namespace {
struct TItem {
    int Producer;
    long Seq;
};
} // namespace

TEST(SwapQueue, DrainsInArrivalOrderAndPushesDuringDrainWaitForNextTurn)
{
    TSwapQueue<int> q(100);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(q.Push(i));
    std::vector<int> seen;
    const std::size_t n = q.Drain([&](int v) {
        seen.push_back(v);
        if (v == 0)
            q.Push(99); // a receive thread appending while the tick works
    });
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    seen.clear();
    EXPECT_EQ(q.Drain([&](int v) { seen.push_back(v); }), 1u);
    EXPECT_EQ(seen, std::vector<int>{99});
    EXPECT_EQ(q.Drain([&](int) { ADD_FAILURE(); }), 0u);
}

TEST(SwapQueue, BeyondTheBoundItemsAreCountedAsLostNotStored)
{
    TSwapQueue<int> q(3);
    EXPECT_EQ(q.Bound(), 3u);
    EXPECT_TRUE(q.Push(1));
    EXPECT_TRUE(q.Push(2));
    EXPECT_TRUE(q.Push(3));
    EXPECT_FALSE(q.Push(4));
    EXPECT_FALSE(q.Push(5));
    EXPECT_EQ(q.Size(), 3u);
    EXPECT_EQ(q.Lost(), 2);
    std::vector<int> seen;
    q.Drain([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // Draining makes room again; the lost count stays as a record of the overflow.
    EXPECT_TRUE(q.Push(6));
    EXPECT_EQ(q.Lost(), 2);
}

TEST(SwapQueue, ClearDropsWaitingItemsOnly)
{
    TSwapQueue<int> q(10);
    q.Push(1);
    q.Push(2);
    q.Clear();
    EXPECT_EQ(q.Size(), 0u);
    EXPECT_EQ(q.Lost(), 0);
    q.Push(3);
    std::vector<int> seen;
    q.Drain([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{3});
}

// In steady state the two arrays only trade places: the storage seen by the consumer
// alternates between two blocks and never grows anew.
TEST(SwapQueue, SteadyFlowReusesTheTwoArrays)
{
    TSwapQueue<int> q(1000);
    q.Reserve(64);
    std::set<const int*> blocks;
    for (int tick = 0; tick < 20; ++tick) {
        for (int i = 0; i < 64; ++i)
            q.Push(i);
        const int* first = nullptr;
        q.Drain([&](const int& v) {
            if (!first)
                first = &v;
        });
        blocks.insert(first);
    }
    EXPECT_EQ(blocks.size(), 2u);
}

// Several receive threads append while the consumer drains: nothing is lost, nothing doubled,
// and each producer's items stay in its own order.
TEST(SwapQueue, ConcurrentProducersLoseNothing)
{
    constexpr int Producers = 4;
    constexpr long PerProducer = 50'000;
    TSwapQueue<TItem> q(Producers * PerProducer);
    std::atomic<int> running{Producers};
    std::vector<std::thread> threads;
    for (int p = 0; p < Producers; ++p)
        threads.emplace_back([&, p] {
            for (long s = 0; s < PerProducer; ++s)
                q.Push({p, s});
            running.fetch_sub(1);
        });
    std::vector<long> next(Producers, 0);
    long total = 0;
    bool ordered = true;
    auto take = [&](const TItem& it) {
        ordered = ordered && it.Seq == next[it.Producer];
        next[it.Producer] = it.Seq + 1;
        ++total;
    };
    while (running.load() > 0)
        q.Drain(take);
    for (auto& t : threads)
        t.join();
    q.Drain(take);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(total, Producers * PerProducer);
    EXPECT_EQ(q.Lost(), 0);
}
