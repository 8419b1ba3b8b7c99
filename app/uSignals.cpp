#include "app/uSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>


namespace {

// A signal handler reaches nothing but globals: the pipe it writes to and the flag it sets.
int SignalFds[2] = {-1, -1};
// Lock-free, so safe to set from the handler.
std::atomic<bool> SignalPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void Handler(int signo)
{
    SignalPending.store(true, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(signo);
    // write() is async-signal-safe; a full pipe only loses a repeated request.
    [[maybe_unused]] ssize_t n = write(SignalFds[0], &byte, 1);
}

} // namespace

TSignalBridge::TSignalBridge(std::function<void(int)> onSignal, QObject* parent) : QObject(parent), OnSignal(std::move(onSignal))
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalFds) != 0)
        return;
    fcntl(SignalFds[0], F_SETFL, O_NONBLOCK);
    Notifier = new QSocketNotifier(SignalFds[1], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (read(SignalFds[1], &byte, 1) != 1)
            return;
        SignalPending.store(false, std::memory_order_relaxed);
        if (OnSignal)
            OnSignal(byte);
    });
    struct sigaction sa {};
    sa.sa_handler = Handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &sa, nullptr);
}

bool TSignalBridge::Pending() { return SignalPending.load(std::memory_order_relaxed); }

TSignalBridge::~TSignalBridge()
{
    SignalPending.store(false, std::memory_order_relaxed);
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &sa, nullptr);
    for (int& fd : SignalFds) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}
