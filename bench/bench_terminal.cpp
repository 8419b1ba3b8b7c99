// The terminal view under load. A loopback sender floods a UDP interface with 2 MB/s of mixed
// frames and junk for 10 s while the terminal page shows it (offscreen) and captures it; the
// same traffic is then sent with the terminal off. Printed side by side: frames/s through the
// receive path with the terminal active against inactive (also for an unpaced flood), bytes
// captured against bytes sent (compared byte for byte), the longest user-interface refresh pass
// (drain plus the repaint it causes), and the box's repaint time with a full history against
// one that holds just the visible screen.

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "bench_ingest_common.h"
#include "core/uTerm.h"
#include "ports/uPortList.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "views/uTermBox.h"
#include "views/uTermSheet.h"

namespace {

constexpr int FramesPerDatagram = 16;
constexpr double BytesPerSecond = 2e6;
constexpr double PacedSeconds = 10;

// Datagrams holds the traffic as it is sent, and All the same bytes joined in order, which is the
// reference the capture file is compared with.
struct Traffic {
    std::vector<std::string> Datagrams;
    std::string All;
    long Frames = 0;
};

// Datagrams of frames with junk between them: printable noise, control characters, bytes
// above 127.
Traffic MakeTraffic(double bytes)
{
    Traffic t;
    // Seed and frame number start afresh on each call, so equal sizes give equal traffic. The
    // paced run asks for 2e6 * 10 bytes and the flood for 20e6, which is the same amount.
    std::mt19937 rng(11);
    long frame = 0;
    // The size is checked between datagrams, so the result ends with a complete datagram and may
    // exceed the requested size by part of one.
    while (static_cast<double>(t.All.size()) < bytes) {
        std::string dg;
        for (int i = 0; i < FramesPerDatagram; ++i) {
            dg += FrameText(frame++);
            // Junk follows frames 0, 4, 8 and 12 of a datagram, six bytes each time, which makes
            // 24 junk bytes per 16 frames.
            if (i % 4 == 0)
                for (int j = 0; j < 6; ++j) {
                    char c = static_cast<char>(rng() % 256);
                    // No frame marks, and no "/" that would turn the next frame's trigger off.
                    dg += (c == '#' || c == ';' || c == '/') ? 'j' : c;
                }
        }
        t.Frames += FramesPerDatagram;
        t.All += dg;
        t.Datagrams.push_back(std::move(dg));
    }
    return t;
}

void Send(const Traffic& t, const TUdpAddress& to, double bytesPerSecond)
{
    TUdpSocket s;
    s.Bind("127.0.0.1", "0");
    const auto start = std::chrono::steady_clock::now();
    std::size_t offset = 0;
    for (const auto& d : t.Datagrams) {
        if (bytesPerSecond > 0) {
            // A datagram is due when the bytes sent before it would have taken their time at the
            // given rate: after 1000000 bytes at 2 MB/s that is 0.5 s. The first goes out at once,
            // and a rate of 0 skips the waiting altogether.
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(offset / bytesPerSecond));
            while (std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        s.SendTo(to, d.data(), d.size());
        offset += d.size();
    }
}

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Result of one run. The pass times cover the user-interface side, while Frames and Seconds
// describe the receive path.
struct Run {
    long Frames = 0;
    double Seconds = 0;
    double LongestPassMs = 0;
    double MedianPassMs = 0;
    double P99PassMs = 0;
    // A run in which nothing arrived, or everything was seen at a single sample, has no measurable
    // span and reports 0 instead of dividing by zero.
    double PerSecond() const { return Seconds > 0 ? Frames / Seconds : 0; }
};

// One run: connect, send, drain every 10 ms as the connection loop does, disconnect.
Run Ingest(QApplication& app, TTerminal& term, TTerm& tv, CountingPanel& panel, const Traffic& traffic, double pace,
           bool active, const std::string& captureName = "")
{
    TPortList ports(term);
    auto* port = &ports.Add<TUDPPort>();
    port->LocalPort = "0";
    port->ClientPort = "9"; // discard port on loopback; nothing is sent
    tv.SetActive(active);
    if (active)
        tv.SetCaptureFileName(captureName); // a new file for this run
    // Capturing follows the active flag, so the inactive runs measure the receive path with
    // neither display nor capture.
    tv.SetCapturing(active);
    tv.Clear();
    term.Connect();
    tv.Connected = true;
    tv.StartCapture();
    panel.Delivered = 0;
    // The sender needs the address the interface was bound to. Its local port is configured as 0,
    // so that address is read after connecting.
    std::thread sender(Send, std::cref(traffic), port->Thread->Self, pace);
    Run r;
    std::vector<double> passes;
    auto first = std::chrono::steady_clock::now(), last = first, lastChange = first;
    long seen = 0;
    for (;;) {
        const double t0 = NowMs();
        // The timed pass is the drain plus the events it leads to, including repaints; the 10 ms
        // sleep lies outside it.
        tv.Update();
        app.processEvents();
        passes.push_back(NowMs() - t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = std::chrono::steady_clock::now();
        const long delivered = panel.Delivered.load();
        if (delivered != seen) {
            // The span begins when the first frames are noticed and ends at the last change, so
            // the idle second that ends a lossy run does not lower its rate. Both ends are as
            // coarse as one trip through the loop, a little over 10 ms.
            if (seen == 0)
                first = now;
            seen = delivered;
            last = lastChange = now;
        }
        // Datagrams can be dropped, so the full count may never be reached. A second without
        // progress ends the run as well, also when nothing arrives at all.
        if (seen >= traffic.Frames || now - lastChange > std::chrono::milliseconds(1000))
            break;
    }
    sender.join();
    term.Disconnect();
    // Takes what arrived between the last pass and the disconnect. It has to come before
    // StopCapture, or the end of the traffic could be missing from the file.
    tv.Update();
    tv.Connected = false;
    tv.StopCapture();
    ports.Clear();
    // Read again after the disconnect, since frames may have been delivered after the last sample
    // in the loop.
    r.Frames = panel.Delivered.load();
    r.Seconds = Seconds(last - first);
    std::sort(passes.begin(), passes.end());
    // The loop records a pass before it can leave, so the list is never empty. The 99th percentile
    // index stays in range too: 1000 passes give 990, a single pass gives 0.
    r.LongestPassMs = passes.back();
    r.MedianPassMs = passes[passes.size() / 2];
    r.P99PassMs = passes[passes.size() * 99 / 100];
    return r;
}

// Runs the pass the given number of times, at least once, and returns the middle time; for 200
// passes that is element 100 after sorting. A median keeps a few interrupted passes from shifting
// the result.
template <class Pass>
double MedianMs(int passes, Pass pass)
{
    std::vector<double> times;
    for (int i = 0; i < passes; ++i) {
        const double t0 = NowMs();
        pass();
        times.push_back(NowMs() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double RepaintMs(TTermBox& box)
{
    // repaint() paints before it returns, unlike update(), which would merely queue the work and
    // leave it out of the timing. The box is invalidated before each one.
    return MedianMs(200, [&] {
        box.Invalidate();
        box.Area()->repaint();
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Ends in a slash because file names are appended to it directly.
    const std::string dir = "/tmp/quendar-bench-terminal-" + std::to_string(::getpid()) + "/";
    std::system(("mkdir -p " + dir).c_str());

    TTerminal term;
    CountingPanel panel(term);
    TTerminalSheet sheet(nullptr);
    sheet.resize(954, 389);
    sheet.show();
    TTerm tv(term);
    tv.View = &sheet;
    // Bare capture names resolve against the project folder, where the comparison reads them.
    const std::string folder = dir;
    tv.ProjectFolder = &folder;
    tv.SetCaptureFileName("capture.bin");
    app.processEvents();

    const Traffic paced = MakeTraffic(BytesPerSecond * PacedSeconds);
    // The paced pair runs with the terminal on first, the flood pair with it off first. The
    // capture is read back after Ingest has stopped capturing.
    const Run on = Ingest(app, term, tv, panel, paced, BytesPerSecond, true, "paced.bin");
    const std::string captured = ReadFile(dir + "paced.bin");
    const Run off = Ingest(app, term, tv, panel, paced, BytesPerSecond, false);

    const Traffic flood = MakeTraffic(20e6);
    const Run floodOff = Ingest(app, term, tv, panel, flood, 0, false);
    const Run floodOn = Ingest(app, term, tv, panel, flood, 0, true, "flood.bin");
    const std::string floodCaptured = ReadFile(dir + "flood.bin");

    std::printf("Terminal feed, UDP on 127.0.0.1, %d frames per datagram with junk between\n", FramesPerDatagram);
    std::printf("  paced 2 MB/s for %.0f s: %zu bytes, %ld frames sent\n", PacedSeconds, paced.All.size(), paced.Frames);
    std::printf("    frames/s, terminal inactive:         %10.0f (%ld processed)\n", off.PerSecond(), off.Frames);
    std::printf("    frames/s, terminal active + capture: %10.0f (%ld processed)\n", on.PerSecond(), on.Frames);
    std::printf("    ratio:                               %10.2f (target >= 0.90)\n", on.PerSecond() / off.PerSecond());
    std::printf("    bytes captured / sent:  %zu / %zu, identical: %s (target: identical)\n", captured.size(),
                paced.All.size(), captured == paced.All ? "yes" : "NO");
    std::printf("    refresh pass (drain + repaint): longest %.2f ms (target <= 16 ms), 99th percentile %.2f ms, median %.2f ms\n",
                on.LongestPassMs, on.P99PassMs, on.MedianPassMs);
    std::printf("  unpaced flood: %zu bytes, %ld frames\n", flood.All.size(), flood.Frames);
    std::printf("    frames/s, terminal inactive:         %10.0f (%ld processed)\n", floodOff.PerSecond(), floodOff.Frames);
    std::printf("    frames/s, terminal active + capture: %10.0f (%ld processed)\n", floodOn.PerSecond(), floodOn.Frames);
    std::printf("    ratio:                               %10.2f (target >= 0.90)\n", floodOn.PerSecond() / floodOff.PerSecond());
    // The flood has no pacing, so the socket may drop datagrams and the capture is then expected
    // to differ. A plain "NO" is kept for the case where the full frame count was processed and
    // the bytes still differ.
    std::printf("    bytes captured / sent:  %zu / %zu, identical: %s\n", floodCaptured.size(), flood.All.size(),
                floodCaptured == flood.All ? "yes" : (floodOn.Frames < flood.Frames ? "no (the socket dropped datagrams before the receive thread)" : "NO"));
    std::printf("    refresh pass (drain + repaint): longest %.2f ms, 99th percentile %.2f ms, median %.2f ms\n",
                floodOn.LongestPassMs, floodOn.P99PassMs, floodOn.MedianPassMs);

    // Repaint: the same visible screen, once with a full history behind it and once alone.
    TTermBox full(nullptr), screen(nullptr), empty(nullptr);
    for (TTermBox* b : {&full, &screen, &empty}) {
        b->resize(600, 600);
        b->show();
    }
    app.processEvents();
    std::mt19937 rng(3);
    // Fills a box with random bytes. Control codes are shown by their Unicode control pictures at
    // U+2400 plus the code, so byte 10 appears as U+240A. Byte 127 lies outside that run and has
    // its own symbol, U+2421.
    auto fill = [&](TTermBox& b, int cells) {
        for (int i = 0; i < cells; ++i) {
            const unsigned char c = static_cast<unsigned char>(rng() % 256);
            if (c < 32)
                b.AddSpecial(c, static_cast<char16_t>(0x2400 + c));
            else if (c == 127)
                b.AddSpecial(c, u'\u2421');
            else
                b.AddChar(c);
        }
    };
    fill(full, 100000);
    full.ShowNewest();
    // Just enough cells for the visible lines. The measurements come from the full box, which has
    // the same 600 x 600 size.
    fill(screen, full.CellsPerLine() * full.VisibleLines());
    // Handles pending paint events now, so they do not fall into the first timed repaint.
    app.processEvents();
    const double fullMs = RepaintMs(full);
    const double screenMs = RepaintMs(screen);
    const double emptyMs = RepaintMs(empty);
    std::printf("Box repaint, %dx%d, median of 200\n", full.width(), full.height());
    std::printf("  full history (%d lines, %d cells): %8.3f ms\n", full.LineCount(), full.Count(), fullMs);
    std::printf("  visible screen only (%d lines):     %8.3f ms\n", screen.LineCount(), screenMs);
    std::printf("  ratio:                              %8.2f (target <= 1.50)\n", fullMs / screenMs);
    std::printf("  empty box (for reference):          %8.3f ms\n", emptyMs);

    // The folder goes last, after both captures have been read into memory and compared.
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
