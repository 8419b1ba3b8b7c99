#pragma once
// Everything of an XY chart that is not drawing: up to four curves, each a pair of sources (x
// and y) read by the shared sampling thread in the same call, so a point never pairs an x of
// one moment with a y of another; the trail of the last N samples in bounded memory; the axis
// ranges or auto-scale; zoom and pan; the pixel occupancy of points and of the segments that
// join them, which the plot draws from, so a redraw costs the raster's pixels, not the trail;
// the CSV export.
//
// A sample holds a 4-byte time and per curve two 4-byte coordinates: 12 bytes per point for
// one curve, less per point with more curves. Beyond MaxBytes the trail is shorter than asked
// and what leaves it early is counted as dropped. Used only by the user-interface thread, apart
// from Sample.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/uChartModel.h"
#include "core/uCompareTimer.h"

class TElementBase;

class TXYModel : public ISampleTarget {
public:
    static constexpr int MaxCurves = 4;
    static constexpr int64_t MinTrail = 1;
    static constexpr int64_t MaxTrail = 10'000'000;
    static constexpr int64_t DefaultTrail = 10'000;

    struct TSources {
        const TElementBase* X = nullptr;
        const TElementBase* Y = nullptr;
    };
    struct TRange {
        double Min, Max;
    };

    // threaded false: tests drive Sampler's steps.
    TXYModel(std::vector<TSources> sources, bool threaded = true,
             std::size_t maxBytes = TSampleStore::DefaultMaxBytes);
    ~TXYModel() override;

    int Curves() const { return CurveCount; }

    // ---- settings ----
    double GetPeriod() const { return Period; }
    void SetPeriod(double seconds); // as the time charts: 0.01 ... 60 s
    int64_t GetTrail() const { return Trail; }
    // 1 ... 10 000 000; a shorter trail lets the oldest points go.
    void SetTrail(int64_t n);
    // Points held at most: the trail, or fewer when the memory bound allows fewer.
    uint64_t Capacity() const { return Cap; }
    double GetXMin() const { return X.Min; }
    double GetXMax() const { return X.Max; }
    double GetYMin() const { return Y.Min; }
    double GetYMax() const { return Y.Max; }
    // As the time charts: a minimum not below the maximum moves the maximum by the range.
    void SetXMin(double v);
    void SetXMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    bool GetAutoScale() const { return Auto; }
    void SetAutoScale(bool on);

    // ---- connection and ticks ----
    bool Start();
    void Stop();
    bool Sampling() const { return Sampler.Running(); }
    bool StartFailed() const { return Failed; }
    // Moves the handed-over samples into the trail. Returns how many arrived.
    std::size_t Refresh();
    // Empties the trail; the time starts again from 0.
    void Reset();
    // Sampling thread.
    void Sample(int64_t elapsedMs, uint32_t generation) override;

    // ---- the trail (index 0 is the oldest held) ----
    uint64_t Count() const { return Held; }
    double XAt(int curve, uint64_t i) const { return Xy[Slot(i) * 2 * CurveCount + 2 * curve]; }
    double YAt(int curve, uint64_t i) const { return Xy[Slot(i) * 2 * CurveCount + 2 * curve + 1]; }
    int64_t TimeMs(uint64_t i) const { return Times[Slot(i)]; }
    int64_t WallMs(uint64_t i) const { return Anchors.ZeroAt(Total - Held + i) + TimeMs(i); }
    // Appends one sample (x, y per curve); tests and the refresh use it.
    void Append(int64_t ms, const double* xy, int64_t wallZeroMs = 0);
    uint64_t Dropped() const { return DroppedCount; }
    uint64_t Lost() const { return HandOver.Lost(); }
    std::size_t BytesUsed() const;

    // ---- what is shown ----
    TRange ViewX() const;
    TRange ViewY() const;
    bool IsZoomed() const { return Zoomed; }
    void ZoomAround(double x, double y, double factor);
    void Pan(double dx, double dy);
    void Follow();

    // ---- pixel occupancy of the shown ranges ----
    // Sizes the raster; every point inside the shown ranges counts in the pixel it falls in.
    // Kept up to date as points arrive and leave; rebuilt when the size or the ranges change.
    void SetRaster(int width, int height);
    int RasterWidth() const { return RasterW; }
    int RasterHeight() const { return RasterH; }
    // Joined (line style): the segments between consecutive points of a curve count too, in
    // every pixel they pass (clipped to the raster), added when their second point arrives and
    // taken away when their first point leaves. A gap in either point breaks the line.
    void SetJoined(bool on);
    bool GetJoined() const { return Joined; }
    // Segments of a curve passing pixel (px, py); 0 unless joined.
    uint32_t Crossings(int curve, int px, int py) const
    {
        return Joined ? Crossed[curve][static_cast<std::size_t>(py) * RasterW + px] : 0;
    }
    // One raster row of a curve's point counts and segment counts (RasterWidth() entries,
    // py counted from the top); the segment row is null unless joined.
    const uint32_t* OccupancyRow(int curve, int py) const
    {
        return Occupied[curve].data() + static_cast<std::size_t>(py) * RasterW;
    }
    const uint32_t* CrossingsRow(int curve, int py) const
    {
        return Joined ? Crossed[curve].data() + static_cast<std::size_t>(py) * RasterW : nullptr;
    }
    // Changes with every rebuild of the raster (the plot redraws whole then).
    uint64_t RasterVersion() const { return Version; }

    // Header "utc", "t", then "<caption> x" and "<caption> y" per curve; a row per sample.
    void WriteCsv(std::ostream& out, const std::vector<std::string>& captions) const;
    bool ExportCsv(const std::string& path, const std::vector<std::string>& captions) const;

private:
    std::size_t Slot(uint64_t i) const { return static_cast<std::size_t>((Head + i) % Cap); }
    void Resize(uint64_t capacity);
    bool Pixel(double x, double y, int& px, int& py) const;
    void Count(std::size_t slot, int delta);
    // The segments from the point in slot `from` to the one in slot `to`, every curve.
    void CountJoin(std::size_t from, std::size_t to, int delta);
    void CountSegment(std::vector<uint32_t>& counts, double x0, double y0, double x1, double y1, int delta) const;
    void Rebuild();
    void Fit();

    int CurveCount;
    std::vector<TSources> Sources;
    std::size_t MaxBytes;
    double Period = 0.2;
    int64_t Trail = DefaultTrail;
    TRange X{0, 10}, Y{0, 10};
    bool Auto = false;
    bool Failed = false;
    bool Zoomed = false;
    TRange ZoomX{0, 10}, ZoomY{0, 10};
    TRange AutoX{0, 10}, AutoY{0, 10};

    TSampleHandOver HandOver;
    std::array<double, 2 * MaxCurves> Scratch{};
    // The ring: Held samples from Head on.
    uint64_t Cap = 0;
    std::size_t Head = 0;
    uint64_t Held = 0;
    uint64_t Total = 0;
    uint64_t DroppedCount = 0;
    std::vector<uint32_t> Times;
    std::vector<float> Xy;
    TWallAnchors Anchors;

    int RasterW = 0, RasterH = 0;
    TRange RasterX{0, 0}, RasterY{0, 0};
    std::array<std::vector<uint32_t>, MaxCurves> Occupied;
    bool Joined = false;
    std::array<std::vector<uint32_t>, MaxCurves> Crossed;
    uint64_t Version = 0;

public:
    // Last, so that it leaves the sampling thread before anything it writes into goes.
    TCompareTimer Sampler;
};
