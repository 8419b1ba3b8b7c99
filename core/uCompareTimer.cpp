/*
 * Turns the passes of the sampling thread into evenly spaced ticks and buffers the samples they
 * produce. BeginRun sets up a running phase, Poll samples when a period is due, and EndRun saves
 * the elapsed time for the next phase. Other threads only change atomics, which the clock picks up
 * in BeginRun, Poll or IdlePoll.
 */
#include "core/uCompareTimer.h"

#include <algorithm>
#include <chrono>

int64_t TCompareTimer::WallNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TCompareTimer::TCompareTimer(ISampleTarget& target, bool threaded)
    : Target(target), Thread(threaded ? &TSamplingThread::Shared() : nullptr)
{
}

TCompareTimer::~TCompareTimer() { Stop(); }

void TCompareTimer::SetPeriodMs(int64_t ms) { Period.store(std::max<int64_t>(1, ms), std::memory_order_relaxed); }

bool TCompareTimer::Start()
{
    // Withdrawn again if the thread cannot take the clock, so Running() does not report sampling
    // that never began.
    RunWanted.store(true, std::memory_order_release);
    if (Thread && !Thread->Add(*this)) {
        RunWanted.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void TCompareTimer::Stop()
{
    RunWanted.store(false, std::memory_order_release);
    if (Thread)
        Thread->Remove(*this);
}

void TCompareTimer::RequestReset()
{
    Requested.fetch_add(1, std::memory_order_acq_rel);
    if (Thread)
        Thread->Idle(*this);
}

bool TCompareTimer::ApplyReset()
{
    const uint32_t wanted = Requested.load(std::memory_order_acquire);
    // Compared for inequality, so several requests between two passes make one reset.
    if (wanted == Applied)
        return false;
    Applied = wanted;
    AccumulatedNs = 0;
    return true;
}

void TCompareTimer::IdlePoll() { ApplyReset(); }

void TCompareTimer::BeginRun(int64_t nowNs)
{
    ApplyReset();
    PeriodNs = Period.load(std::memory_order_relaxed) * 1'000'000;
    // NextNs is the tick last accounted for, so the first sample comes one period after the start.
    NextNs = nowNs;
    // Set back by the time carried over: after 3 s of earlier running, elapsed time continues at 3
    // s.
    StartNs = nowNs - AccumulatedNs;
    WallZeroMs = WallNowMs() - AccumulatedNs / 1'000'000;
}

int64_t TCompareTimer::Poll(int64_t nowNs)
{
    if (ApplyReset()) {
        StartNs = NextNs = nowNs;
        WallZeroMs = WallNowMs();
    }
    // With a 200 ms period and NextNs 650 ms behind, three passes sample, leaving NextNs 50 ms
    // behind; the last returns 150 ms.
    if (nowNs - NextNs >= PeriodNs) {
        // One period at a time: a late tick is followed by its catch-up ticks at once.
        NextNs += PeriodNs;
        Target.Sample((nowNs - StartNs) / 1'000'000, Applied);
        return nowNs - NextNs >= PeriodNs ? 0 : NextNs + PeriodNs - nowNs;
    }
    return NextNs + PeriodNs - nowNs;
}

void TCompareTimer::EndRun(int64_t nowNs)
{
    AccumulatedNs = nowNs - StartNs;
}

TSampleHandOver::TSampleHandOver(int curves) : CurveCount(std::max(1, curves)) {}

void TSampleHandOver::Reserve(std::size_t records)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    if (records <= Cap)
        return;
    for (TBuffer& b : Buffers) {
        b.Ms.resize(records);
        b.Wall.resize(records);
        b.Generation.resize(records);
        b.Values.resize(records * static_cast<std::size_t>(CurveCount));
    }
    Cap = records;
}

bool TSampleHandOver::Write(int64_t ms, uint32_t generation, const double* values, int64_t wallMs)
{
    // Held through the copy, so Drain cannot swap away a half-written record.
    std::lock_guard<std::mutex> guard(Exclusion);
    const int w = WriteIndex;
    std::size_t& n = Count[w];
    if (n >= Cap) {
        LostCount.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    TBuffer& b = Buffers[w];
    b.Ms[n] = ms;
    b.Wall[n] = wallMs;
    b.Generation[n] = generation;
    std::copy(values, values + CurveCount, &b.Values[n * CurveCount]);
    ++n;
    return true;
}
