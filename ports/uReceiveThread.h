#pragma once
// The thread part shared by the receive threads of every interface kind: created idle, started once,
// asked to stop and joined. The loop waits on its descriptor and on a wake-up event, so a
// stop request is seen at once rather than after a time-out.

#include <atomic>
#include <thread>
#include <vector>

#include <poll.h>

class TReceiveThread {
public:
    TReceiveThread();
    virtual ~TReceiveThread();
    TReceiveThread(const TReceiveThread&) = delete;
    TReceiveThread& operator=(const TReceiveThread&) = delete;

    void Start();
    // Sets the termination request and wakes the loop.
    void RequestStop();
    // Waits for the loop to end; a thread that never started just ends.
    void Join();
    bool StopRequested() const { return Stop.load(std::memory_order_acquire); }

    enum TWait { wReady, wTimeout, wStopped, wError };
    // Waits until fd is readable, the time-out passes or a stop is requested.
    TWait WaitReadable(int fd, int timeoutMs);
    // The same over several descriptors; their revents say which are readable.
    TWait WaitAny(std::vector<pollfd>& fds, int timeoutMs);

protected:
    virtual void Execute() = 0;

private:
    std::thread Thread;
    std::atomic<bool> Stop{false};
    int WakeFd = -1;
};
