// The time chart, offscreen at 1000 x 300:
// - redraw of one curve of 10 000 000 samples, all visible, against the same chart with
//   10 000 samples (the redraw must not depend on the history length);
// - the four-curve chart with as many samples as its memory bound keeps;
// - QPainter::drawPolyline of 1 000 000 points with the same pen, the naive baseline;
// - bytes per sample and curve, summary included;
// - the sampling thread's append (sample routine into the hand-over) in ns, with the number of
//   allocations it made, and the p99 jitter of the sampling period at 0.01 s.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "core/uChartModel.h"
#include "core/uCompareTimer.h"
#include "core/uElementBase.h"
#include "instruments/uChartPlot.h"

namespace {

std::atomic<long long> Allocations{0};

constexpr int Width = 1000;
constexpr int Height = 300;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class F>
double Median(int runs, F f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const double t0 = NowMs();
        f();
        t.push_back(NowMs() - t0);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A noisy wave: every column of a dense chart has a real range to draw.
void Fill(TChartModel& m, uint64_t samples, int curves)
{
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0.0, 0.4);
    double v[4];
    for (uint64_t i = 0; i < samples; ++i) {
        for (int c = 0; c < curves; ++c)
            v[c] = 5.0 + 3.0 * std::sin(static_cast<double>(i) * 1e-5 * (c + 1)) + c * 0.5 + noise(rng);
        m.Samples().Append(static_cast<int64_t>(i) * 10, v);
    }
    // Everything visible.
    m.SetTMax(static_cast<double>(samples) / 100.0);
    m.SetTMin(0);
}

double Redraw(TChartModel& m, int runs)
{
    TChartPlot plot(m);
    plot.resize(Width, Height);
    QImage img(Width, Height, QImage::Format_RGB32);
    {
        QPainter p(&img);
        plot.Render(p); // builds the cached background
    }
    return Median(runs, [&] {
        QPainter p(&img);
        plot.Render(p);
    });
}

struct TJitterTarget : ISampleTarget {
    std::vector<int64_t> Times;
    void Sample(int64_t, uint32_t) override
    {
        if (Times.size() < Times.capacity())
            Times.push_back(TCompareTimer::NowNs());
    }
};

} // namespace

void* operator new(std::size_t n)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // History independence.
    TChartModel small({nullptr}, false);
    Fill(small, 10'000, 1);
    const double smallMs = Redraw(small, 200);
    TChartModel big({nullptr}, false);
    Fill(big, 10'000'000, 1);
    const double bigMs = Redraw(big, 100);
    std::vector<uint64_t> bounds;
    const double boundsMs = Median(20, [&] { big.ColumnBounds(0, 100000, 940, bounds); });
    double sink = 0;
    const double columnsMs = Median(20, [&] {
        for (int x = 0; x < 940; ++x)
            sink += big.Column(0, bounds[x], bounds[x + 1]).Range.Max;
    });
    std::printf("  (10 M: column bounds %.3f ms, column ranges %.3f ms, %g)\n", boundsMs, columnsMs, sink > 0 ? 1.0 : 0.0);
    const double bytes = static_cast<double>(big.Samples().BytesUsed()) / static_cast<double>(big.Samples().Count());

    TChartModel four({nullptr, nullptr, nullptr, nullptr}, false);
    Fill(four, 10'000'000, 4);
    const double fourMs = Redraw(four, 100);
    const double fourBytes =
        static_cast<double>(four.Samples().BytesUsed()) / static_cast<double>(four.Samples().Count() * 4);

    // The naive baseline: every point of a 1 000 000-point curve through drawPolyline.
    QPolygon poly(1'000'000);
    for (int i = 0; i < poly.size(); ++i)
        poly[i] = QPoint(i * Width / poly.size(),
                         static_cast<int>(Height / 2 + 100 * std::sin(i * 1e-4) + (i * 7919 % 41) - 20));
    QImage img(Width, Height, QImage::Format_RGB32);
    const double polyMs = Median(5, [&] {
        QPainter p(&img);
        p.setPen(QPen(QColor(240, 70, 28), 1));
        p.drawPolyline(poly);
    });

    // The sampling thread's work per sample: read the value, write the hand-over record.
    TElementBase source;
    source.SetValue(1.5);
    TChartModel sampled({&source}, false);
    sampled.SetPeriod(0.01);
    sampled.Start();
    const std::size_t batch = sampled.HandOverCapacity();
    constexpr int Rounds = 200;
    double appendMs = 0;
    long long appendAllocs = 0;
    for (int r = 0; r < Rounds; ++r) {
        const long long a0 = Allocations.load();
        const double t0 = NowMs();
        for (std::size_t i = 0; i < batch; ++i)
            sampled.Sample(static_cast<int64_t>(i), 0);
        appendMs += NowMs() - t0;
        appendAllocs += Allocations.load() - a0;
        sampled.Refresh();
        sampled.Samples().Clear();
    }
    const double appendNs = appendMs * 1e6 / (static_cast<double>(batch) * Rounds);
    // The hand-over write alone (without reading the instrument's mailbox).
    TSampleHandOver handOver(1);
    handOver.Reserve(batch);
    const double one = 1.5;
    double writeMs = 0;
    long long writeAllocs = 0;
    for (int r = 0; r < Rounds; ++r) {
        const long long a0 = Allocations.load();
        const double t0 = NowMs();
        for (std::size_t i = 0; i < batch; ++i)
            handOver.Write(static_cast<int64_t>(i), 0, &one);
        writeMs += NowMs() - t0;
        writeAllocs += Allocations.load() - a0;
        handOver.Drain([](int64_t, uint32_t, const double*) {});
    }
    const double writeNs = writeMs * 1e6 / (static_cast<double>(batch) * Rounds);
    sampled.Stop();

    // Period jitter at 0.01 s for three seconds.
    TJitterTarget target;
    target.Times.reserve(300);
    {
        TCompareTimer timer(target);
        timer.SetPeriodMs(10);
        timer.Start();
        const double until = NowMs() + 10'000;
        while (target.Times.size() < target.Times.capacity() && NowMs() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        timer.Stop();
    }
    std::vector<double> jitter;
    for (std::size_t i = 1; i < target.Times.size(); ++i)
        jitter.push_back(std::fabs((target.Times[i] - target.Times[i - 1]) / 1e6 - 10.0));
    std::sort(jitter.begin(), jitter.end());
    const double p99 = jitter.empty() ? 0 : jitter[std::min(jitter.size() - 1, jitter.size() * 99 / 100)];

    std::printf("Time chart, offscreen %d x %d (median redraw)\n", Width, Height);
    std::printf("  10 000 samples:                 %8.3f ms\n", smallMs);
    std::printf("  10 000 000 samples:             %8.3f ms (target <= 4 ms)\n", bigMs);
    std::printf("  ratio 10 M / 10 K:              %8.2f (target <= 1.25)\n", smallMs > 0 ? bigMs / smallMs : 0.0);
    std::printf("  four curves, %llu samples each: %8.3f ms (target <= 4 x one curve = %.3f ms)\n",
                static_cast<unsigned long long>(four.Samples().Count()), fourMs, 4 * bigMs);
    std::printf("  drawPolyline of 1 000 000 points:%8.3f ms\n", polyMs);
    std::printf("  baseline / 10 M redraw:         %8.1f x (target >= 100 x)\n", bigMs > 0 ? polyMs / bigMs : 0.0);
    std::printf("Memory\n");
    std::printf("  bytes per sample, one curve:    %8.2f (target <= 16)\n", bytes);
    std::printf("  bytes per sample and curve, four curves (%llu dropped at the bound): %.2f\n",
                static_cast<unsigned long long>(four.Samples().DroppedCount()), fourBytes);
    std::printf("Sampling thread\n");
    std::printf("  append into the hand-over:      %8.1f ns (target <= 50 ns)\n", writeNs);
    std::printf("  sample routine (mailbox read + append): %.1f ns\n", appendNs);
    std::printf("  allocations while sampling:     %8lld (target 0)\n", appendAllocs + writeAllocs);
    std::printf("  period jitter at 0.01 s, p99:   %8.3f ms over %zu periods\n", p99, jitter.size());
    return 0;
}
