#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <thread>
#include <atomic>
#include <utility>

#include "core/uBuffer.h"

TEST(Buffer, FullArrayKeepsSizeMinusOne)
{
    TCharBuffer b(1000);
    for (int i = 0; i < 1500; ++i)
        b.Write(static_cast<char>('a' + i % 26));
    ASSERT_TRUE(b.BeginRead());
    int n = 0;
    char c;
    while (b.Read(c)) {
        EXPECT_EQ(c, static_cast<char>('a' + n % 26));
        ++n;
    }
    EXPECT_EQ(n, 999);
    EXPECT_FALSE(b.BeginRead());
}

TEST(Buffer, EmptyBeginReadLeavesSidesAlone)
{
    TStringBuffer b(10);
    EXPECT_FALSE(b.BeginRead());
    b.Write("one");
    ASSERT_TRUE(b.BeginRead());
    std::string t;
    ASSERT_TRUE(b.Read(t));
    EXPECT_EQ(t, "one");
    EXPECT_FALSE(b.Read(t));
}

TEST(Buffer, WritesDuringDrainComeNextCycleInOrder)
{
    TStringBoolBuffer b(10);
    b.Write("a", true);
    b.Write("b", false);
    ASSERT_TRUE(b.BeginRead());
    std::string t;
    bool f;
    ASSERT_TRUE(b.Read(t, f));
    EXPECT_EQ(t, "a");
    EXPECT_TRUE(f);
    b.Write("c", true); // lands in the other array
    ASSERT_TRUE(b.Read(t, f));
    EXPECT_EQ(t, "b");
    EXPECT_FALSE(f);
    EXPECT_FALSE(b.Read(t, f));
    b.Write("d", false);
    ASSERT_TRUE(b.BeginRead());
    ASSERT_TRUE(b.Read(t, f));
    EXPECT_EQ(t, "c");
    ASSERT_TRUE(b.Read(t, f));
    EXPECT_EQ(t, "d");
    EXPECT_FALSE(b.Read(t, f));
}

TEST(Buffer, ConcurrentWritersAndReaderLoseNothingBelowCapacity)
{
    // Two writers, one reader draining continuously: with room to spare, every item arrives
    // exactly once and each writer's items stay in order.
    TStringBuffer b(100000);
    constexpr int PerWriter = 20000;
    auto writer = [&b](char tag) {
        for (int i = 0; i < PerWriter; ++i)
            b.Write(std::string(1, tag) + std::to_string(i));
    };
    std::atomic<int> finished{0};
    std::thread w1([&] { writer('a'); ++finished; });
    std::thread w2([&] { writer('b'); ++finished; });
    int nextA = 0, nextB = 0;
    auto drain = [&] {
        if (!b.BeginRead())
            return;
        std::string t;
        while (b.Read(t)) {
            int n = std::stoi(t.substr(1));
            int& next = t[0] == 'a' ? nextA : nextB;
            EXPECT_EQ(n, next);
            next = n + 1;
        }
    };
    while (finished.load() < 2)
        drain();
    w1.join();
    w2.join();
    // The last writes may sit in either array: two cycles take both.
    drain();
    drain();
    EXPECT_EQ(nextA, PerWriter);
    EXPECT_EQ(nextB, PerWriter);
}

TEST(Buffer, RunWritesMatchSingleWrites)
{
    // Runs that fit, that fill the array exactly, that overflow it, and that arrive in pieces
    // after it is full: the reader sees what single writes would have left.
    struct {
        std::vector<int> runs;
    } cases[] = {{{5}}, {{9}}, {{10}}, {{25}}, {{4, 4, 4}}, {{9, 3}}, {{0, 12, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.runs));
        TCharBuffer single(10), runs(10);
        char next = 'a';
        for (int n : c.runs) {
            std::string run;
            for (int i = 0; i < n; ++i)
                run += next++;
            for (char ch : run)
                single.Write(ch);
            runs.Write(run.data(), run.size());
        }
        auto drain = [](TCharBuffer& b) {
            std::string s;
            char ch;
            if (b.BeginRead())
                while (b.Read(ch))
                    s += ch;
            return s;
        };
        EXPECT_EQ(drain(runs), drain(single));

        // The same runs as texts with flags.
        TStringBoolBuffer singleTexts(10), runTexts(10);
        int item = 0;
        auto text = [](int i) { return "t" + std::to_string(i); };
        for (int n : c.runs) {
            for (int i = item; i < item + n; ++i)
                singleTexts.Write(text(i), i % 3 == 0);
            runTexts.Write(static_cast<std::size_t>(n), [&](std::size_t k) {
                const int i = item + static_cast<int>(k);
                return std::pair(text(i), i % 3 == 0);
            });
            item += n;
        }
        auto drainTexts = [](TStringBoolBuffer& b) {
            std::vector<std::pair<std::string, bool>> out;
            std::string t;
            bool f = false;
            if (b.BeginRead())
                while (b.Read(t, f))
                    out.emplace_back(t, f);
            return out;
        };
        EXPECT_EQ(drainTexts(runTexts), drainTexts(singleTexts));
        // The next cycle starts empty on both.
        single.Write('z');
        runs.Write("z", 1);
        EXPECT_EQ(drain(runs), "z");
        EXPECT_EQ(drain(single), "z");
    }
}

TEST(Buffer, DiscardEmptiesBothSides)
{
    TCharBuffer b(10);
    b.Write("abc", 3);
    ASSERT_TRUE(b.BeginRead()); // "abc" now being read, writers on the other side
    b.Write("de", 2);
    b.Discard();
    EXPECT_FALSE(b.BeginRead());
    b.Write("f", 1);
    ASSERT_TRUE(b.BeginRead());
    char c;
    ASSERT_TRUE(b.Read(c));
    EXPECT_EQ(c, 'f');
    EXPECT_FALSE(b.Read(c));
}
