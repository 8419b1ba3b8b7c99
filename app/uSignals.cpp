#include "app/uSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalFds[2] = {-1, -1};

void Handler(int signo)
{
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
        if (read(SignalFds[1], &byte, 1) == 1 && OnSignal)
            OnSignal(byte);
    });
    struct sigaction sa {};
    sa.sa_handler = Handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &sa, nullptr);
}

TSignalBridge::~TSignalBridge()
{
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
