/*
 * Carries samples from the sampling thread to a time chart and works out which stretch of time to
 * show. Sample runs on that thread and writes one record into the hand-over; Refresh, on the
 * user-interface thread, drains it into the store, notes the wall-clock anchor of each sample and
 * scrolls. The followed page moves in steps of the time range, while a zoomed window stays put and
 * Offset collects the pages it falls behind. Column bounds and the CSV export read the store by
 * sample index. The reset generation keeps samples from before a reset out of the new time axis.
 */
#include "core/uChartModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "core/uElementBase.h"
#include "core/uRecordFile.h"
#include "expr/uValueText.h"

// The curve count is the number of sources held between 1 and MaxCurves, and the store takes it
// from the hand-over so the two agree.
TChartModel::TChartModel(std::vector<const TElementBase*> sources, bool threaded, std::size_t maxBytes)
    : Sources(std::move(sources)),
      HandOver(static_cast<int>(std::clamp<std::size_t>(Sources.size(), 1, TSampleStore::MaxCurves))),
      Store(HandOver.Curves(), maxBytes), Sampler(*this, threaded)
{
    // Surplus sources are cut off, and an empty list gets one null source, so Sample can index
    // Sources by curve without a range check.
    Sources.resize(static_cast<std::size_t>(HandOver.Curves()), nullptr);
}

TChartModel::~TChartModel()
{
    // Stopped here, while the object is still whole: the sampling thread calls Sample, a virtual
    // method of this class.
    Sampler.Stop();
}

void TChartModel::SetPeriod(double seconds)
{
    // std::clamp would let NaN through, and Start divides by the period. An infinite value is
    // simply clamped.
    if (std::isnan(seconds))
        return;
    Period = std::clamp(seconds, MinPeriod, MaxPeriod);
}

void TChartModel::SetTMin(double v)
{
    const double range = TimeRange();
    // With a scale of 0 to 20, a minimum of 5 gives 5 to 20, while 30 carries the maximum along to
    // 50.
    const double max = v >= TMax ? v + range : TMax;
    if (!std::isfinite(v) || !std::isfinite(max) || !(max > v))
        return;
    TMin = v;
    TMax = max;
    // The page must be back at the new scale before Scroll moves it by whole ranges to the newest
    // sample.
    ResetWindow();
    Scroll();
}

void TChartModel::SetTMax(double v)
{
    const double range = TimeRange();
    const double min = v <= TMin ? v - range : TMin;
    if (!std::isfinite(v) || !std::isfinite(min) || !(v > min))
        return;
    TMax = v;
    TMin = min;
    ResetWindow();
    Scroll();
}

void TChartModel::SetYMin(double v)
{
    const double range = ValueRange();
    const double max = v >= YMax ? v + range : YMax;
    if (!std::isfinite(v) || !std::isfinite(max) || !(max > v))
        return;
    YMin = v;
    YMax = max;
}

void TChartModel::SetYMax(double v)
{
    const double range = ValueRange();
    const double min = v <= YMin ? v - range : YMin;
    if (!std::isfinite(v) || !std::isfinite(min) || !(v > min))
        return;
    YMax = v;
    YMin = min;
}

int TChartModel::MarkCount(int32_t spacing)
{
    return std::clamp<int32_t>(spacing, MinMarks, MaxMarks);
}

std::vector<double> TChartModel::Marks(double min, double max, int32_t spacing)
{
    const int n = MarkCount(spacing);
    std::vector<double> marks;
    marks.reserve(static_cast<std::size_t>(n) + 1);
    // The last mark is max itself, so rounding cannot move it off the scale's end. From 0 to 20
    // with spacing 5 the marks are 0, 4, 8, 12, 16 and 20.
    for (int i = 0; i <= n; ++i)
        marks.push_back(i == n ? max : min + (max - min) * i / n);
    return marks;
}

// Room is reserved before the sampler starts, so that writing a sample never allocates. At a
// period of 0.2 s that is 60 / 0.2 * 1.25 + 64 = 439 records.
bool TChartModel::Start()
{
    // A refresh that stalls for a minute still loses nothing, at any period.
    HandOver.Reserve(static_cast<std::size_t>(std::ceil(HandOverSeconds / Period * 1.25)) + 64);
    Sampler.SetPeriodMs(std::llround(Period * 1000.0));
    Failed = !Sampler.Start();
    return !Failed;
}

void TChartModel::Stop() { Sampler.Stop(); }

// Runs on the sampling thread; Scratch is touched nowhere else and needs no lock of its own. If
// the hand-over is full the sample is dropped and shows up in Lost().
void TChartModel::Sample(int64_t elapsedMs, uint32_t generation)
{
    const int n = HandOver.Curves();
    for (int c = 0; c < n; ++c)
        Scratch[c] = Sources[c] ? Sources[c]->Value() : 0.0;
    HandOver.Write(elapsedMs, generation, Scratch.data(), Sampler.WallAtZeroMs());
}

std::size_t TChartModel::Refresh()
{
    const uint32_t current = Sampler.RequestedGeneration();
    std::size_t appended = 0;
    HandOver.Drain([&](int64_t ms, uint32_t generation, const double* values, int64_t wall) {
        // Sampled before a reset the sampler had not yet applied: belongs to the old time.
        if (generation != current)
            return;
        // Noted before the append, while EndIndex() is still the index this sample is about to
        // get.
        Anchors.Note(Store.EndIndex(), wall, Store.FirstIndex());
        Store.Append(ms, values);
        ++appended;
    });
    if (appended)
        Scroll();
    return appended;
}

void TChartModel::Reset()
{
    // The request raises the generation first, so Refresh discards the older records it drains,
    // and one still being written fails the same check on a later tick. Store and anchors are
    // cleared together because anchors refer to store indices.
    Sampler.RequestReset();
    Refresh();
    Store.Clear();
    Anchors.Clear();
    ResetWindow();
}

int64_t TChartModel::WallMs(uint64_t index) const { return Anchors.ZeroAt(index) + Store.TimeMs(index); }

// Samples of one phase share the same zero, so the first adds an entry and the rest return early.
// With anchors at 0, 100 and 250 and the oldest held index 120, the one at 0 goes and the one at
// 100 stays, as it dates 120 to 249.
void TWallAnchors::Note(uint64_t index, int64_t zeroMs, uint64_t firstHeld)
{
    if (!Anchors.empty() && Anchors.back().ZeroMs == zeroMs)
        return;
    // Anchors older than the held samples say nothing any more; the newest of them still
    // dates the oldest held samples.
    while (Anchors.size() > 1 && Anchors[1].First <= firstHeld)
        Anchors.erase(Anchors.begin());
    Anchors.push_back({index, zeroMs});
}

int64_t TWallAnchors::ZeroAt(uint64_t index) const
{
    // Finds the first anchor beginning after index; the one before it applies. This relies on
    // Anchors being in ascending order, which holds as Note appends with growing indices.
    auto it = std::upper_bound(Anchors.begin(), Anchors.end(), index,
                               [](uint64_t i, const TAnchor& a) { return i < a.First; });
    return it == Anchors.begin() ? 0 : std::prev(it)->ZeroMs;
}

void TChartModel::ResetWindow()
{
    PageTMin = TMin;
    PageTMax = TMax;
    Offset = 0;
    Zoomed = false;
}

void TChartModel::Scroll()
{
    if (Store.Count() == 0)
        return;
    const double range = TimeRange();
    // Two finite ends can still lie an infinite distance apart, and the page arithmetic below
    // would then yield no usable window.
    if (!(range > 0.0) || !std::isfinite(range))
        return;
    const double newest = static_cast<double>(Store.NewestMs()) / 1000.0;
    // The window moves by whole pages to the page of the newest sample, however far that is
    // (a refresh that stalled, a reconnect): it jumps, it never glides.
    auto pages = [range](double behind) { return std::ceil(behind / range) * range; };
    // While zoomed the page itself is left alone and the pages missed are added to Offset, counted
    // from where the page would be by now.
    if (Zoomed) {
        const double limit = PageTMax + Offset;
        if (newest > limit)
            Offset += pages(newest - limit);
        return;
    }
    // After Follow, the pages collected during the zoom are applied in one go.
    if (Offset > 0) {
        PageTMin += Offset;
        PageTMax += Offset;
        Offset = 0;
    }
    // With a page of 0 to 20 and the newest sample at 45, it is 25 behind, which rounds up to two
    // pages: the window becomes 40 to 60. A sample exactly at 20 does not turn the page.
    if (newest > PageTMax) {
        const double shift = pages(newest - PageTMax);
        PageTMin += shift;
        PageTMax += shift;
    }
}

void TChartModel::ZoomAround(double t, double factor)
{
    if (!std::isfinite(t) || !(factor > 0.0) || !std::isfinite(factor))
        return;
    // The first zoom starts from the page on show; later ones build on the zoomed window.
    if (!Zoomed) {
        ZoomTMin = PageTMin;
        ZoomTMax = PageTMax;
        Zoomed = true;
    }
    const double width = ZoomTMax - ZoomTMin;
    const double wanted = std::clamp(width * factor, MinZoomWidth, MaxZoomWidth);
    // The factor is taken again from the clamped width, so t keeps its relative place even at the
    // limits. For 0 to 20, t = 5 and factor 0.5 the window becomes 2.5 to 12.5, with t still a
    // quarter of the way in.
    const double f = width > 0 ? wanted / width : 1.0;
    ZoomTMin = t - (t - ZoomTMin) * f;
    ZoomTMax = ZoomTMin + wanted;
}

void TChartModel::Pan(double dt)
{
    if (!std::isfinite(dt))
        return;
    if (!Zoomed) {
        ZoomTMin = PageTMin;
        ZoomTMax = PageTMax;
        Zoomed = true;
    }
    ZoomTMin += dt;
    ZoomTMax += dt;
}

void TChartModel::Follow()
{
    Zoomed = false;
    Scroll();
}

// Both bounds methods take their column edges from here, so a kept bound and a recomputed one
// agree for the same window.
double TChartModel::ColumnStart(double t0, double t1, int columns, int x)
{
    return t0 + (t1 - t0) * (static_cast<double>(x) / columns);
}

void TChartModel::ColumnBounds(double t0, double t1, int columns, std::vector<uint64_t>& bounds) const
{
    bounds.resize(static_cast<std::size_t>(std::max(0, columns)) + 1);
    // Without columns there is a single bound, so no pair of neighbours forms a range.
    if (columns <= 0) {
        bounds[0] = Store.EndIndex();
        return;
    }
    TSampleStore::TCursor cursor;
    for (int x = 0; x <= columns; ++x)
        bounds[x] = Store.LowerBoundSeconds(ColumnStart(t0, t1, columns, x), cursor);
}

void TChartModel::ColumnBoundsFrom(double t0, double t1, int columns, int from, std::vector<uint64_t>& bounds) const
{
    // Kept bounds are usable only if they were made for the same number of columns; otherwise
    // everything is computed anew. The caller must also pass the same t0 and t1, which cannot be
    // checked here.
    if (columns <= 0 || bounds.size() != static_cast<std::size_t>(columns) + 1 || from <= 0) {
        ColumnBounds(t0, t1, columns, bounds);
        return;
    }
    TSampleStore::TCursor cursor;
    for (int x = from; x <= columns; ++x)
        bounds[x] = Store.LowerBoundSeconds(ColumnStart(t0, t1, columns, x), cursor);
}

TChartModel::TColumn TChartModel::Column(int curve, uint64_t from, uint64_t to) const
{
    // The indices are unsigned, so to - from would wrap to a huge count if the range were
    // reversed.
    if (to <= from)
        return {};
    return {Store.Span(curve, from, to), to - from};
}

void CsvField(std::ostream& out, const std::string& text)
{
    if (text.find_first_of(",\"\n") == std::string::npos) {
        out << text;
        return;
    }
    // A quote inside the text is doubled: a"b is written as "a""b".
    out << '"';
    for (char ch : text) {
        if (ch == '"')
            out << '"';
        out << ch;
    }
    out << '"';
}

std::string UtcText(int64_t ms)
{
    // Rounds down before 1970 too, which keeps the milliseconds between 0 and 999: -1 ms becomes
    // second -1 and 999 ms.
    const int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms - secs * 1000));
    return text;
}

void TChartModel::WriteCsv(std::ostream& out, const std::vector<std::string>& names) const
{
    out << "utc,t";
    for (int c = 0; c < Curves(); ++c) {
        out << ',';
        // A curve without a name still gets an empty field, so the header has as many columns as
        // the rows.
        CsvField(out, c < static_cast<int>(names.size()) ? names[c] : std::string());
    }
    out << '\n';
    char time[32];
    for (uint64_t i = Store.FirstIndex(); i < Store.EndIndex(); ++i) {
        out << UtcText(WallMs(i)) << ',';
        // The sign is written separately because the whole seconds can be 0: -5 ms must read
        // -0.005.
        const int64_t ms = Store.TimeMs(i);
        // Whole milliseconds: three decimals say it exactly, whatever the locale.
        std::snprintf(time, sizeof time, "%s%lld.%03lld", ms < 0 ? "-" : "", static_cast<long long>(std::llabs(ms) / 1000),
                      static_cast<long long>(std::llabs(ms) % 1000));
        out << time;
        for (int c = 0; c < Curves(); ++c) {
            bool valid = false;
            const double v = Store.Value(c, i);
            // Negative zero reads as "-0" in a spreadsheet and means nothing else than 0.
            out << ',' << FloatToTextCheck(v == 0 ? 0.0 : v, valid);
        }
        out << '\n';
    }
}

bool TChartModel::ExportCsv(const std::string& path, const std::vector<std::string>& names) const
{
    return WriteCsvFile(path, [&](std::ostream& out) { WriteCsv(out, names); });
}

bool WriteCsvFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    // Only a regular file is written: a named pipe without a reader would hold the window.
    int error = 0;
    std::FILE* probe = OpenRecordFile(path, false, error);
    if (!probe)
        return false;
    std::fclose(probe);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    write(out);
    // Closed before the check, because buffered data may fail to reach the disk only at this
    // point.
    out.close();
    if (out)
        return true;
    // A full disk: no truncated file is left to be taken for the whole export.
    std::remove(path.c_str());
    return false;
}
