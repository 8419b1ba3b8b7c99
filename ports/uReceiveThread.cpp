#include "ports/uReceiveThread.h"

#include <fenv.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

TReceiveThread::TReceiveThread() : WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TReceiveThread::~TReceiveThread()
{
    RequestStop();
    Join();
    if (WakeFd >= 0)
        close(WakeFd);
}

void TReceiveThread::Start()
{
    if (Thread.joinable() || StopRequested())
        return;
    Thread = std::thread([this] {
        // Evaluations run in this thread: floating point must never trap here either.
        fedisableexcept(FE_ALL_EXCEPT);
        Execute();
    });
}

void TReceiveThread::RequestStop()
{
    Stop.store(true, std::memory_order_release);
    if (WakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(WakeFd, &one, sizeof one);
    }
}

void TReceiveThread::Join()
{
    if (Thread.joinable())
        Thread.join();
}

TReceiveThread::TWait TReceiveThread::WaitReadable(int fd, int timeoutMs)
{
    if (StopRequested())
        return wStopped;
    pollfd fds[2] = {{fd, POLLIN, 0}, {WakeFd, POLLIN, 0}};
    int r = poll(fds, WakeFd >= 0 ? 2 : 1, timeoutMs);
    if (StopRequested())
        return wStopped;
    if (r == 0)
        return wTimeout;
    if (r < 0)
        return wError;
    // A hang-up or error shows as readable too: the read then reports it.
    return wReady;
}

TReceiveThread::TWait TReceiveThread::WaitAny(std::vector<pollfd>& fds, int timeoutMs)
{
    if (StopRequested())
        return wStopped;
    // The wake-up event rides along as the last entry and leaves again before returning.
    if (WakeFd >= 0)
        fds.push_back({WakeFd, POLLIN, 0});
    const int r = poll(fds.data(), fds.size(), timeoutMs);
    if (WakeFd >= 0)
        fds.pop_back();
    if (StopRequested())
        return wStopped;
    if (r == 0)
        return wTimeout;
    return r < 0 ? wError : wReady;
}
