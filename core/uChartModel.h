#pragma once
// Everything of a time chart that is not drawing: its settings, the sampling thread with the
// hand-over, the sample store, the page-wise scrolling of the time window, the zoom state,
// the per-column ranges the plot draws, the axis marks and the CSV export. The chart widgets
// own one and call Refresh on every tick of the refresh timer.

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/uCompareTimer.h"
#include "core/uSampleStore.h"

class TElementBase;

// Where each running phase of a sampled chart begins among its samples, with the wall clock
// at its elapsed 0: a sample's UTC time is that plus its elapsed time. One entry per phase.
class TWallAnchors {
public:
    // Before appending the sample at `index` sampled with run anchor zeroMs; firstHeld is the
    // oldest index still held (older anchors are let go).
    void Note(uint64_t index, int64_t zeroMs, uint64_t firstHeld);
    int64_t ZeroAt(uint64_t index) const;
    void Clear() { Anchors.clear(); }

private:
    struct TAnchor {
        uint64_t First;
        int64_t ZeroMs;
    };
    std::vector<TAnchor> Anchors;
};

// A UTC time as ISO 8601 with milliseconds ("2026-03-01T12:00:00.250Z").
std::string UtcText(int64_t ms);
// Writes a CSV file through write: only a regular file (a named pipe would hold the window),
// and a file cut short (a full disk) is removed. False when it could not be written whole.
bool WriteCsvFile(const std::string& path, const std::function<void(std::ostream&)>& write);
// One CSV field, quoted when it holds a comma, a quote or a line break.
void CsvField(std::ostream& out, const std::string& text);

class TChartModel : public ISampleTarget {
public:
    static constexpr double MinPeriod = 0.01;
    static constexpr double MaxPeriod = 60.0;
    // The hand-over holds at least this long a stalled refresh at the chosen period.
    static constexpr double HandOverSeconds = 60.0;
    // Axis mark counts as drawn: whatever a file says, between these.
    static constexpr int MinMarks = 1;
    static constexpr int MaxMarks = 100;
    // A zoomed time window is kept between these widths (seconds).
    static constexpr double MinZoomWidth = 0.001;
    static constexpr double MaxZoomWidth = 1.0e9;

    // sources: one instrument per curve, read by the sampling thread (null reads 0).
    // threaded false: the sampler has no thread; tests drive Sampler's steps.
    TChartModel(std::vector<const TElementBase*> sources, bool threaded = true,
                std::size_t maxBytes = TSampleStore::DefaultMaxBytes);
    ~TChartModel() override;

    int Curves() const { return Store.Curves(); }

    // ---- settings (values below 0.01 s become 0.01, above 60 become 60) ----
    double GetPeriod() const { return Period; }
    void SetPeriod(double seconds);
    double GetTMin() const { return TMin; }
    double GetTMax() const { return TMax; }
    double GetYMin() const { return YMin; }
    double GetYMax() const { return YMax; }
    // A minimum not below the maximum moves the maximum to minimum + range first; a maximum
    // not above the minimum moves the minimum likewise. The time window starts again at the
    // scale and follows the newest sample from there. A value whose range would vanish (the
    // range is lost in its magnitude, as 20 is in 1E20) is refused: min and max stay apart.
    void SetTMin(double v);
    void SetTMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    double TimeRange() const { return TMax - TMin; }
    double ValueRange() const { return YMax - YMin; }
    // Stored as written, drawn clamped (MarkCount).
    int32_t SpacingX = 5;
    int32_t SpacingY = 5;
    static int MarkCount(int32_t spacing);
    // min, min + step, ..., max: count + 1 marks.
    static std::vector<double> Marks(double min, double max, int32_t spacing);

    // ---- connection ----
    // Sizes the hand-over for the period and starts sampling at the period in whole ms. False
    // (and StartFailed until the next start) when the sampling thread could not be started.
    bool Start();
    bool StartFailed() const { return Failed; }
    // No sample is taken after Stop returns.
    void Stop();
    bool Sampling() const { return Sampler.Running(); }

    // ---- refresh tick (user-interface thread) ----
    // Moves the handed-over samples into the store and scrolls. Returns how many arrived.
    std::size_t Refresh();
    // The time starts again from 0: the sampler is asked to reset, what it sampled before is
    // discarded (also what is still on its way), the store empties and the window returns to
    // the scales.
    void Reset();

    // ---- the time window ----
    // What is shown: the zoomed window, or the followed page.
    double ViewTMin() const { return Zoomed ? ZoomTMin : PageTMin; }
    double ViewTMax() const { return Zoomed ? ZoomTMax : PageTMax; }
    bool IsZoomed() const { return Zoomed; }
    // Pages the followed window has fallen behind while zoomed.
    double ScrollOffset() const { return Offset; }
    // Wheel: width times factor around time t (factor < 1 zooms in).
    void ZoomAround(double t, double factor);
    // Drag: shifts the shown window by dt seconds.
    void Pan(double dt);
    // Double-click: back to following the newest page.
    void Follow();

    // ---- data ----
    const TSampleStore& Samples() const { return Store; }
    TSampleStore& Samples() { return Store; }
    uint64_t Lost() const { return HandOver.Lost(); }
    uint64_t Dropped() const { return Store.DroppedCount(); }
    std::size_t HandOverCapacity() const { return HandOver.Capacity(); }

    // What the plot draws in one pixel column of one curve.
    struct TColumn : TSampleStore::TSpan {
        uint64_t Count = 0;
    };
    // Index bounds of `columns` columns of equal width over [t0, t1): column x holds the
    // samples whose time t satisfies ColumnStart(x) <= t < ColumnStart(x + 1).
    void ColumnBounds(double t0, double t1, int columns, std::vector<uint64_t>& bounds) const;
    // The same from column `from` on, the bounds before it kept (after samples were appended
    // whose times are all at or after ColumnStart(from)).
    void ColumnBoundsFrom(double t0, double t1, int columns, int from, std::vector<uint64_t>& bounds) const;
    static double ColumnStart(double t0, double t1, int columns, int x);
    TColumn Column(int curve, uint64_t from, uint64_t to) const;

    // UTC wall-clock milliseconds of a held sample (since 1970).
    int64_t WallMs(uint64_t index) const;
    // Every sample of every curve: a header line ("utc", "t" and the curves' captions), then
    // per sample its UTC time (ISO 8601 with milliseconds), the seconds since the chart started
    // and one value per curve, comma-separated, "." as decimal point.
    void WriteCsv(std::ostream& out, const std::vector<std::string>& names) const;
    bool ExportCsv(const std::string& path, const std::vector<std::string>& names) const;

    // Sampling thread.
    void Sample(int64_t elapsedMs, uint32_t generation) override;

private:
    void Scroll();
    void ResetWindow();

    std::vector<const TElementBase*> Sources;
    double Period = 0.2;
    double TMin = 0, TMax = 20, YMin = 0, YMax = 10;
    TSampleHandOver HandOver;
    TSampleStore Store;
    std::array<double, TSampleStore::MaxCurves> Scratch{};
    TWallAnchors Anchors;

    double PageTMin = 0, PageTMax = 20;
    bool Zoomed = false;
    double ZoomTMin = 0, ZoomTMax = 20;
    double Offset = 0;
    bool Failed = false;

public:
    // Last, so that it leaves the sampling thread before anything it writes into goes. Tests
    // without a thread drive its steps with their own clock.
    TCompareTimer Sampler;
};
