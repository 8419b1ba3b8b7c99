// Idle cost of a connection: one serial line (a pseudo-terminal) and one UDP interface open
// with no traffic for a few seconds; prints the process's CPU use as a share of one core,
// against the same span disconnected.

#include <cstdio>
#include <pty.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "bench_ingest_common.h"
#include "ports/uPortList.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"

namespace {

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Share of one core used over `seconds`, with the connection loop's 10 ms step running as
// the window's timer would run it.
double Measure(TTerminal& term, double seconds)
{
    const double cpu0 = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    while (Seconds(std::chrono::steady_clock::now() - start) < seconds) {
        term.ConnectionLoopStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return (CpuSeconds() - cpu0) / Seconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int main()
{
    TTerminal term;
    TPortList ports(term);
    int master = -1, device = -1;
    char name[256] = {};
    openpty(&master, &device, name, nullptr, nullptr);
    close(device);
    auto* serial = &ports.Add<TComPort>();
    serial->PortName = name;
    auto* udp = &ports.Add<TUDPPort>();
    udp->LocalPort = "0";

    const double idleBase = Measure(term, 3);
    term.Connect();
    if (!term.Connected()) {
        std::printf("could not connect\n");
        return 1;
    }
    const double connected = Measure(term, 3);
    term.Disconnect();
    ports.Clear();
    close(master);
    std::printf("Idle while connected (serial + UDP, no traffic)\n");
    std::printf("  disconnected baseline: %6.2f %% of one core\n", idleBase * 100);
    std::printf("  connected:             %6.2f %% of one core (target <= 1 %%)\n", connected * 100);
    std::printf("  ratio:                 %6.2f\n", idleBase > 0 ? connected / idleBase : 0.0);
    return 0;
}
