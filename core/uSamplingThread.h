#pragma once
// The one thread that samples every chart. Charts tick on the same steady clock, so one thread
// serves them all: it polls each running timer, sleeps until the earliest next tick (at most
// MaxSleepNs) and idles without cost while no chart runs. It is started by the
// first chart that starts, not before; if the system refuses a thread (a task limit), that
// start fails and says so, and a later start tries again.
//
// Every clock's fields are written under this thread's lock only: by the thread while
// the timer runs, by Add, Remove and Idle otherwise.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A clock the sampling thread serves: its steps are called under the thread's lock.
class ISampledClock {
public:
    virtual ~ISampledClock() = default;
    virtual void BeginRun(int64_t nowNs) = 0;
    // Returns how long to sleep until the next tick is due (0: at once).
    virtual int64_t Poll(int64_t nowNs) = 0;
    virtual void EndRun(int64_t nowNs) = 0;
    virtual void IdlePoll() = 0;
};

class TSamplingThread {
public:
    // Starts the thread for a loop; the default makes a std::jthread. Tests put one here that
    // throws as std::jthread does when the system refuses.
    using TStarter = std::function<std::jthread(std::function<void(std::stop_token)>)>;

    // Sleep while serving is at most this long, so a stop is noticed at once.
    static constexpr int64_t MaxSleepNs = 5'000'000;

    explicit TSamplingThread(TStarter starter = {});
    ~TSamplingThread();
    TSamplingThread(const TSamplingThread&) = delete;
    TSamplingThread& operator=(const TSamplingThread&) = delete;

    // The thread all charts of the process share.
    static TSamplingThread& Shared();
    // The steady clock the charts tick on, in nanoseconds.
    static int64_t NowNs();

    // Begins the timer's running phase and serves it from now on. False when no thread could
    // be started: the timer is not served.
    bool Add(ISampledClock& timer);
    // Ends the timer's running phase; no sample of it is taken after this returns.
    void Remove(ISampledClock& timer);
    // Applies a requested reset of a timer that is not served now.
    void Idle(ISampledClock& timer);

    bool Started();
    std::size_t Serving();

private:
    void Loop(std::stop_token stop);

    TStarter Starter;
    std::mutex Lock;
    std::condition_variable_any Changed;
    std::vector<ISampledClock*> Timers; // under Lock
    uint64_t Version = 0;               // under Lock: bumped when Timers change
    std::jthread Thread;                // last: ends before the rest goes
};
