// Serial ingestion over a pseudo-terminal: a writer pushes frames into the controlling side
// as fast as the line takes them; frames/s through a connected TComPort are compared with a
// bare read loop on the same kind of line in the same run, and every frame must arrive.

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "bench_ingest_common.h"
#include "ports/uPortList.h"
#include "ports/uComPort.h"

namespace {

// Owns the controlling side of a pseudo-terminal pair and hands out the device side by name. It is
// declared first in both measurements, so it outlives the line or port that opens that name.
struct Pty {
    Pty()
    {
        char name[256] = {};
        int device = -1;
        openpty(&Master, &device, name, nullptr, nullptr);
        Name = name;
        // The descriptor is not needed here, since the reader under test opens the device itself
        // through Name.
        close(device);
    }
    ~Pty() { close(Master); }
    int Master = -1;
    std::string Name;
};

// Keeps writing until the last byte is accepted. A write may take just part of the rest, so done
// advances by what was taken, and a refused write is retried after yielding. The other side
// therefore has to keep reading for this to return.
void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += n;
        else
            std::this_thread::yield();
    }
}

Rate Bare(const std::string& stream, long frames)
{
    Pty pty;
    TSerialLine line;
    line.Open(pty.Name, 115200, 8, 'N', 0);
    const auto start = std::chrono::steady_clock::now();
    // The stream is passed by reference to avoid copying it into the thread, so the caller's
    // string must live until the join.
    std::thread writer(WriteAll, pty.Master, std::cref(stream));
    std::vector<char> buf(4096);
    long seen = 0;
    while (seen < frames) {
        pollfd p{line.Handle(), POLLIN, 0};
        // A second without data ends the loop, so missing bytes give a lower count rather than an
        // endless wait.
        if (poll(&p, 1, 1000) <= 0)
            break;
        int e;
        std::size_t n = line.ReadAvailable(buf.data(), buf.size(), e);
        // A frame is counted by its closing semicolon, which needs no state when a frame is split
        // over two reads.
        for (std::size_t i = 0; i < n; ++i)
            seen += buf[i] == ';';
    }
    writer.join();
    return {seen, Seconds(std::chrono::steady_clock::now() - start)};
}

Rate Through(TTerminal& term, CountingPanel& panel, const std::string& stream, long frames)
{
    Pty pty;
    TPortList ports(term);
    auto* port = &ports.Add<TComPort>();
    port->PortName = pty.Name;
    term.Connect();
    // The panel is shared with the caller, so its counter is cleared for this run, after
    // connecting and before the writer can send anything.
    panel.Delivered = 0;
    const auto start = std::chrono::steady_clock::now();
    std::thread writer(WriteAll, pty.Master, std::cref(stream));
    auto lastChange = start;
    long seen = 0;
    while (seen < frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        long now = panel.Delivered.load();
        // Progress is sampled about once per millisecond. Each change restarts the one-second
        // limit, so a slow run may take as long as it needs, while one that stalls with frames
        // missing is given up.
        if (now != seen) {
            seen = now;
            lastChange = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastChange > std::chrono::seconds(1)) {
            break;
        }
    }
    // The time is taken before the join and the disconnect, which keeps the teardown out of the
    // rate.
    const auto end = std::chrono::steady_clock::now();
    writer.join();
    term.Disconnect();
    ports.Clear();
    return {seen, Seconds(end - start)};
}

} // namespace

int main()
{
    TTerminal term;
    CountingPanel panel(term);
    constexpr long Frames = 500000;
    std::string stream;
    // The text is composed beforehand, so building frames costs neither measurement anything, and
    // both send identical bytes.
    for (long i = 0; i < Frames; ++i)
        stream += FrameText(i);

    Rate bare = Bare(stream, Frames);
    Rate full = Through(term, panel, stream, Frames);
    std::printf("Serial over a pseudo-terminal, %ld frames (%zu bytes)\n", Frames, stream.size());
    std::printf("  bare read loop:   %10.0f frames/s\n", bare.PerSecond());
    std::printf("  through TComPort: %10.0f frames/s\n", full.PerSecond());
    std::printf("  ratio:            %10.2f (target >= 0.70)\n", full.PerSecond() / bare.PerSecond());
    std::printf("  lost frames:      %10ld (target 0)\n", Frames - full.frames);
    return 0;
}
