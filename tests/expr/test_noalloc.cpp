#include <gtest/gtest.h>

#include "support/fakes.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "core/uCommandQueue.h"
#include "core/uElementBase.h"
#include "core/uFraming.h"
#include "core/uTerminal.h"

// Every allocation of this test program is counted, so a test can show that a stretch of
// code allocates nothing. All forms go to malloc and free, so they stay paired under the
// sanitizers.
namespace {
std::atomic<long> Allocations{0};

// Not inlined, so the compiler does not pair the malloc and free below with new and delete.
[[gnu::noinline]] void* CountedAlloc(std::size_t size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void Release(void* p) { std::free(p); }
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

TEST(NoAllocation, EvaluatingAProgram)
{
    TTerminal term;
    TCompiled c;
    Compile("(#1+#2)*#3-#4/2+max(#5;#6)^2+abs(#7-1)+if(#8>0;sqrt(#9);nroot(3;#10))/0", c);
    ASSERT_TRUE(c.Parsed);
    const long before = Allocations.load();
    for (int i = 0; i < 100; ++i)
        term.Interpreter.Run(c.Program);
    EXPECT_EQ(Allocations.load() - before, 0);
}

TEST(NoAllocation, NumericFrameFromBytesToMailbox)
{
    TTerminal term;
    OwningDirectory directory;
    term.SetDirectory(&directory);
    for (int ch = 0; ch < ChannelCount; ++ch) {
        auto e = std::make_unique<TElementBase>(ioNumericInput);
        char source[16];
        std::snprintf(source, sizeof source, "#%d*2+1", ch);
        e->Source = source;
        directory.Elements.push_back(std::move(e));
    }
    CompileAll(term);
    const std::string stream = "xx#5F12,5;/#6F1;#7F-2e1;#999F3.25;";
    TFrameParser framing;
    int frames = 0;

    const long before = Allocations.load();
    for (char byte : stream)
        if (framing.Feed(byte) == TFrameParser::frFrame) {
            term.ProcessCommand(framing.Frame(), nullptr, framing.Trigger());
            ++frames;
        }
    EXPECT_EQ(Allocations.load() - before, 0);

    EXPECT_EQ(frames, 4);
    EXPECT_EQ(directory.Elements[5]->Value(), 26.0);
    EXPECT_FALSE(directory.Elements[6]->Dirty); // stored without trigger
    EXPECT_EQ(directory.Elements[7]->Value(), -39.0);
    EXPECT_EQ(directory.Elements[999]->Value(), 7.5);
    term.SetDirectory(nullptr);
}

TEST(NoAllocation, CounterSeesAllocations)
{
    // The counter is the only witness of the tests above, so it must see an allocation.
    const long before = Allocations.load();
    auto p = std::make_unique<std::vector<int>>(100);
    EXPECT_GE(Allocations.load() - before, 2);
}

} // namespace
