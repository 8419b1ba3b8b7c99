// TCP ingestion: a loopback device streams commands (20 per write) into a TCP client
// interface; commands/s through the whole receive path are compared with a bare
// receive-and-discard loop over the same kind of socket pair in the same run. Then a paced
// 200 000 commands/s for 10 s, and a server interface with 8 peers at 25 000 commands/s each
// for 10 s, count lost commands.

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "bench_ingest_common.h"
#include "ports/uPortList.h"
#include "ports/uTCPPort.h"

namespace {

constexpr int FramesPerWrite = 20;

std::vector<std::string> MakeWrites(long count) { return MakeChunks(count, FramesPerWrite); }

// Writes every chunk to fd, as fast as possible or paced at framesPerSecond.
void Stream(int fd, const std::vector<std::string>& writes, double framesPerSecond)
{
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (framesPerSecond > 0) {
            // Chunk i is due at i * 20 / framesPerSecond seconds after the start. At 200000
            // commands/s chunk 1 is due after 0.1 ms and chunk 10000 after 1 s. Counting from the
            // start lets a delayed sender catch up, so the average rate holds.
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(i * FramesPerWrite / framesPerSecond));
            while (std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        std::size_t done = 0;
        while (done < writes[i].size()) {
            // send may accept just part of the chunk, hence the offset. MSG_NOSIGNAL turns a
            // closed connection into an error return; otherwise SIGPIPE would end the whole
            // benchmark. On an error the rest is not sent, and it shows up as a shortfall in the
            // count.
            const ssize_t n = send(fd, writes[i].data() + done, writes[i].size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }
}

// Opens a listening socket on the loopback address and reports its port. The port field is left at
// zero, so the kernel chooses a free one, and getsockname reads it back. The caller closes the
// returned descriptor.
int Listener(uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    listen(fd, 16);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

// Returns a connected descriptor that the caller closes, or -1 when the connection is refused,
// with the socket already closed.
int ConnectTo(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

Rate Bare(const std::vector<std::string>& writes)
{
    uint16_t port = 0;
    const int listener = Listener(port);
    std::thread device([&] {
        const int fd = accept(listener, nullptr, nullptr);
        Stream(fd, writes, 0);
        // Closing the connection is what makes recv return 0 and ends the receiving loop, which
        // knows no byte count to wait for.
        close(fd);
    });
    const int rx = ConnectTo(port);
    std::vector<char> buf(65536);
    long bytes = 0, total = 0;
    for (const std::string& w : writes)
        total += static_cast<long>(w.size());
    std::chrono::steady_clock::time_point first, last;
    for (;;) {
        const ssize_t n = recv(rx, buf.data(), buf.size(), 0);
        if (n <= 0)
            break;
        // The clock starts with the first data received and stops with the last, so neither
        // connection setup nor the final wait for the close counts.
        if (bytes == 0)
            first = std::chrono::steady_clock::now();
        bytes += n;
        last = std::chrono::steady_clock::now();
    }
    device.join();
    close(rx);
    close(listener);
    Rate r;
    // Turns received bytes into commands in proportion: with all bytes in, 50000 writes give
    // 1000000, with half of them 500000. Multiplying first matters, because bytes / total in
    // integers would be 0 for an incomplete run. The lower bound of 1 avoids dividing by zero for
    // an empty list.
    r.frames = static_cast<long>(writes.size()) * FramesPerWrite * bytes / std::max(1L, total);
    r.seconds = Seconds(last - first);
    return r;
}

// Measures the interface as a client: the benchmark plays the listening device, and term and panel
// are reused from run to run. A pace of 0 sends without pauses.
Rate ThroughClient(TTerminal& term, CountingPanel& panel, const std::vector<std::string>& writes, double pace)
{
    uint16_t port = 0;
    // The device has to listen before the terminal connects, or the client would find nobody at
    // that port.
    const int listener = Listener(port);
    TPortList ports(term);
    auto& tcp = ports.Add<TTCPPort>();
    tcp.Port = std::to_string(port);
    term.Connect();
    panel.Delivered = 0;
    // Blocks until the client's connection is there. The device thread starts after this, so the
    // counter cleared above cannot miss or include anything early.
    const int fd = accept(listener, nullptr, nullptr);
    std::thread device([&] { Stream(fd, writes, pace); });
    const Rate r = Collect(panel, static_cast<long>(writes.size()) * FramesPerWrite);
    // The descriptor is closed after the join because the device thread may still be sending on
    // it.
    device.join();
    close(fd);
    close(listener);
    term.Disconnect();
    ports.Clear();
    return r;
}

// The roles are reversed here: the interface listens and the benchmark opens the peer connections.
// All peers send the same chunks, each from its own thread at its own pace.
Rate ThroughServer(TTerminal& term, CountingPanel& panel, int peers, const std::vector<std::string>& writes,
                   double pacePerPeer)
{
    TPortList ports(term);
    auto& tcp = ports.Add<TTCPPort>();
    tcp.Role = TTCPPort::roleServer;
    // The configured port is 0, so the peers ask ListeningPort() for the real number after
    // connecting the terminal.
    tcp.Port = "0";
    term.Connect();
    panel.Delivered = 0;
    std::vector<int> fds;
    for (int i = 0; i < peers; ++i)
        fds.push_back(ConnectTo(tcp.ListeningPort()));
    // A connect can succeed while the connection still sits in the listen queue. Waiting for the
    // peer count makes sure the interface has taken them all before the load starts.
    while (tcp.PeerCount < peers)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<std::thread> devices;
    // The descriptor is captured by value, since the loop variable changes while earlier threads
    // are already running; the chunks are shared and only read.
    for (int fd : fds)
        devices.emplace_back([&, fd] { Stream(fd, writes, pacePerPeer); });
    const Rate r = Collect(panel, static_cast<long>(writes.size()) * FramesPerWrite * peers);
    for (auto& d : devices)
        d.join();
    for (int fd : fds)
        close(fd);
    term.Disconnect();
    ports.Clear();
    return r;
}

} // namespace

int main()
{
    TTerminal term;
    CountingPanel panel(term);
    const auto flood = MakeWrites(50000); // one million commands

    const Rate bare = Bare(flood);
    const Rate full = ThroughClient(term, panel, flood, 0);
    std::printf("TCP stream, %d commands per write\n", FramesPerWrite);
    std::printf("  bare receive-and-discard: %10.0f commands/s\n", bare.PerSecond());
    std::printf("  through TTCPPort client:  %10.0f commands/s\n", full.PerSecond());
    std::printf("  ratio:                    %10.2f (target >= 0.70)\n", full.PerSecond() / bare.PerSecond());

    const auto paced = MakeWrites(100000); // two million commands over ten seconds
    const Rate p = ThroughClient(term, panel, paced, 200000.0);
    const long sent = static_cast<long>(paced.size()) * FramesPerWrite;
    std::printf("Client paced at 200000 commands/s for 10 s: sent %ld, processed %ld, lost %ld (target 0)\n", sent,
                p.frames, sent - p.frames);

    const int peers = 8;
    const auto perPeer = MakeWrites(12500); // 250 000 commands per peer over ten seconds
    // Eight peers at 25000 commands/s add up to 200000 per second and two million in total, the
    // same load as the paced client run.
    const Rate s = ThroughServer(term, panel, peers, perPeer, 25000.0);
    const long sentAll = static_cast<long>(perPeer.size()) * FramesPerWrite * peers;
    std::printf("Server, %d peers at 25000 commands/s each for 10 s: sent %ld, processed %ld, lost %ld (target 0)\n",
                peers, sentAll, s.frames, sentAll - s.frames);
    return 0;
}
