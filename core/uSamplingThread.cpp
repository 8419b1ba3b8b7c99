/*
 * Polls a set of registered clocks from one background thread, started by the first Add. Add and
 * Remove change the list under Lock and raise Version; Loop polls under the same lock and gives it
 * up only while waiting. Clocks are held as plain pointers, so each must be removed before it is
 * destroyed.
 */
#include "core/uSamplingThread.h"

#include <algorithm>
#include <chrono>
#include <system_error>


TSamplingThread::TSamplingThread(TStarter starter) : Starter(std::move(starter))
{
    if (!Starter)
        Starter = [](std::function<void(std::stop_token)> body) { return std::jthread(std::move(body)); };
}

TSamplingThread::~TSamplingThread()
{
    if (Thread.joinable()) {
        Thread.request_stop();
        Changed.notify_all();
        Thread.join();
    }
}

int64_t TSamplingThread::NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TSamplingThread& TSamplingThread::Shared()
{
    // One sampling thread serves every chart of the process: one wake-up per period, not one
    // thread per chart.
    static TSamplingThread shared;
    return shared;
}

bool TSamplingThread::Add(ISampledClock& timer)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (!Thread.joinable()) {
        try {
            // The starter must run the body on another thread: Loop first takes Lock, held here,
            // so its first pass already finds the timer added below.
            Thread = Starter([this](std::stop_token stop) { Loop(stop); });
        } catch (const std::system_error&) {
            return false;
        }
        if (!Thread.joinable())
            return false;
    }
    // Adding a timer twice neither restarts its run nor polls it twice per pass.
    if (std::find(Timers.begin(), Timers.end(), &timer) == Timers.end()) {
        timer.BeginRun(NowNs());
        Timers.push_back(&timer);
        ++Version;
    }
    Changed.notify_all();
    return true;
}

void TSamplingThread::Remove(ISampledClock& timer)
{
    std::lock_guard<std::mutex> guard(Lock);
    const auto it = std::find(Timers.begin(), Timers.end(), &timer);
    if (it == Timers.end())
        return;
    // The loop polls under the same lock: once it is held here, no pass is under way.
    timer.EndRun(NowNs());
    Timers.erase(it);
    ++Version;
}

void TSamplingThread::Idle(ISampledClock& timer)
{
    std::lock_guard<std::mutex> guard(Lock);
    // A registered timer is left to the loop, so IdlePoll and Poll never overlap.
    if (std::find(Timers.begin(), Timers.end(), &timer) == Timers.end())
        timer.IdlePoll();
}

bool TSamplingThread::Started()
{
    std::lock_guard<std::mutex> guard(Lock);
    return Thread.joinable();
}

std::size_t TSamplingThread::Serving()
{
    std::lock_guard<std::mutex> guard(Lock);
    return Timers.size();
}

void TSamplingThread::Loop(std::stop_token stop)
{
    std::unique_lock<std::mutex> lock(Lock);
    while (!stop.stop_requested()) {
        // Read under the lock that the wait releases, so no later change is missed.
        const uint64_t seen = Version;
        if (Timers.empty()) {
            // Idle costs nothing: a start or the end wakes the thread.
            Changed.wait(lock, stop, [&] { return Version != seen; });
            continue;
        }
        int64_t sleep = MaxSleepNs;
        const int64_t now = NowNs();
        // The earliest need wins: polls returning 5 ms and 2 ms give a 2 ms sleep, if MaxSleepNs
        // is no shorter.
        for (ISampledClock* t : Timers)
            sleep = std::min(sleep, t->Poll(now));
        if (sleep > 0)
            Changed.wait_for(lock, stop, std::chrono::nanoseconds(sleep), [&] { return Version != seen; });
    }
}
