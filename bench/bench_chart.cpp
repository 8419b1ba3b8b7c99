// The time chart, offscreen at 1000 x 300:
// - redraw of one curve of 10 000 000 samples, all visible, against the same chart with
//   10 000 samples (the redraw must not depend on the history length), and against 100 000
//   samples (both dense) and the pixel floor: one fillRect per column over the same spans;
//   the noisy wave's columns over 10 000 samples reach further than those over 100, so the
//   history comparison is also made on one picture drawn over both histories;
// - a followed chart that gains one column per tick, against a whole redraw;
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
#include <utility>
#include <vector>

#include "core/uChartModel.h"
#include "core/uCompareTimer.h"
#include "core/uElementBase.h"
#include "instruments/uChartPlot.h"
#include "instruments/uQDXYChart.h"

namespace {

std::atomic<long long> Allocations{0};

constexpr int Width = 1000;
constexpr int Height = 300;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Middle(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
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
    return Middle(std::move(t));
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

// The same picture at any history length: one period of the wave across the view and noise
// of a fixed width, so a column over 100 samples and one over 10 000 cover the same pixels
// and only the history behind them differs.
void FillSamePicture(TChartModel& m, uint64_t samples)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const double step = 2.0 * 3.14159265358979 / static_cast<double>(samples);
    for (uint64_t i = 0; i < samples; ++i) {
        const double v = 5.0 + 3.0 * std::sin(static_cast<double>(i) * step) + noise(rng);
        m.Samples().Append(static_cast<int64_t>(i) * 10, &v);
    }
    m.SetTMax(static_cast<double>(samples) / 100.0);
    m.SetTMin(0);
}

// A chart drawn offscreen; Once() is a whole redraw of its curves (the background stays
// cached), as after a zoom.
struct TRedrawer {
    explicit TRedrawer(TChartModel& m) : Plot(m)
    {
        Plot.resize(Width, Height);
        Once(); // builds the cached background
    }
    void Once()
    {
        Plot.RedrawCurves();
        QPainter p(&Img);
        Plot.Render(p);
    }
    TChartPlot Plot;
    QImage Img{Width, Height, QImage::Format_RGB32};
};

double Redraw(TChartModel& m, int runs)
{
    TRedrawer r(m);
    return Median(runs, [&] { r.Once(); });
}

// Whole redraws of two charts taken in turns, so that both medians come from the same
// moments of a busy machine; milliseconds of a and of b.
std::pair<double, double> RedrawInTurns(TChartModel& a, TChartModel& b, int runs)
{
    TRedrawer ra(a), rb(b);
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(Median(1, [&] { ra.Once(); }));
        tb.push_back(Median(1, [&] { rb.Once(); }));
    }
    return {Middle(ta), Middle(tb)};
}

// The pixel floor: the spans the plot draws for m, each filled by one fillRect, nothing else.
double PixelFloor(TChartModel& m, int runs)
{
    TChartPlot plot(m);
    plot.resize(Width, Height);
    const QRect area = plot.PlotArea();
    std::vector<uint64_t> bounds;
    m.ColumnBounds(m.ViewTMin(), m.ViewTMax(), area.width(), bounds);
    const double scale = area.height() / (m.GetYMax() - m.GetYMin());
    std::vector<QRect> spans;
    for (int x = 0; x < area.width(); ++x) {
        const TMinMax r = m.Column(0, bounds[x], bounds[x + 1]).Range;
        if (r.Empty())
            continue;
        const int top = area.top() + static_cast<int>(std::floor((m.GetYMax() - r.Max) * scale));
        const int bottom = area.top() + static_cast<int>(std::floor((m.GetYMax() - r.Min) * scale));
        spans.emplace_back(area.left() + x - 1, top - 1, 2, bottom - top + 2);
    }
    QImage img(Width, Height, QImage::Format_RGB32);
    const QColor color(240, 70, 28);
    return Median(runs, [&] {
        QPainter p(&img);
        for (const QRect& r : spans)
            p.fillRect(r, color);
    });
}

// A followed chart over 10 M samples that gains one column of samples per tick: what a tick
// costs (bringing the image up to date and putting the changed part on the target), against
// a whole redraw of the same chart.
std::vector<double> PrepareMs;
void Scrolling(double& tickMs, double& wholeMs)
{
    TChartModel m({nullptr}, false);
    Fill(m, 10'000'000, 1);
    // Room to the right: the newest sample is at 100 000 s of a 125 000 s page.
    m.SetTMax(125'000);
    TChartPlot plot(m);
    plot.resize(Width, Height);
    QImage img(Width, Height, QImage::Format_RGB32);
    {
        QPainter p(&img);
        plot.Render(p);
    }
    const double columnSeconds = 125'000.0 / plot.PlotArea().width();
    const auto perColumn = static_cast<uint64_t>(std::ceil(columnSeconds * 100));
    int64_t ms = m.Samples().NewestMs();
    std::mt19937 rng(2);
    std::normal_distribution<double> noise(0.0, 0.4);
    std::vector<double> ticks;
    for (int r = 0; r < 100; ++r) {
        for (uint64_t i = 0; i < perColumn; ++i) {
            ms += 10;
            const double v = 5.0 + 3.0 * std::sin(static_cast<double>(ms) * 1e-6) + noise(rng);
            m.Samples().Append(ms, &v);
        }
        const double t0 = NowMs();
        const QRect changed = plot.Prepare();
        const double t1 = NowMs();
        {
            QPainter p(&img);
            p.drawImage(changed, plot.Image(), changed);
        }
        ticks.push_back(NowMs() - t0);
        PrepareMs.push_back(t1 - t0);
    }
    std::sort(ticks.begin(), ticks.end());
    tickMs = ticks[ticks.size() / 2];
    std::sort(PrepareMs.begin(), PrepareMs.end());
    std::printf("  (scrolling tick: image brought up to date in %.3f ms)\n", PrepareMs[PrepareMs.size() / 2]);
    wholeMs = Median(50, [&] {
        plot.RedrawCurves();
        const QRect changed = plot.Prepare();
        QPainter p(&img);
        p.drawImage(changed, plot.Image(), changed);
    });
}

// An XY chart whose trail holds `points` points of a noisy circle, all inside the ranges:
// the median redraw of the chart, and the bytes per point of its trail. In line style the
// segments joining the points are drawn too.
double XYRedraw(int64_t points, double& bytesPerPoint, bool lines = false)
{
    TQDXYChart chart;
    if (lines)
        chart.SetStyle(TQDXYChart::stLines);
    chart.resize(Width, Height);
    chart.PanelResize();
    chart.SetTrail(static_cast<int32_t>(points));
    chart.SetXMin(-2);
    chart.SetXMax(2);
    chart.SetYMin(-2);
    chart.SetYMax(2);
    TXYModel& m = chart.Chart();
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (int64_t i = 0; i < points; ++i) {
        const double a = static_cast<double>(i) * 1e-3;
        const double xy[2] = {std::cos(a) + noise(rng), std::sin(a) + noise(rng)};
        m.Append(i * 10, xy);
    }
    bytesPerPoint = static_cast<double>(m.BytesUsed()) / static_cast<double>(m.Count());
    QImage img(Width, Height, QImage::Format_RGB32);
    chart.render(&img); // sizes the occupancy raster: one pass over the trail
    return Median(50, [&] { chart.render(&img); });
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
    const double floorMs = PixelFloor(big, 100);
    TChartModel hundredK({nullptr}, false);
    Fill(hundredK, 100'000, 1);
    const double hundredKMs = Redraw(hundredK, 100);
    // Its own pixel floor: a column over 10 000 samples spans more pixels than one over 100, so
    // the two charts differ in what painting alone must cost.
    const double hundredKFloorMs = PixelFloor(hundredK, 100);
    // The same picture drawn over both histories.
    TChartModel sameBig({nullptr}, false);
    FillSamePicture(sameBig, 10'000'000);
    TChartModel sameSmall({nullptr}, false);
    FillSamePicture(sameSmall, 100'000);
    const auto [sameBigMs, sameSmallMs] = RedrawInTurns(sameBig, sameSmall, 200);
    const double sameBigFloorMs = PixelFloor(sameBig, 100);
    const double sameSmallFloorMs = PixelFloor(sameSmall, 100);
    double tickMs = 0, wholeMs = 0;
    Scrolling(tickMs, wholeMs);
    double xyBytesSmall = 0, xyBytes = 0;
    const double xySmallMs = XYRedraw(10'000, xyBytesSmall);
    const double xyBigMs = XYRedraw(10'000'000, xyBytes);
    double xyLineBytes = 0;
    const double xyLinesSmallMs = XYRedraw(10'000, xyLineBytes, true);
    const double xyLinesBigMs = XYRedraw(10'000'000, xyLineBytes, true);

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
        handOver.Drain([](int64_t, uint32_t, const double*, int64_t) {});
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
    std::printf("  ratio 10 M / 10 K:              %8.2f (10 K is sparse: about 10 samples a column)\n",
                smallMs > 0 ? bigMs / smallMs : 0.0);
    std::printf("  four curves, %llu samples each: %8.3f ms (target <= 4 x one curve = %.3f ms)\n",
                static_cast<unsigned long long>(four.Samples().Count()), fourMs, 4 * bigMs);
    std::printf("  100 000 samples (dense):        %8.3f ms\n", hundredKMs);
    std::printf("  ratio 10 M / 100 K:             %8.2f (noisy wave: the pictures differ, see the floors)\n",
                hundredKMs > 0 ? bigMs / hundredKMs : 0.0);
    std::printf("  pixel floor of the 100 K spans: %8.3f ms; floors 10 M / 100 K: %.2f\n", hundredKFloorMs,
                hundredKFloorMs > 0 ? floorMs / hundredKFloorMs : 0.0);
    std::printf("  same picture (one period, noise of fixed width), 10 M: %.3f ms, 100 K: %.3f ms\n", sameBigMs,
                sameSmallMs);
    std::printf("    their pixel floors 10 M / 100 K: %.2f\n", sameSmallFloorMs > 0 ? sameBigFloorMs / sameSmallFloorMs : 0.0);
    std::printf("  ratio same picture 10 M / 100 K: %7.2f (target <= 1.25)\n", sameSmallMs > 0 ? sameBigMs / sameSmallMs : 0.0);
    std::printf("  pixel floor (fillRect per column of the 10 M spans): %.3f ms\n", floorMs);
    std::printf("  ratio 10 M / pixel floor:       %8.2f (target <= 2)\n", floorMs > 0 ? bigMs / floorMs : 0.0);
    std::printf("  ratio four curves / one curve:  %8.2f (target <= 4.5)\n", bigMs > 0 ? fourMs / bigMs : 0.0);
    std::printf("  scrolling, one new column per tick: %.3f ms, whole redraw %.3f ms\n", tickMs, wholeMs);
    std::printf("  ratio tick / whole redraw:      %8.2f (target <= 0.2)\n", wholeMs > 0 ? tickMs / wholeMs : 0.0);
    std::printf("  drawPolyline of 1 000 000 points:%8.3f ms\n", polyMs);
    std::printf("  baseline / 10 M redraw:         %8.1f x (target >= 100 x)\n", bigMs > 0 ? polyMs / bigMs : 0.0);
    std::printf("XY chart, offscreen %d x %d (median redraw of the whole instrument)\n", Width, Height);
    std::printf("  trail of 10 000 points:         %8.3f ms\n", xySmallMs);
    std::printf("  trail of 10 000 000 points:     %8.3f ms\n", xyBigMs);
    std::printf("  ratio 10 M / 10 K:              %8.2f (target <= 1.5)\n", xySmallMs > 0 ? xyBigMs / xySmallMs : 0.0);
    std::printf("  lines, trail of 10 000 points:  %8.3f ms\n", xyLinesSmallMs);
    std::printf("  lines, trail of 10 000 000 points: %5.3f ms\n", xyLinesBigMs);
    std::printf("  ratio lines 10 M / 10 K:        %8.2f (target <= 1.5)\n",
                xyLinesSmallMs > 0 ? xyLinesBigMs / xyLinesSmallMs : 0.0);
    std::printf("Memory\n");
    std::printf("  bytes per sample, one curve:    %8.2f (target <= 16)\n", bytes);
    std::printf("  bytes per sample and curve, four curves (%llu dropped at the bound): %.2f\n",
                static_cast<unsigned long long>(four.Samples().DroppedCount()), fourBytes);
    std::printf("  bytes per point, XY trail of 10 M: %5.2f (target <= 16)\n", xyBytes);
    std::printf("  bytes per point, XY line trail of 10 M: %5.2f (target <= 16)\n", xyLineBytes);
    std::printf("Sampling thread\n");
    std::printf("  append into the hand-over:      %8.1f ns (target <= 50 ns)\n", writeNs);
    std::printf("  sample routine (mailbox read + append): %.1f ns\n", appendNs);
    std::printf("  allocations while sampling:     %8lld (target 0)\n", appendAllocs + writeAllocs);
    std::printf("  period jitter at 0.01 s, p99:   %8.3f ms over %zu periods\n", p99, jitter.size());
    return 0;
}
