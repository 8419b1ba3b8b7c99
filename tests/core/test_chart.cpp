#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <filesystem>
#include <csignal>
#include <system_error>
#include <thread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "core/uChartModel.h"
#include "core/uElementBase.h"
#include "core/uSamplingThread.h"
#include "support/filelimit.h"
#include "support/wait.h"

namespace {

constexpr int64_t Ms = 1'000'000; // nanoseconds

// A chart whose sampler the test drives with its own clock.
struct ManualChart {
    explicit ManualChart(int curves = 1, std::size_t maxBytes = TSampleStore::DefaultMaxBytes)
        : Sources(static_cast<std::size_t>(curves))
    {
        std::vector<const TElementBase*> s;
        for (auto& e : Sources)
            s.push_back(&e);
        Model = std::make_unique<TChartModel>(s, false, maxBytes);
    }
    // Starts a run at now and polls every millisecond until `until` (both in ms), as the thread does.
    void Run(int64_t from, int64_t until)
    {
        Model->Start();
        Model->Sampler.BeginRun(from * Ms);
        for (int64_t t = from; t <= until; ++t)
            Model->Sampler.Poll(t * Ms);
        Model->Sampler.EndRun(until * Ms);
        Model->Stop();
    }
    std::vector<int64_t> Times() const
    {
        std::vector<int64_t> t;
        const TSampleStore& s = Model->Samples();
        for (uint64_t i = s.FirstIndex(); i < s.EndIndex(); ++i)
            t.push_back(s.TimeMs(i));
        return t;
    }
    std::vector<TElementBase> Sources;
    std::unique_ptr<TChartModel> Model;
};

// The columns a plain scan over every sample gives.
std::vector<TChartModel::TColumn> ScanColumns(const TSampleStore& s, int curve, double t0, double t1, int columns)
{
    std::vector<TChartModel::TColumn> out(static_cast<std::size_t>(columns));
    auto start = [&](int x) { return TChartModel::ColumnStart(t0, t1, columns, x); };
    int x = 0; // times only grow, so the column only moves right
    for (uint64_t i = s.FirstIndex(); i < s.EndIndex(); ++i) {
        const double t = static_cast<double>(s.TimeMs(i)) / 1000.0;
        while (x < columns && t >= start(x + 1))
            ++x;
        if (x == columns)
            break;
        if (t < start(x))
            continue;
        auto& c = out[x];
        const double v = s.Value(curve, i);
        if (c.Count == 0)
            c.First = v;
        c.Last = v;
        ++c.Count;
        c.Range.Take(v);
    }
    return out;
}

bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

TEST(SampleStore, EveryColumnEqualsAFullScan)
{
    // Long enough to cross pages and every summary level; steps of 1..3 ms so that many
    // samples share a column and some columns stay empty.
    TSampleStore s(2);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    int64_t ms = 0;
    for (uint64_t i = 0; i < 2 * TSampleStore::PageSize + 70'000; ++i) {
        ms += 1 + static_cast<int>(rng() % 3);
        double v[2] = {value(rng), std::sin(static_cast<double>(i) * 0.001) * 5};
        if (i % 9973 == 0)
            v[0] = std::numeric_limits<double>::quiet_NaN();
        s.Append(ms, v);
    }
    const double end = static_cast<double>(ms) / 1000.0;
    const double pageBound = static_cast<double>(s.TimeMs(TSampleStore::PageSize)) / 1000.0;
    struct {
        double t0, t1;
        int columns;
    } cases[] = {
        {0.0, end, 997},                                       // everything, thousands per column
        {-5.0, end + 5.0, 300},                                // beyond both ends
        {pageBound - 65.5, pageBound + 65.6 + 0.0004, 1000},   // across a page bound, odd column width
        {100.0, 100.6, 500},                                   // fewer samples than columns
        {end - 0.05, end + 10.0, 7},                           // the newest few
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t0 << ".." << c.t1 << " in " << c.columns);
        // The bounds as a chart finds them: in rising order, one cursor.
        std::vector<uint64_t> bounds(static_cast<std::size_t>(c.columns) + 1);
        TSampleStore::TCursor cursor;
        for (int x = 0; x <= c.columns; ++x)
            bounds[x] = s.LowerBoundSeconds(TChartModel::ColumnStart(c.t0, c.t1, c.columns, x), cursor);
        for (int curve = 0; curve < 2; ++curve) {
            const auto scan = ScanColumns(s, curve, c.t0, c.t1, c.columns);
            int differing = 0;
            for (int x = 0; x < c.columns; ++x) {
                const auto& want = scan[x];
                const uint64_t from = bounds[x], to = bounds[x + 1];
                const TSampleStore::TSpan got = s.Span(curve, from, to);
                const bool same = to - from == want.Count &&
                                  (want.Count == 0 ||
                                   (SameValue(got.Range.Min, want.Range.Min) && SameValue(got.Range.Max, want.Range.Max) &&
                                    SameValue(got.First, want.First) && SameValue(got.Last, want.Last)));
                differing += same ? 0 : 1;
            }
            EXPECT_EQ(differing, 0) << "curve " << curve;
        }
    }
}

TEST(SampleStore, RangeOfAnySpanEqualsAScan)
{
    // Spans that start and end anywhere: inside one group of 16, across groups at every
    // level, and at the newest end, where a level's newest entry has no split after it yet
    // (stores whose size is a multiple of 16, 256 or 4096) or is only partly filled. Runs of
    // NaN cover whole groups: a gap is no value at any level.
    const uint64_t sizes[] = {1, 15, 16, 17, 4096 + 3 * 256, 2 * 65536 + 3 * 4096, 2 * 65536 + 4096 + 5 * 16 + 7,
                             TSampleStore::PageSize + 300};
    for (uint64_t n : sizes) {
        SCOPED_TRACE(testing::Message() << n << " samples");
        TSampleStore s(1);
        std::mt19937 rng(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> value(-1.0e6, 1.0e6);
        std::vector<double> values;
        for (uint64_t i = 0; i < n; ++i) {
            const bool gap = (i >= 1000 && i < 1040) || (i >= 73'472 && i < 77'924) || i % 7919 == 5;
            const double v = gap ? std::numeric_limits<double>::quiet_NaN() : value(rng);
            s.Append(static_cast<int64_t>(i), &v);
            values.push_back(v);
        }
        std::vector<std::pair<uint64_t, uint64_t>> spans;
        std::uniform_int_distribution<uint64_t> at(0, n - 1);
        std::uniform_int_distribution<int> bits(0, 18);
        for (int k = 0; k < 300; ++k) {
            const uint64_t from = at(rng);
            const uint64_t length = 1 + (rng() & ((uint64_t{1} << bits(rng)) - 1));
            spans.emplace_back(from, std::min(n, from + length));
            spans.emplace_back(n - std::min(n, length), n); // ending at the newest
        }
        spans.emplace_back(0, n);
        int differing = 0;
        for (const auto& [from, to] : spans) {
            TMinMax want = TMinMax::None();
            for (uint64_t i = from; i < to; ++i)
                want.Take(values[i]);
            const TSampleStore::TSpan got = s.Span(0, from, to);
            const TMinMax range = s.Range(0, from, to);
            const bool same = SameValue(got.Range.Min, want.Min) && SameValue(got.Range.Max, want.Max) &&
                              SameValue(range.Min, want.Min) && SameValue(range.Max, want.Max) &&
                              SameValue(got.First, values[from]) && SameValue(got.Last, values[to - 1]);
            if (!same && differing++ == 0)
                ADD_FAILURE() << "first differing span " << from << ".." << to;
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(SampleStore, MemoryIsBoundedAndCompact)
{
    // Room for two pages: the oldest page goes whole and is counted.
    const std::size_t pageBytes = TSampleStore::PageSize * 16;
    TSampleStore s(1, 2 * pageBytes);
    ASSERT_EQ(s.MaxPages(), 2u);
    const double v = 1.0;
    const uint64_t n = 3 * TSampleStore::PageSize + 10;
    for (uint64_t i = 0; i < n; ++i)
        s.Append(static_cast<int64_t>(i) * 10, &v);
    EXPECT_EQ(s.DroppedCount(), 2 * TSampleStore::PageSize);
    EXPECT_EQ(s.Count(), n - s.DroppedCount());
    EXPECT_EQ(s.FirstIndex(), s.DroppedCount());
    EXPECT_EQ(s.TimeMs(s.FirstIndex()), static_cast<int64_t>(s.DroppedCount()) * 10);
    EXPECT_EQ(s.LowerBound(0), s.FirstIndex());
    EXPECT_EQ(s.Range(0, 0, n).Max, 1.0);
    EXPECT_LE(s.BytesUsed(), s.MaxBytes());

    // Full pages: value, time and summary within 16 bytes per sample and curve.
    for (int curves : {1, 4}) {
        TSampleStore full(curves);
        const double vals[4] = {1, 2, 3, 4};
        for (uint64_t i = 0; i < 4 * TSampleStore::PageSize; ++i)
            full.Append(static_cast<int64_t>(i), vals);
        const double perSample = static_cast<double>(full.BytesUsed()) / (full.Count() * curves);
        EXPECT_LE(perSample, 16.0) << curves << " curves";
    }
}

TEST(SampleStore, TimeNeverGoesBackAndLongGapsStartAPage)
{
    TSampleStore s(1);
    const double v = 0;
    s.Append(1000, &v);
    s.Append(900, &v); // taken as 1000
    s.Append(int64_t{1} << 33, &v); // beyond a 32-bit offset from the page start
    EXPECT_EQ(s.TimeMs(1), 1000);
    EXPECT_EQ(s.TimeMs(2), int64_t{1} << 33);
    EXPECT_EQ(s.LowerBound(1001), 2u);
    EXPECT_EQ(s.LowerBoundSeconds(1.0), 0u);
    EXPECT_EQ(s.LowerBoundSeconds(1.0005), 2u);
}

TEST(SampleStore, LowerBoundOnUnevenTimesEqualsAScan)
{
    // The search starts where evenly spread times would put the answer: times that are not
    // evenly spread (bursts of equal stamps, a long pause, a page cut short by a pause beyond
    // 32 bits) must still give the first sample at or after every time.
    struct {
        const char* name;
        std::vector<int64_t> steps; // repeated until the store holds n samples
        uint64_t n;
    } cases[] = {
        {"steady, across a page", {10}, TSampleStore::PageSize + 5'000},
        {"bursts of equal stamps", {0, 0, 0, 0, 0, 0, 0, 50}, 20'000},
        {"one pause in the middle of a page", {1}, 30'000},
        {"pauses beyond a 32-bit offset", {1, 1, 1, int64_t{1} << 32}, 1'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Room for every page however short: the pauses cut hundreds of them.
        TSampleStore s(1, std::size_t{1} << 40);
        std::vector<int64_t> times;
        int64_t ms = 5;
        const double v = 0;
        for (uint64_t i = 0; i < c.n; ++i) {
            ms += c.steps[i % c.steps.size()];
            if (i == c.n / 2 && c.steps.size() == 1 && c.steps[0] == 1)
                ms += 3'600'000;
            s.Append(ms, &v);
            times.push_back(ms);
        }
        int differing = 0;
        // One cursor carried through all the checks, as a chart's columns carry it; the last
        // checks go back to the start, where the cursor points past the answer.
        TSampleStore::TCursor cursor;
        auto check = [&](int64_t at) {
            const auto want = static_cast<uint64_t>(std::lower_bound(times.begin(), times.end(), at) - times.begin());
            differing += s.LowerBound(at) == want ? 0 : 1;
            differing += s.LowerBound(at, cursor) == want ? 0 : 1;
        };
        for (std::size_t i = 0; i < times.size(); i += 1 + i % 97) {
            for (int64_t d : {-1, 0, 1})
                check(times[i] + d);
        }
        check(0);
        check(times.back() + 1);
        EXPECT_EQ(differing, 0);
    }
}

TEST(ChartSampler, TicksAndTimeStamps)
{
    struct {
        const char* what;
        double period;
        int64_t runMs;
        std::vector<int64_t> times;
    } cases[] = {
        {"default period: two samples per 400 ms tick", 0.2, 400, {200, 400}},
        {"fastest period", 0.001, 30, {10, 20, 30}},
        {"0.0125 s runs at 13 ms", 0.0125, 40, {13, 26, 39}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualChart chart;
        chart.Model->SetPeriod(c.period);
        chart.Run(0, c.runMs);
        EXPECT_EQ(chart.Model->Refresh(), c.times.size());
        EXPECT_EQ(chart.Times(), c.times);
    }
}

TEST(ChartSampler, PeriodLimits)
{
    struct {
        double in, stored;
    } cases[] = {{0, 0.01}, {-3, 0.01}, {0.005, 0.01}, {100, 60}, {0.5, 0.5}, {60, 60}};
    for (const auto& c : cases) {
        TChartModel m({nullptr}, false);
        m.SetPeriod(c.in);
        EXPECT_EQ(m.GetPeriod(), c.stored) << c.in;
    }
    TChartModel m({nullptr}, false);
    m.SetPeriod(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m.GetPeriod(), 0.2);
}

TEST(ChartSampler, LateTicksAreCaughtUpOnePeriodAtATime)
{
    ManualChart chart;
    chart.Model->SetPeriod(0.1);
    chart.Model->Start();
    auto& s = chart.Model->Sampler;
    s.BeginRun(0);
    // The thread was held up for 350 ms: three due ticks come at once, stamped when taken.
    EXPECT_EQ(s.Poll(350 * Ms), 0);
    EXPECT_EQ(s.Poll(351 * Ms), 0);
    EXPECT_GT(s.Poll(352 * Ms), 0);
    EXPECT_GT(s.Poll(399 * Ms), 0);
    s.Poll(400 * Ms);
    chart.Model->Refresh();
    EXPECT_EQ(chart.Times(), (std::vector<int64_t>{350, 351, 352, 400}));
}

TEST(ChartSampler, TimeContinuesAcrossAReconnect)
{
    ManualChart chart;
    chart.Run(0, 1000);
    // Ten seconds disconnected, then connected again.
    chart.Run(11'000, 11'400);
    chart.Model->Refresh();
    const auto t = chart.Times();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[4], 1000);
    EXPECT_EQ(t[5], 1200);
    EXPECT_EQ(t[6], 1400);
}

TEST(ChartSampler, ResetIsAppliedByTheSampler)
{
    ManualChart chart;
    auto& m = *chart.Model;
    m.Start();
    m.Sampler.BeginRun(0);
    for (int64_t t = 0; t <= 1000; t += 5)
        m.Sampler.Poll(t * Ms);
    // Samples taken before the sampler noticed the reset belong to the old time.
    m.Reset();
    EXPECT_EQ(m.Samples().Count(), 0u);
    m.Sampler.Poll(1000 * Ms); // the sampler is still between checks: no sample due
    m.Sampler.Poll(1100 * Ms);
    for (int64_t t = 1100; t <= 1500; t += 5)
        m.Sampler.Poll(t * Ms);
    m.Sampler.EndRun(1500 * Ms);
    m.Stop();
    m.Refresh();
    EXPECT_EQ(chart.Times(), (std::vector<int64_t>{200, 400}));
    EXPECT_EQ(m.Sampler.AccumulatedMs(), 500);

    // A reset while disconnected: the next connection starts at 0.
    m.Reset();
    m.Sampler.IdlePoll();
    EXPECT_EQ(m.Sampler.AccumulatedMs(), 0);
    chart.Run(5000, 5200);
    m.Refresh();
    EXPECT_EQ(chart.Times(), (std::vector<int64_t>{200}));
}

TEST(ChartSampler, StalledRefreshLosesNothing)
{
    struct {
        double period;
        int64_t stallMs;
        uint64_t lost;
    } cases[] = {
        {0.01, 10'000, 0},
        {0.01, 60'000, 0},
        {0.2, 60'000, 0},
        {60, 3'600'000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " s, " << c.stallMs << " ms");
        ManualChart chart;
        chart.Model->SetPeriod(c.period);
        chart.Model->Start();
        auto& s = chart.Model->Sampler;
        s.BeginRun(0);
        const int64_t step = chart.Model->Sampler.PeriodMs();
        for (int64_t t = 0; t <= c.stallMs; t += step)
            s.Poll(t * Ms);
        EXPECT_EQ(chart.Model->Refresh(), static_cast<std::size_t>(c.stallMs / step));
        EXPECT_EQ(chart.Model->Lost(), c.lost);
    }

    // Beyond the hand-over's capacity the rest is counted, never silently gone.
    ManualChart chart;
    chart.Model->SetPeriod(0.01);
    chart.Model->Start();
    const std::size_t cap = chart.Model->HandOverCapacity();
    auto& s = chart.Model->Sampler;
    s.BeginRun(0);
    for (std::size_t i = 1; i <= cap + 5; ++i)
        s.Poll(static_cast<int64_t>(i) * 10 * Ms);
    EXPECT_EQ(chart.Model->Refresh(), cap);
    EXPECT_EQ(chart.Model->Lost(), 5u);
}

TEST(ChartWindow, ScrollsPageWiseByTheNewestSample)
{
    ManualChart chart;
    auto& m = *chart.Model;
    m.Start();
    m.Sampler.BeginRun(0);
    auto runTo = [&](int64_t ms) {
        for (int64_t t = 0; t <= ms; t += 5)
            m.Sampler.Poll(t * Ms);
        m.Refresh();
    };
    runTo(20'000);
    EXPECT_EQ(m.ViewTMin(), 0);
    EXPECT_EQ(m.ViewTMax(), 20);
    m.Sampler.Poll(20'200 * Ms);
    m.Refresh();
    EXPECT_EQ(m.ViewTMin(), 20);
    EXPECT_EQ(m.ViewTMax(), 40);

    // Zoomed: the window stays; the pages it fell behind are kept for the return.
    m.ZoomAround(25, 0.5);
    EXPECT_TRUE(m.IsZoomed());
    EXPECT_DOUBLE_EQ(m.ViewTMin(), 22.5);
    EXPECT_DOUBLE_EQ(m.ViewTMax(), 32.5);
    for (int64_t t = 20'200; t <= 61'000; t += 5)
        m.Sampler.Poll(t * Ms);
    m.Refresh();
    EXPECT_DOUBLE_EQ(m.ViewTMin(), 22.5);
    EXPECT_EQ(m.ScrollOffset(), 40);
    m.Pan(-2.5);
    EXPECT_DOUBLE_EQ(m.ViewTMin(), 20);
    m.Follow();
    EXPECT_FALSE(m.IsZoomed());
    EXPECT_EQ(m.ViewTMin(), 60);
    EXPECT_EQ(m.ViewTMax(), 80);

    // A reset goes back to the scales.
    m.Reset();
    EXPECT_EQ(m.ViewTMin(), 0);
    EXPECT_EQ(m.ViewTMax(), 20);
}

TEST(ChartWindow, ScaleSettersKeepTheRange)
{
    struct {
        const char* what;
        void (TChartModel::*set)(double);
        double value;
        double tmin, tmax, ymin, ymax;
    } cases[] = {
        {"time min above max", &TChartModel::SetTMin, 30, 30, 50, 0, 10},
        {"time min below max", &TChartModel::SetTMin, 5, 5, 20, 0, 10},
        {"time max below min", &TChartModel::SetTMax, -4, -24, -4, 0, 10},
        {"time max equal to min", &TChartModel::SetTMax, 0, -20, 0, 0, 10},
        {"value min above max", &TChartModel::SetYMin, 12, 0, 20, 12, 22},
        {"value max below min", &TChartModel::SetYMax, -1, 0, 20, -11, -1},
        {"not a number", &TChartModel::SetYMax, std::numeric_limits<double>::quiet_NaN(), 0, 20, 0, 10},
        {"infinite", &TChartModel::SetTMin, std::numeric_limits<double>::infinity(), 0, 20, 0, 10},
        // The range would be lost in the magnitude: min and max would be one value.
        {"time min that swallows the range", &TChartModel::SetTMin, 1E20, 0, 20, 0, 10},
        {"time max that swallows the range", &TChartModel::SetTMax, -1E20, 0, 20, 0, 10},
        {"value min that swallows the range", &TChartModel::SetYMin, 1E300, 0, 20, 0, 10},
        {"value max that swallows the range", &TChartModel::SetYMax, -1E300, 0, 20, 0, 10},
        {"value max far above min", &TChartModel::SetYMax, 1E300, 0, 20, 0, 1E300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TChartModel m({nullptr}, false);
        (m.*c.set)(c.value);
        EXPECT_EQ(m.GetTMin(), c.tmin);
        EXPECT_EQ(m.GetTMax(), c.tmax);
        EXPECT_EQ(m.GetYMin(), c.ymin);
        EXPECT_EQ(m.GetYMax(), c.ymax);
        EXPECT_EQ(m.ViewTMin(), c.tmin);
        EXPECT_EQ(m.ViewTMax(), c.tmax);
    }
}

TEST(ChartWindow, MarksByClampedCount)
{
    struct {
        int32_t spacing;
        std::size_t marks;
    } cases[] = {{5, 6}, {0, 2}, {-7, 2}, {1, 2}, {100, 101}, {2'000'000'000, 101}};
    for (const auto& c : cases) {
        const auto marks = TChartModel::Marks(0, 20, c.spacing);
        EXPECT_EQ(marks.size(), c.marks) << c.spacing;
        EXPECT_EQ(marks.front(), 0);
        EXPECT_EQ(marks.back(), 20);
    }
    const auto five = TChartModel::Marks(0, 20, 5);
    EXPECT_EQ(five, (std::vector<double>{0, 4, 8, 12, 16, 20}));
}

TEST(ChartData, CsvHasEverySampleOfEveryCurve)
{
    ManualChart chart(2);
    chart.Sources[0].SetValue(1.5);
    chart.Sources[1].SetValue(-0.25);
    chart.Run(0, 400);
    chart.Sources[1].SetValue(std::numeric_limits<double>::quiet_NaN());
    chart.Run(400, 600);
    chart.Model->Refresh();
    std::ostringstream out;
    const int64_t before = TCompareTimer::WallNowMs();
    chart.Model->WriteCsv(out, {"#5", "a,\"b\""});
    // Each row begins with its UTC time; the rest is checked without it.
    std::istringstream in(out.str());
    std::string line, rest;
    std::vector<std::string> utc;
    std::getline(in, line);
    rest = line + "\n";
    while (std::getline(in, line)) {
        utc.push_back(line.substr(0, line.find(',')));
        rest += line.substr(line.find(',') + 1) + "\n";
    }
    EXPECT_EQ(rest, "utc,t,#5,\"a,\"\"b\"\"\"\n"
                    "0.200,1.5,-0.25\n"
                    "0.400,1.5,-0.25\n"
                    "0.600,1.5,NaN\n");
    ASSERT_EQ(utc.size(), 3u);
    for (std::size_t i = 0; i < utc.size(); ++i)
        EXPECT_EQ(utc[i], UtcText(chart.Model->WallMs(i))) << i;
    // The clock of the test's runs is its own, the wall clock the real one: a sample dates from
    // when its run began, to the millisecond.
    EXPECT_LE(std::llabs(chart.Model->WallMs(0) - before), 60'000);
    EXPECT_EQ(chart.Model->WallMs(1) - chart.Model->WallMs(0), 200);
}

TEST(ChartData, UtcTextIsIso8601WithMilliseconds)
{
    struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1'772'366'400'250, "2026-03-01T12:00:00.250Z"},
        {951'782'400'999, "2000-02-29T00:00:00.999Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtcText(c.ms), c.text) << c.ms;
}

TEST(ChartData, CsvExportRefusesWhatIsNoRegularFileAndLeavesNoTruncatedFile)
{
    ManualChart chart(1);
    chart.Sources[0].SetValue(2);
    chart.Run(0, 400000); // some hundred rows, beyond the size limit below
    chart.Model->Refresh();
    char pattern[] = "/tmp/quendar-csv-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string pipe = dir + "/pipe.csv";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A named pipe without a reader: refused at once instead of holding the window.
    EXPECT_FALSE(chart.Model->ExportCsv(pipe, {"a"}));
    EXPECT_FALSE(chart.Model->ExportCsv(dir, {"a"}));

    // A file size limit stands in for a full disk: the cut file does not stay.
    const std::string full = dir + "/full.csv";
    bool written = true;
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Set);
        written = chart.Model->ExportCsv(full, {"a"});
    }
    EXPECT_FALSE(written);
    EXPECT_NE(access(full.c_str(), F_OK), 0);
    EXPECT_TRUE(chart.Model->ExportCsv(full, {"a"}));
    std::filesystem::remove_all(dir);
}

TEST(ChartSampler, ThreadSamplesWhileRunningOnly)
{
    TElementBase source;
    source.SetValue(3.0);
    TChartModel m({&source});
    m.SetPeriod(0.01);
    m.Start();
    EXPECT_TRUE(WaitFor([&] {
        m.Refresh();
        return m.Samples().Count() >= 5;
    }));
    m.Stop();
    m.Refresh();
    const uint64_t n = m.Samples().Count();
    const int64_t last = m.Samples().NewestMs();
    // Nothing arrives after Stop returned; a reconnect continues the time.
    EXPECT_EQ(m.Refresh(), 0u);
    EXPECT_EQ(m.Samples().Count(), n);
    m.Start();
    EXPECT_TRUE(WaitFor([&] {
        m.Refresh();
        return m.Samples().Count() > n;
    }));
    m.Stop();
    m.Refresh();
    EXPECT_GE(m.Samples().TimeMs(n), last);
    EXPECT_EQ(m.Samples().Value(0, n), 3.0);
    for (uint64_t i = 1; i < m.Samples().Count(); ++i)
        EXPECT_LE(m.Samples().TimeMs(i - 1), m.Samples().TimeMs(i));
}

namespace {
std::size_t ThreadsOfProcess()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}
} // namespace

TEST(ChartSampler, ManyChartsShareOneThreadStartedWhenConnected)
{
    TElementBase source;
    source.SetValue(1.0);
    const std::size_t before = ThreadsOfProcess();
    std::vector<std::unique_ptr<TChartModel>> charts;
    for (int i = 0; i < 1000; ++i)
        charts.push_back(std::make_unique<TChartModel>(std::vector<const TElementBase*>{&source}));
    // Not connected: nothing runs for them.
    EXPECT_EQ(ThreadsOfProcess(), before);
    // Connected: the first chart may start the shared thread (a sanitizer may start a helper
    // of its own with it); the other 999 add none.
    ASSERT_TRUE(charts.front()->Start());
    const std::size_t withOne = ThreadsOfProcess();
    EXPECT_LE(withOne, before + 2);
    for (auto& c : charts) {
        if (c != charts.front()) {
            ASSERT_TRUE(c->Start());
        }
    }
    EXPECT_EQ(ThreadsOfProcess(), withOne);
    for (auto& c : charts)
        EXPECT_TRUE(WaitFor([&] {
            c->Refresh();
            return c->Samples().Count() >= 1;
        }));
    for (auto& c : charts)
        c->Stop();
    EXPECT_EQ(TSamplingThread::Shared().Serving(), 0u);
    charts.clear();
    EXPECT_LE(ThreadsOfProcess(), withOne);
}

TEST(ChartSampler, RefusedThreadIsAFailedStartNotAnAbort)
{
    int attempts = 0;
    bool refuse = true;
    TSamplingThread thread([&](std::function<void(std::stop_token)> body) {
        ++attempts;
        if (refuse)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::jthread(std::move(body));
    });
    TElementBase source;
    source.SetValue(2.0);
    TChartModel m({&source});
    m.Sampler.SetThread(&thread);
    m.SetPeriod(0.01);
    EXPECT_FALSE(m.Start());
    EXPECT_TRUE(m.StartFailed());
    EXPECT_FALSE(m.Sampling());
    EXPECT_FALSE(thread.Started());
    m.Stop();
    // The limit is lifted: the next connection samples.
    refuse = false;
    EXPECT_TRUE(m.Start());
    EXPECT_FALSE(m.StartFailed());
    EXPECT_TRUE(WaitFor([&] {
        m.Refresh();
        return m.Samples().Count() >= 2;
    }));
    m.Stop();
    EXPECT_EQ(attempts, 2);
}

TEST(ChartData, CsvWritesZeroForNegativeZero)
{
    ManualChart chart(2);
    chart.Sources[0].SetValue(-0.0);
    chart.Sources[1].SetValue(-1e-300 * 1e-300); // underflows to -0
    chart.Run(0, 200);
    chart.Model->Refresh();
    std::ostringstream out;
    chart.Model->WriteCsv(out, {"a", "b"});
    EXPECT_EQ(out.str().find("-0"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(",0,0\n"), std::string::npos) << out.str();
}
