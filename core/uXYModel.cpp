/*
 * Keeps the recent samples of several x/y curves in a ring of limited memory, together with
 * per-pixel counts of the points and joining segments in view. Sample runs on the sampling thread
 * and writes only to the hand-over buffer; Refresh, on the user-interface thread, drains that
 * buffer into the ring through Append. Append updates the counts for just the point that leaves
 * and the one that arrives, while a change of range, zoom, capacity or raster size recounts the
 * whole trail in Rebuild. The two ways agree only while the raster ranges and stored coordinates
 * stay as they were when a point was counted.
 */
#include "core/uXYModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "core/uElementBase.h"
#include "core/uRecordFile.h"
#include "expr/uValueText.h"

namespace {
// A range set by hand: as the time charts, the other end moves by the range when they would
// cross; nothing that is not finite is taken.
bool MoveMin(TXYModel::TRange& r, double v)
{
    // With 0 ... 10 set, a minimum of 12 gives 12 ... 22, while a minimum of 4 leaves the maximum
    // at 10. The last test also refuses values so large that adding the width is lost in rounding.
    const double max = v >= r.Max ? v + (r.Max - r.Min) : r.Max;
    if (!std::isfinite(v) || !std::isfinite(max) || !(max > v))
        return false;
    r = {v, max};
    return true;
}
bool MoveMax(TXYModel::TRange& r, double v)
{
    // The mirror case: with 0 ... 10 set, a maximum of -3 gives -13 ... -3.
    const double min = v <= r.Min ? v - (r.Max - r.Min) : r.Min;
    if (!std::isfinite(v) || !std::isfinite(min) || !(v > min))
        return false;
    r = {min, v};
    return true;
}
// The shortest text that reads back as the stored coordinate; 0 for -0.
std::string CoordinateText(float v)
{
    if (!std::isfinite(v)) {
        bool valid = false;
        return FloatToTextCheck(v, valid);
    }
    if (v == 0)
        return "0";
    char text[32];
    // to_chars ignores the locale, so the decimal sign is a point, and it writes no terminator, so
    // the length comes from r.ptr.
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}
bool Same(const TXYModel::TRange& a, const TXYModel::TRange& b) { return a.Min == b.Min && a.Max == b.Max; }
} // namespace

// CurveCount is declared before Sources, so the size is read before the vector is moved from. An
// empty list still makes one curve, whose null sources read as 0; sources beyond MaxCurves are cut
// off. Resize must run here because Slot divides by Cap, which starts at 0.
TXYModel::TXYModel(std::vector<TSources> sources, bool threaded, std::size_t maxBytes)
    : CurveCount(std::clamp<int>(static_cast<int>(sources.size()), 1, MaxCurves)), Sources(std::move(sources)),
      MaxBytes(maxBytes), HandOver(2 * CurveCount), Sampler(*this, threaded)
{
    Sources.resize(static_cast<std::size_t>(CurveCount));
    Resize(static_cast<uint64_t>(Trail));
}

TXYModel::~TXYModel() { Sampler.Stop(); }

void TXYModel::SetPeriod(double seconds)
{
    // clamp would let NaN through. A new period reaches the sampler at the next Start, not while
    // it runs.
    if (std::isnan(seconds))
        return;
    Period = std::clamp(seconds, TChartModel::MinPeriod, TChartModel::MaxPeriod);
}

void TXYModel::SetTrail(int64_t n)
{
    Trail = std::clamp(n, MinTrail, MaxTrail);
    Resize(static_cast<uint64_t>(Trail));
}

void TXYModel::Resize(uint64_t capacity)
{
    // One curve takes 4 + 8 = 12 bytes per sample, four take 4 + 32 = 36. The bound covers the
    // samples only, not the pixel counts, and at least one sample is kept however small it is.
    const std::size_t perSample = sizeof(uint32_t) + 2 * sizeof(float) * static_cast<std::size_t>(CurveCount);
    const uint64_t cap = std::max<uint64_t>(1, std::min<uint64_t>(capacity, MaxBytes / perSample));
    if (cap == Cap)
        return;
    // The newest points stay, in order from index 0.
    const uint64_t keep = std::min<uint64_t>(Held, cap);
    std::vector<uint32_t> times;
    std::vector<float> xy;
    times.reserve(static_cast<std::size_t>(keep));
    xy.reserve(static_cast<std::size_t>(keep) * 2 * CurveCount);
    // Slot depends on Head and Cap, so the copy has to finish before either changes. Total stays
    // as it is: the newest samples survive, so Total - Held is still the running number of the
    // oldest one, as WallMs expects.
    for (uint64_t i = Held - keep; i < Held; ++i) {
        times.push_back(Times[Slot(i)]);
        const float* p = &Xy[Slot(i) * 2 * CurveCount];
        xy.insert(xy.end(), p, p + 2 * CurveCount);
    }
    Times = std::move(times);
    Xy = std::move(xy);
    Cap = cap;
    Head = 0;
    Held = keep;
    Rebuild();
}

void TXYModel::SetXMin(double v)
{
    // A refused value changes nothing, not even the zoom. An accepted one ends the zoom, but under
    // auto-scale the fitted range remains the one shown.
    if (MoveMin(X, v))
        Follow();
}
void TXYModel::SetXMax(double v)
{
    if (MoveMax(X, v))
        Follow();
}
void TXYModel::SetYMin(double v)
{
    if (MoveMin(Y, v))
        Follow();
}
void TXYModel::SetYMax(double v)
{
    if (MoveMax(Y, v))
        Follow();
}

void TXYModel::SetAutoScale(bool on)
{
    Auto = on;
    Fit();
    Follow();
}

bool TXYModel::Start()
{
    // The buffer is sized before the thread starts: the samples expected in HandOverSeconds, a
    // quarter more, and 64 on top.
    HandOver.Reserve(static_cast<std::size_t>(std::ceil(TChartModel::HandOverSeconds / Period * 1.25)) + 64);
    Sampler.SetPeriodMs(std::llround(Period * 1000.0));
    Failed = !Sampler.Start();
    return !Failed;
}

void TXYModel::Stop() { Sampler.Stop(); }

void TXYModel::Sample(int64_t elapsedMs, uint32_t generation)
{
    // x and y of every curve in the same call: one moment.
    for (int c = 0; c < CurveCount; ++c) {
        // The order x0, y0, x1, y1 ... is the one Append and the ring use. The elements are not
        // owned here and must outlive the sampling.
        Scratch[2 * c] = Sources[c].X ? Sources[c].X->Value() : 0.0;
        Scratch[2 * c + 1] = Sources[c].Y ? Sources[c].Y->Value() : 0.0;
    }
    HandOver.Write(elapsedMs, generation, Scratch.data(), Sampler.WallAtZeroMs());
}

std::size_t TXYModel::Refresh()
{
    const uint32_t current = Sampler.RequestedGeneration();
    std::size_t appended = 0;
    HandOver.Drain([&](int64_t ms, uint32_t generation, const double* values, int64_t wall) {
        // Samples of another generation were taken before the last Reset and are thrown away.
        if (generation != current)
            return;
        Append(ms, values, wall);
        ++appended;
    });
    // Fit scans the whole trail, so it runs once per batch instead of once per sample.
    if (appended && Auto)
        Fit();
    return appended;
}

void TXYModel::Reset()
{
    // The new generation is requested first, so that Refresh drops the old samples still waiting
    // in the buffer instead of leaving them for the emptied trail.
    Sampler.RequestReset();
    Refresh();
    Head = 0;
    Held = 0;
    Times.clear();
    Xy.clear();
    DroppedCount = 0;
    Anchors.Clear();
    Rebuild();
    Follow();
}

void TXYModel::Append(int64_t ms, const double* xy, int64_t wallZeroMs)
{
    // Samples are numbered by Total, which keeps growing through Reset; Total - Held is the number
    // of the oldest one held.
    Anchors.Note(Total, wallZeroMs, Total - Held);
    std::size_t slot;
    if (Held == Cap) {
        slot = Head;
        // Must come before the slot is overwritten: the stored coordinates tell which pixels to
        // take the point and its segment from. With Cap 3 and Head 0, slot 0 and the segment 0-1
        // leave, Head becomes 1, and the new point in slot 0 is later joined to slot 2.
        Count(slot, -1);
        // The oldest point's segment to the next one leaves with it.
        if (Held >= 2)
            CountJoin(slot, Slot(1), -1);
        // A point pushed out by a full trail of the requested length is normal and not counted;
        // only a capacity cut by the memory bound counts as dropping.
        if (Cap < static_cast<uint64_t>(Trail))
            ++DroppedCount;
        Head = static_cast<std::size_t>((Head + 1) % Cap);
    } else {
        slot = Times.size();
        if (Times.size() == Times.capacity()) {
            // Grown by doubling, but never beyond the capacity: memory stays at what is held.
            const std::size_t next = std::min<std::size_t>(static_cast<std::size_t>(Cap),
                                                           std::max<std::size_t>(1024, Times.capacity() * 2));
            Times.reserve(next);
            Xy.reserve(next * 2 * static_cast<std::size_t>(CurveCount));
        }
        Times.push_back(0);
        Xy.resize(Xy.size() + 2 * static_cast<std::size_t>(CurveCount));
        ++Held;
    }
    // Times saturate at the 32-bit limit, about 49.7 days of milliseconds.
    Times[slot] = static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<uint32_t>::max()));
    for (int k = 0; k < 2 * CurveCount; ++k)
        Xy[slot * 2 * CurveCount + k] = static_cast<float>(xy[k]);
    Count(slot, +1);
    if (Held >= 2)
        CountJoin(Slot(Held - 2), slot, +1);
    ++Total;
}

std::size_t TXYModel::BytesUsed() const
{
    std::size_t n = Times.capacity() * sizeof(uint32_t) + Xy.capacity() * sizeof(float);
    for (const auto& o : Occupied)
        n += o.capacity() * sizeof(uint32_t);
    for (const auto& o : Crossed)
        n += o.capacity() * sizeof(uint32_t);
    return n;
}

TXYModel::TRange TXYModel::ViewX() const { return Zoomed ? ZoomX : Auto ? AutoX : X; }
TXYModel::TRange TXYModel::ViewY() const { return Zoomed ? ZoomY : Auto ? AutoY : Y; }

void TXYModel::ZoomAround(double x, double y, double factor)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !(factor > 0.0) || !std::isfinite(factor))
        return;
    if (!Zoomed) {
        // The shown range is copied before Zoomed is set, because from then on ViewX and ViewY
        // return the zoom ranges themselves.
        ZoomX = ViewX();
        ZoomY = ViewY();
        Zoomed = true;
    }
    auto zoom = [factor](TRange& r, double at) {
        const double width = r.Max - r.Min;
        const double wanted = std::clamp(width * factor, TChartModel::MinZoomWidth, TChartModel::MaxZoomWidth);
        // The factor is taken again from the limited width, so the point under `at` keeps its
        // place even at the limits. Zooming 0 ... 10 by 0.5 around 2 gives 1 ... 6, with 2 still a
        // fifth of the way along.
        const double f = width > 0 ? wanted / width : 1.0;
        r.Min = at - (at - r.Min) * f;
        r.Max = r.Min + wanted;
    };
    zoom(ZoomX, x);
    zoom(ZoomY, y);
    Rebuild();
}

void TXYModel::Pan(double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    if (!Zoomed) {
        ZoomX = ViewX();
        ZoomY = ViewY();
        Zoomed = true;
    }
    ZoomX = {ZoomX.Min + dx, ZoomX.Max + dx};
    ZoomY = {ZoomY.Min + dy, ZoomY.Max + dy};
    Rebuild();
}

void TXYModel::Follow()
{
    Zoomed = false;
    Rebuild();
}

void TXYModel::Fit()
{
    if (!Auto)
        return;
    TMinMax ex = TMinMax::None(), ey = TMinMax::None();
    for (uint64_t i = 0; i < Held; ++i)
        for (int c = 0; c < CurveCount; ++c) {
            const double x = XAt(c, i), y = YAt(c, i);
            // A point counts only whole: a gap in one coordinate is no point.
            if (std::isfinite(x) && std::isfinite(y)) {
                ex.Take(x);
                ey.Take(y);
            }
        }
    auto fit = [](TRange& r, const TMinMax& e) {
        if (e.Empty())
            return false;
        const double span = e.Max - e.Min;
        // Values 0 ... 10 give -0.5 ... 10.5, which then stays until a value leaves it or the span
        // falls below 5.5. A constant 100 has no span and gets 95 ... 105.
        const double margin = span > 0 ? span * 0.05 : std::max(1.0, std::fabs(e.Min) * 0.05);
        // Kept while everything fits and fills more than half of it: no rebuild on every tick.
        if (r.Min <= e.Min && e.Max <= r.Max && span * 2 >= r.Max - r.Min && r.Max > r.Min)
            return false;
        r = {e.Min - margin, e.Max + margin};
        return true;
    };
    // A plain | is used so that both axes are fitted; || would skip y whenever x had moved. While
    // zoomed the new ranges are only stored, and Follow brings them into view.
    const bool moved = fit(AutoX, ex) | fit(AutoY, ey);
    if (moved && !Zoomed)
        Rebuild();
}

void TXYModel::SetRaster(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == RasterW && height == RasterH && Same(RasterX, ViewX()) && Same(RasterY, ViewY()))
        return;
    RasterW = width;
    RasterH = height;
    Rebuild();
}

bool TXYModel::Pixel(double x, double y, int& px, int& py) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Row 0 is the top, so y is measured down from the maximum. With x from 0 to 10 on 100 pixels,
    // 2.5 falls in column 25, while 10 itself gives 100 and lies outside. The bounds are tested
    // before the casts, since converting an out-of-range double to int is undefined; the negated
    // form also refuses NaN.
    const double fx = (x - RasterX.Min) / (RasterX.Max - RasterX.Min) * RasterW;
    const double fy = (RasterY.Max - y) / (RasterY.Max - RasterY.Min) * RasterH;
    if (!(fx >= 0 && fx < RasterW && fy >= 0 && fy < RasterH))
        return false;
    px = static_cast<int>(fx);
    py = static_cast<int>(fy);
    return true;
}

void TXYModel::Count(std::size_t slot, int delta)
{
    if (RasterW == 0 || RasterH == 0)
        return;
    for (int c = 0; c < CurveCount; ++c) {
        int px, py;
        // A delta of -1 becomes the largest uint32_t, and unsigned wrap-around makes adding it a
        // subtraction of one.
        if (Pixel(Xy[slot * 2 * CurveCount + 2 * c], Xy[slot * 2 * CurveCount + 2 * c + 1], px, py))
            Occupied[c][static_cast<std::size_t>(py) * RasterW + px] += static_cast<uint32_t>(delta);
    }
}

void TXYModel::SetJoined(bool on)
{
    if (on == Joined)
        return;
    Joined = on;
    Rebuild();
}

void TXYModel::CountJoin(std::size_t from, std::size_t to, int delta)
{
    if (!Joined || RasterW == 0 || RasterH == 0)
        return;
    const std::size_t stride = 2 * static_cast<std::size_t>(CurveCount);
    for (int c = 0; c < CurveCount; ++c) {
        const float* a = &Xy[from * stride + 2 * c];
        const float* b = &Xy[to * stride + 2 * c];
        if (std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(b[0]) && std::isfinite(b[1]))
            CountSegment(Crossed[c], a[0], a[1], b[0], b[1], delta);
    }
}

void TXYModel::CountSegment(std::vector<uint32_t>& counts, double x0, double y0, double x1, double y1, int delta) const
{
    // Into raster coordinates, then clipped to the raster (Liang-Barsky), so a segment between
    // two far-off points that crosses the plot still counts there. Taking a segment away walks
    // the very same pixels: the coordinates are the stored ones and the raster has not changed
    // (a change rebuilds the counts).
    const double sx = RasterW / (RasterX.Max - RasterX.Min), sy = RasterH / (RasterY.Max - RasterY.Min);
    double ax = (x0 - RasterX.Min) * sx, ay = (RasterY.Max - y0) * sy;
    double bx = (x1 - RasterX.Min) * sx, by = (RasterY.Max - y1) * sy;
    const double dx = bx - ax, dy = by - ay;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax, RasterW - ax, ay, RasterH - ay};
    // t0 is where the segment enters the raster and t1 where it leaves, as fractions of its
    // length. On 100 columns a level segment from -50 to 50 has dx 100: the left edge gives t0 =
    // -50 / -100 = 0.5, so it is drawn from column 0 to 50. A zero p means parallel to that edge,
    // and then a negative q means wholly outside.
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (!(t0 <= t1))
        return;
    // Clipping can leave a coordinate equal to the size, such as 100 of 100, which belongs in the
    // last pixel. With both ends inside, the walk below needs no bounds checks.
    auto pixel = [](double v, int size) { return std::clamp(static_cast<int>(std::floor(v)), 0, size - 1); };
    int px = pixel(ax + t0 * dx, RasterW), py = pixel(ay + t0 * dy, RasterH);
    const int ex = pixel(ax + t1 * dx, RasterW), ey = pixel(ay + t1 * dy, RasterH);
    // Bresenham: every pixel of the segment once.
    const int stepX = px < ex ? 1 : -1, stepY = py < ey ? 1 : -1;
    const int w = std::abs(ex - px), h = -std::abs(ey - py);
    int err = w + h;
    while (true) {
        counts[static_cast<std::size_t>(py) * RasterW + px] += static_cast<uint32_t>(delta);
        if (px == ex && py == ey)
            break;
        // Both tests use the same e2, taken before err changes, so one step may move in x and y
        // together. From (0,0) to (3,1) the walk counts (0,0), (1,0), (2,1) and (3,1). Two equal
        // points count one pixel.
        const int e2 = 2 * err;
        if (e2 >= h) {
            err += h;
            px += stepX;
        }
        if (e2 <= w) {
            err += w;
            py += stepY;
        }
    }
}

void TXYModel::Rebuild()
{
    // The ranges are fixed first because Pixel and CountSegment map through them for every count
    // below.
    RasterX = ViewX();
    RasterY = ViewY();
    ++Version;
    const std::size_t pixels = static_cast<std::size_t>(RasterW) * RasterH;
    for (int c = 0; c < CurveCount; ++c) {
        Occupied[c].assign(pixels, 0);
        if (Joined)
            Crossed[c].assign(pixels, 0);
        else
            std::vector<uint32_t>().swap(Crossed[c]);
    }
    for (uint64_t i = 0; i < Held; ++i) {
        Count(Slot(i), +1);
        if (i > 0)
            CountJoin(Slot(i - 1), Slot(i), +1);
    }
}

void TXYModel::WriteCsv(std::ostream& out, const std::vector<std::string>& captions) const
{
    out << "utc,t";
    for (int c = 0; c < CurveCount; ++c) {
        // A curve without a caption still gets its two columns, headed " x" and " y".
        const std::string name = c < static_cast<int>(captions.size()) ? captions[c] : std::string();
        out << ',';
        CsvField(out, name + " x");
        out << ',';
        CsvField(out, name + " y");
    }
    out << '\n';
    char time[32];
    for (uint64_t i = 0; i < Held; ++i) {
        const int64_t ms = TimeMs(i);
        // Whole numbers keep the text free of rounding and locale: 61005 ms becomes 61.005. Append
        // stores no negative times, so the remainder is never negative.
        std::snprintf(time, sizeof time, "%lld.%03lld", static_cast<long long>(ms / 1000),
                      static_cast<long long>(ms % 1000));
        out << UtcText(WallMs(i)) << ',' << time;
        for (int k = 0; k < 2 * CurveCount; ++k) {
            out << ',' << CoordinateText(Xy[Slot(i) * 2 * CurveCount + k]);
        }
        out << '\n';
    }
}

bool TXYModel::ExportCsv(const std::string& path, const std::vector<std::string>& captions) const
{
    return WriteCsvFile(path, [&](std::ostream& out) { WriteCsv(out, captions); });
}
