#include "core/uCompareTimer.h"

#include <algorithm>
#include <chrono>

int64_t TCompareTimer::NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TCompareTimer::TCompareTimer(ISampleTarget& target, bool threaded) : Target(target)
{
    if (threaded)
        Thread = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

TCompareTimer::~TCompareTimer()
{
    if (Thread.joinable()) {
        Thread.request_stop();
        StateChanged.notify_all();
        Thread.join();
    }
}

void TCompareTimer::SetPeriodMs(int64_t ms) { Period.store(std::max<int64_t>(1, ms), std::memory_order_relaxed); }

void TCompareTimer::Start()
{
    {
        std::lock_guard<std::mutex> guard(StateLock);
        RunWanted.store(true, std::memory_order_release);
    }
    StateChanged.notify_all();
}

void TCompareTimer::Stop()
{
    std::unique_lock<std::mutex> lock(StateLock);
    RunWanted.store(false, std::memory_order_release);
    StateChanged.notify_all();
    if (Thread.joinable())
        StateChanged.wait(lock, [this] { return !InRun; });
}

void TCompareTimer::RequestReset()
{
    {
        std::lock_guard<std::mutex> guard(StateLock);
        Requested.fetch_add(1, std::memory_order_acq_rel);
    }
    StateChanged.notify_all();
}

bool TCompareTimer::ApplyReset()
{
    const uint32_t wanted = Requested.load(std::memory_order_acquire);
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
    NextNs = nowNs;
    StartNs = nowNs - AccumulatedNs;
}

int64_t TCompareTimer::Poll(int64_t nowNs)
{
    if (ApplyReset())
        StartNs = NextNs = nowNs;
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

void TCompareTimer::Loop(std::stop_token stop)
{
    std::unique_lock<std::mutex> lock(StateLock);
    while (!stop.stop_requested()) {
        if (!RunWanted.load(std::memory_order_acquire)) {
            // Idle costs nothing: a start, a reset request or the end wakes the thread.
            IdlePoll();
            const uint32_t seen = Applied;
            StateChanged.wait(lock, stop, [this, seen] {
                return RunWanted.load(std::memory_order_acquire) || Requested.load(std::memory_order_acquire) != seen;
            });
            continue;
        }
        InRun = true;
        lock.unlock();
        BeginRun(NowNs());
        while (RunWanted.load(std::memory_order_acquire) && !stop.stop_requested()) {
            const int64_t sleep = Poll(NowNs());
            if (sleep > 0)
                std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(sleep, MaxSleepNs)));
        }
        EndRun(NowNs());
        lock.lock();
        InRun = false;
        StateChanged.notify_all();
    }
}

TSampleHandOver::TSampleHandOver(int curves) : CurveCount(std::max(1, curves)) {}

void TSampleHandOver::Reserve(std::size_t records)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    if (records <= Cap)
        return;
    for (TBuffer& b : Buffers) {
        b.Ms.resize(records);
        b.Generation.resize(records);
        b.Values.resize(records * static_cast<std::size_t>(CurveCount));
    }
    Cap = records;
}

bool TSampleHandOver::Write(int64_t ms, uint32_t generation, const double* values)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    const int w = WriteIndex;
    std::size_t& n = Count[w];
    if (n >= Cap) {
        LostCount.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    TBuffer& b = Buffers[w];
    b.Ms[n] = ms;
    b.Generation[n] = generation;
    std::copy(values, values + CurveCount, &b.Values[n * CurveCount]);
    ++n;
    return true;
}
