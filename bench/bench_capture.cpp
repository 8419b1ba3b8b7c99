// Session capture: a UDP interface paced at 200 000 frames/s (20 frames per datagram) with
// the capture off and on, in the same run: frames processed on/off (target >= 0.9), frames
// lost (target 0), records the capture lost, and file bytes per frame. Then the capture is
// replayed at "max" into the receive path, against a loop that feeds the same datagrams to
// the receive path in one thread (bench_receive_path's shape, without the socket). Last, a
// capture with uneven gaps (1 to 9 ms, as a device sends) is replayed at 1x and each record's
// lateness against its recorded offset is printed as a distribution (target: within 2 ms).
//
// Usage: bench_capture [seconds]   (default 10)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "bench_ingest_common.h"
#include "ports/uPortList.h"
#include "ports/uReplayPort.h"
#include "ports/uUDPPort.h"
#include "core/uSessionCapture.h"

namespace {

constexpr int FramesPerDatagram = 20;
constexpr double Pace = 200000;

void Send(const std::vector<std::string>& datagrams, const TUdpAddress& to)
{
    TUdpSocket s;
    s.Bind("127.0.0.1", "0");
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(i * FramesPerDatagram / Pace));
        while (std::chrono::steady_clock::now() < due)
            std::this_thread::yield();
        s.SendTo(to, datagrams[i].data(), datagrams[i].size());
    }
}

struct TPaced {
    Rate Processed;
    long long CaptureLost = 0;
    uint64_t FileBytes = 0;
};

TPaced Paced(TTerminal& term, CountingPanel& panel, const std::vector<std::string>& datagrams, const std::string& capture)
{
    TPortList ports(term);
    auto* port = &ports.Add<TUDPPort>();
    port->LocalPort = "0";
    port->ClientPort = "9";
    TPaced out;
    int error = 0;
    if (!capture.empty() && !ports.StartCapture(capture, error)) {
        std::fprintf(stderr, "cannot capture into %s: error %d\n", capture.c_str(), error);
        std::exit(1);
    }
    term.Connect();
    panel.Delivered = 0;
    std::thread sender(Send, std::cref(datagrams), port->Thread->Self);
    out.Processed = Collect(panel, static_cast<long>(datagrams.size()) * FramesPerDatagram);
    sender.join();
    term.Disconnect();
    ports.StopCapture();
    out.CaptureLost = ports.Capture().Lost();
    out.FileBytes = ports.Capture().BytesWritten();
    ports.Clear();
    return out;
}

// The receive path fed in one thread, datagram by datagram.
Rate Direct(TTerminal& term, CountingPanel& panel, const std::vector<std::string>& datagrams)
{
    TPortList ports(term);
    auto* port = &ports.Add<TUDPPort>();
    port->LocalPort = "0";
    port->ClientPort = "9";
    term.Connect(); // nothing is sent to its socket: the loop below is the only feed
    panel.Delivered = 0;
    TFrameParser parser;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& d : datagrams)
        port->FeedDatagram(parser, d.data(), d.size());
    Rate r;
    r.seconds = Seconds(std::chrono::steady_clock::now() - start);
    r.frames = panel.Delivered.load();
    term.Disconnect();
    ports.Clear();
    return r;
}

Rate Replayed(TTerminal& term, CountingPanel& panel, const std::string& capture)
{
    TPortList ports(term);
    auto& replay = ports.Add<TReplayPort>();
    replay.File = capture;
    replay.Speed = "max";
    panel.Delivered = 0;
    // From the connect (which opens and indexes the file) to the last record played.
    const auto start = std::chrono::steady_clock::now();
    term.Connect();
    if (!term.Connected()) {
        std::fprintf(stderr, "cannot replay %s\n", capture.c_str());
        std::exit(1);
    }
    while (!replay.Finished())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    Rate r;
    r.seconds = Seconds(std::chrono::steady_clock::now() - start);
    r.frames = panel.Delivered.load();
    term.Disconnect();
    ports.Clear();
    return r;
}

// Takes the moment each frame arrives; nothing else.
class TArrivals : public IFrameSink {
public:
    bool DeliverFrame(std::string_view, const TFrameSource*, bool) override
    {
        Times.push_back(std::chrono::steady_clock::now());
        return true;
    }
    void FeedRead(const TFrameSource*, const TFeedFrames&, const char*, std::size_t, std::size_t, char) override {}
    void SelectFeed(const TFrameSource*) override {}
    void Forget(const TFrameSource*) override {}
    std::mutex& SendLock() override { return Lock; }
    bool Connected() const override { return true; }
    void AttachInterfaces(IInterfaces*) override {}

    // Written by the replay thread alone, read once it has finished.
    std::vector<std::chrono::steady_clock::time_point> Times;

private:
    std::mutex Lock;
};

// Replays records with uneven gaps at 1x; each record's lateness in microseconds, sorted.
std::vector<int64_t> LatenessAtOne(const std::string& path, int records)
{
    std::vector<uint64_t> times;
    std::string bytes = EncodeCaptureHeader(0, 0, {{"QDUDPPORT", "UDP"}});
    uint64_t t = 0;
    for (int i = 0; i < records; ++i) {
        const std::string frame = "#60F" + std::to_string(i) + ";";
        QCap::PutHead(bytes, {t, 0, QCap::FlagDatagram, frame.size()});
        bytes += frame;
        times.push_back(t);
        t += 1'000 + static_cast<uint64_t>(i * 7919 % 9) * 1'000;
    }
    std::ofstream(path, std::ios::binary) << bytes;
    TArrivals sink;
    TReplayPort replay;
    replay.File = path;
    replay.Sink = &sink;
    replay.Connect();
    if (!replay.Connected) {
        std::fprintf(stderr, "cannot replay %s\n", path.c_str());
        std::exit(1);
    }
    replay.StartReceiving();
    while (!replay.Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    replay.Disconnect();
    std::vector<int64_t> late;
    for (std::size_t i = 0; i < sink.Times.size() && i < times.size(); ++i)
        late.push_back(std::chrono::duration_cast<std::chrono::microseconds>(sink.Times[i] - sink.Times[0]).count() -
                       static_cast<int64_t>(times[i]));
    std::sort(late.begin(), late.end());
    return late;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    const auto datagrams = MakeChunks(static_cast<long>(seconds * Pace / FramesPerDatagram), FramesPerDatagram);
    const long sent = static_cast<long>(datagrams.size()) * FramesPerDatagram;
    const std::string file = (std::filesystem::temp_directory_path() / ("bench-capture-" + std::to_string(::getpid()) + ".qcap")).string();

    TTerminal term;
    CountingPanel panel(term);
    const TPaced off = Paced(term, panel, datagrams, {});
    const TPaced on = Paced(term, panel, datagrams, file);
    std::printf("UDP paced at %.0f frames/s for %.0f s, %d frames per datagram\n", Pace, seconds, FramesPerDatagram);
    std::printf("  capture off: processed %ld of %ld, %10.0f frames/s, lost %ld\n", off.Processed.frames, sent,
                off.Processed.PerSecond(), sent - off.Processed.frames);
    std::printf("  capture on:  processed %ld of %ld, %10.0f frames/s, lost %ld (target 0), capture lost %lld records (target 0)\n",
                on.Processed.frames, sent, on.Processed.PerSecond(), sent - on.Processed.frames, on.CaptureLost);
    std::printf("  ingest ratio on/off:     %10.3f (target >= 0.90)\n",
                off.Processed.frames > 0 ? static_cast<double>(on.Processed.frames) / off.Processed.frames : 0.0);
    std::printf("  file bytes per frame:    %10.2f (%.1f per datagram)\n", static_cast<double>(on.FileBytes) / sent,
                static_cast<double>(on.FileBytes) / static_cast<double>(datagrams.size()));

    const Rate direct = Direct(term, panel, datagrams);
    const Rate replay = Replayed(term, panel, file);
    std::printf("Replay at max into the receive path\n");
    std::printf("  receive path, one thread: %10.0f frames/s\n", direct.PerSecond());
    std::printf("  replay of the capture:    %10.0f frames/s (%ld frames)\n", replay.PerSecond(), replay.frames);
    std::printf("  ratio:                    %10.2f\n", direct.PerSecond() > 0 ? replay.PerSecond() / direct.PerSecond() : 0.0);
    std::filesystem::remove(file);

    const std::string uneven = file + ".uneven.qcap";
    const int records = 400;
    const std::vector<int64_t> late = LatenessAtOne(uneven, records);
    std::filesystem::remove(uneven);
    if (late.empty())
        return 1;
    auto at = [&](double q) { return late[std::min(late.size() - 1, static_cast<std::size_t>(q * late.size()))] / 1000.0; };
    std::printf("Replay at 1x, %zu of %d records with gaps of 1 to 9 ms: lateness against the recorded offset\n",
                late.size(), records);
    std::printf("  earliest %.3f ms, median %.3f ms, 90th %.3f ms, 99th %.3f ms, latest %.3f ms (target: within 2 ms)\n",
                late.front() / 1000.0, at(0.5), at(0.9), at(0.99), late.back() / 1000.0);
    return 0;
}
