// UDP ingestion: a loopback sender floods a connected interface with datagrams of 20 frames;
// frames/s through the whole receive path are compared with a bare receive-and-discard loop
// fed the same way in the same run. Then a paced run at 200 000 frames/s counts lost frames.

#include <arpa/inet.h>
#include <cstdio>
#include <poll.h>
#include <thread>

#include "bench_ingest_common.h"
#include "ports/uPortList.h"
#include "ports/uUDPPort.h"

namespace {

constexpr int FramesPerDatagram = 20;

std::vector<std::string> MakeDatagrams(long count) { return MakeChunks(count, FramesPerDatagram); }

// Sends the datagrams to `to`, either as fast as possible or paced at `framesPerSecond`.
void Send(const std::vector<std::string>& datagrams, const TUdpAddress& to, double framesPerSecond)
{
    TUdpSocket s;
    s.Bind("127.0.0.1", "0");
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        if (framesPerSecond > 0) {
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(i * FramesPerDatagram / framesPerSecond));
            while (std::chrono::steady_clock::now() < due)
                std::this_thread::yield();
        }
        s.SendTo(to, datagrams[i].data(), datagrams[i].size());
    }
}

Rate Bare(const std::vector<std::string>& datagrams)
{
    TUdpSocket rx;
    rx.Bind("127.0.0.1", "0");
    std::thread sender(Send, std::cref(datagrams), rx.BoundAddress(), 0.0);
    std::vector<char> buf(65536);
    Rate r;
    std::chrono::steady_clock::time_point first, last;
    for (;;) {
        pollfd p{rx.Handle(), POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            break;
        std::size_t n;
        TUdpAddress from;
        while (rx.Receive(buf.data(), buf.size(), n, from) == 0) {
            if (r.frames == 0)
                first = std::chrono::steady_clock::now();
            r.frames += FramesPerDatagram;
            last = std::chrono::steady_clock::now();
        }
    }
    sender.join();
    r.seconds = Seconds(last - first);
    return r;
}

Rate Through(TTerminal& term, CountingPanel& panel, const std::vector<std::string>& datagrams, double pace)
{
    TPortList ports(term);
    auto* port = &ports.Add<TUDPPort>();
    port->LocalPort = "0";
    port->ClientPort = "9"; // discard port on loopback; nothing is sent in this run
    term.Connect();
    panel.Delivered = 0;
    std::thread sender(Send, std::cref(datagrams), port->Thread->Self, pace);
    const Rate r = Collect(panel, static_cast<long>(datagrams.size()) * FramesPerDatagram);
    sender.join();
    term.Disconnect();
    ports.Clear();
    return r;
}

} // namespace

int main()
{
    TTerminal term;
    CountingPanel panel(term);
    const auto flood = MakeDatagrams(50000); // one million frames

    Rate bare = Bare(flood);
    Rate full = Through(term, panel, flood, 0);
    std::printf("UDP flood, %d frames per datagram\n", FramesPerDatagram);
    std::printf("  bare receive-and-discard: %10.0f frames/s\n", bare.PerSecond());
    std::printf("  through TUDPPort:         %10.0f frames/s\n", full.PerSecond());
    std::printf("  ratio:                    %10.2f (target >= 0.70)\n", full.PerSecond() / bare.PerSecond());

    const auto paced = MakeDatagrams(20000); // 400 000 frames over two seconds
    Rate p = Through(term, panel, paced, 200000.0);
    const long sent = static_cast<long>(paced.size()) * FramesPerDatagram;
    std::printf("Paced at 200000 frames/s: sent %ld, processed %ld, lost %ld (target 0)\n", sent, p.frames, sent - p.frames);
    return 0;
}
