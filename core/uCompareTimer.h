#pragma once
// The sampling clock of a chart and the hand-over of its samples to the refresh tick.
//
// TCompareTimer calls its target at a fixed period while running, on the sampling thread all
// charts share (uSamplingThread). A late tick is caught up one
// period at a time (the stamp is the time of the call), and the elapsed time carries over from
// one running phase to the next, so a reconnect continues the time axis where it stopped. A
// reset is only requested by other threads; it is applied under the sampling thread's lock, by
// that thread while running, so the clock fields are never written at the same time.
//
// TSampleHandOver is a double buffer of fixed capacity allocated before sampling starts:
// choosing the buffer and writing into it happen under the same exclusion as the swap, a write
// into a full buffer is counted as lost, and nothing is allocated while sampling.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/uSamplingThread.h"

// What the sampling thread calls on every tick: elapsed milliseconds since the last reset and
// the reset generation the clock runs in (records of an older generation belong to the time
// before the reset).
class ISampleTarget {
public:
    virtual ~ISampleTarget() = default;
    virtual void Sample(int64_t elapsedMs, uint32_t generation) = 0;
};

class TCompareTimer : public ISampledClock {
public:
    static constexpr int64_t MaxSleepNs = TSamplingThread::MaxSleepNs;

    // threaded: served by the shared sampling thread; false: no thread, the caller drives
    // BeginRun, Poll and EndRun with its own clock (tests).
    explicit TCompareTimer(ISampleTarget& target, bool threaded = true);
    ~TCompareTimer() override;
    TCompareTimer(const TCompareTimer&) = delete;
    TCompareTimer& operator=(const TCompareTimer&) = delete;

    // Taken at the start of the next running phase.
    void SetPeriodMs(int64_t ms);
    int64_t PeriodMs() const { return Period.load(std::memory_order_relaxed); }
    // Another sampling thread (tests); only while stopped.
    void SetThread(TSamplingThread* thread) { Thread = thread; }
    // Starts sampling (returns at once). False when the sampling thread could not be started:
    // nothing samples then.
    bool Start();
    // Stops sampling and returns once the thread has left its running phase: no sample is
    // taken after Stop returns.
    void Stop();
    bool Running() const { return RunWanted.load(std::memory_order_acquire); }
    // Asks for the time to start again from 0 (applied at once when idle, else at the sampling
    // thread's next pass).
    void RequestReset();
    // The generation a reset request has moved to; samples stamped with another one are older.
    uint32_t RequestedGeneration() const { return Requested.load(std::memory_order_acquire); }
    // Milliseconds carried over from earlier running phases (sampling thread, or tests).
    int64_t AccumulatedMs() const { return AccumulatedNs / 1'000'000; }

    // The loop's steps, under the sampling thread's lock.
    void BeginRun(int64_t nowNs) override;
    // One pass while running: applies a requested reset and, when a period is due, advances
    // the next tick by one period and samples. Returns how long to sleep (0 when the next tick
    // is already due).
    int64_t Poll(int64_t nowNs) override;
    void EndRun(int64_t nowNs) override;
    // While idle: applies a requested reset (the next run starts at 0).
    void IdlePoll() override;

    static int64_t NowNs() { return TSamplingThread::NowNs(); }
    // Wall-clock (UTC) milliseconds since 1970.
    static int64_t WallNowMs();
    // The wall-clock time at elapsed 0 of the current running phase: a sample's UTC time is
    // this plus its elapsed time (read while sampling).
    int64_t WallAtZeroMs() const { return WallZeroMs; }

private:
    bool ApplyReset();

    ISampleTarget& Target;
    TSamplingThread* Thread;
    std::atomic<int64_t> Period{200};
    std::atomic<bool> RunWanted{false};
    std::atomic<uint32_t> Requested{0};

    // Under the sampling thread's lock.
    uint32_t Applied = 0;
    int64_t StartNs = 0;
    int64_t NextNs = 0;
    int64_t PeriodNs = 200'000'000;
    int64_t AccumulatedNs = 0;
    int64_t WallZeroMs = 0;
};

class TSampleHandOver {
public:
    explicit TSampleHandOver(int curves);

    int Curves() const { return CurveCount; }
    // Sizes both buffers; call while nothing samples. Never shrinks.
    void Reserve(std::size_t records);
    std::size_t Capacity() const { return Cap; }

    // Sampling thread: one record (wallMs: the run's wall-clock time at elapsed 0); false when
    // the buffer is full (counted as lost).
    bool Write(int64_t ms, uint32_t generation, const double* values, int64_t wallMs = 0);

    // User-interface thread: takes every record written since the last drain, in order, and
    // calls take(ms, generation, values, wallMs) for each. Returns how many there were.
    template <class Take>
    std::size_t Drain(Take take)
    {
        int reading;
        std::size_t n;
        {
            std::lock_guard<std::mutex> guard(Exclusion);
            reading = WriteIndex;
            n = Count[reading];
            if (n == 0)
                return 0;
            WriteIndex = 1 - reading;
        }
        // The writer chooses its buffer under the exclusion, so it cannot reach this one
        // until the next swap.
        const TBuffer& b = Buffers[reading];
        for (std::size_t i = 0; i < n; ++i)
            take(b.Ms[i], b.Generation[i], &b.Values[i * CurveCount], b.Wall[i]);
        Count[reading] = 0;
        return n;
    }

    uint64_t Lost() const { return LostCount.load(std::memory_order_relaxed); }

private:
    struct TBuffer {
        std::vector<int64_t> Ms;
        std::vector<int64_t> Wall;
        std::vector<uint32_t> Generation;
        std::vector<double> Values;
    };
    const int CurveCount;
    std::mutex Exclusion;
    TBuffer Buffers[2];
    std::size_t Count[2] = {0, 0};
    std::size_t Cap = 0;
    int WriteIndex = 0;
    std::atomic<uint64_t> LostCount{0};
};
