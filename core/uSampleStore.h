#pragma once
// The samples of one time chart: a time stamp and one value per curve for every sample, kept
// in pages of 262 144 records, with a min/max summary that answers "lowest and highest value
// in this index range" in a few dozen reads whatever the history length. That is what lets a
// chart redraw a day at 0.01 s (8.64 million samples) per pixel column in one frame.
//
// Per sample and curve: 8 bytes of value, a 4-byte time shared by the curves, and about three
// bytes of summary: 16 bytes of min/max per 16 samples, per 256, per 4096 and per 65 536, and
// 32 bytes of splits (below) per 16, per 256 and per 4096: a range bound then costs the 16
// raw samples around it and one split per level, the reads a redraw of a long history waits
// for. Pages are large for the same reason: with pages a quarter the size, the column reads
// of a 10-million-sample redraw took half as long again.
// Memory is bounded: beyond MaxBytes the oldest page goes whole and its samples are counted
// as dropped. Used only by the user-interface thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct TMinMax {
    // An empty range (or one of NaN only) has Min > Max.
    double Min;
    double Max;
    bool Empty() const { return !(Min <= Max); }
    static TMinMax None();
    void Take(double v)
    {
        // NaN fails both comparisons and is left out: a domain error is a gap, not a value.
        if (v < Min)
            Min = v;
        if (v > Max)
            Max = v;
    }
    // Takes v and tells whether that moved either end.
    bool Widen(double v)
    {
        const bool moved = v < Min || v > Max;
        Take(v);
        return moved;
    }
    void Take(const TMinMax& m)
    {
        if (m.Min < Min)
            Min = m.Min;
        if (m.Max > Max)
            Max = m.Max;
    }
};

class TSampleStore {
public:
    static constexpr int MaxCurves = 4;
    static constexpr std::size_t PageBits = 18;
    static constexpr std::size_t PageSize = std::size_t{1} << PageBits;
    // Each summary level covers 16 entries of the level below.
    static constexpr int FanBits = 4;
    static constexpr int Levels = 4; // blocks of 16, 256, 4096 and 65 536 samples
    static constexpr std::size_t DefaultMaxBytes = std::size_t{256} << 20;

    explicit TSampleStore(int curves, std::size_t maxBytes = DefaultMaxBytes);

    int Curves() const { return CurveCount; }
    // Appends one sample; values holds one value per curve. Time stamps never go back (a
    // stamp earlier than the newest is taken as the newest).
    void Append(int64_t ms, const double* values);
    void Clear();

    // Samples held; their indices run from FirstIndex() to FirstIndex() + Count() - 1 and keep
    // counting across dropped pages.
    uint64_t Count() const { return Total - Dropped; }
    uint64_t FirstIndex() const { return Dropped; }
    uint64_t EndIndex() const { return Total; }
    // Samples given up to keep within MaxBytes since the last Clear.
    uint64_t DroppedCount() const { return Dropped; }
    std::size_t MaxBytes() const { return Limit; }

    int64_t TimeMs(uint64_t index) const;
    double Value(int curve, uint64_t index) const;
    int64_t NewestMs() const { return Count() ? LastMs : 0; }

    // Where the search of the previous bound ended: bounds asked for in rising time (the
    // columns of a chart) each start there instead of searching all pages, and do not wait
    // on one another. A cursor from another order costs time, never the answer.
    struct TCursor {
        std::size_t Page = 0;
    };
    // The first index whose time is at least ms (EndIndex() when none).
    uint64_t LowerBound(int64_t ms) const;
    uint64_t LowerBound(int64_t ms, TCursor& cursor) const;
    // The first index whose time in seconds is at least t: the same comparison the column
    // bounds use, so a sample on a boundary belongs to exactly one column.
    uint64_t LowerBoundSeconds(double t) const;
    uint64_t LowerBoundSeconds(double t, TCursor& cursor) const;
    // Lowest and highest value of a curve over the indices [from, to).
    TMinMax Range(int curve, uint64_t from, uint64_t to) const;
    // The range with the values at its ends, from one look-up of its pages: what a chart
    // draws per column (First and Last stay 0 when no index of [from, to) is held).
    struct TSpan {
        TMinMax Range = TMinMax::None();
        double First = 0;
        double Last = 0;
    };
    TSpan Span(int curve, uint64_t from, uint64_t to) const;
    // Hints that Span (or Range) of a range starting or ending at index comes soon: a chart
    // asks for columns some way ahead, so that the memory reads of many columns overlap
    // instead of waiting one after the other on a long history.
    void PrefetchRange(int curve, uint64_t index) const;

    // Bytes held for samples and summary (capacities, not only what is used).
    std::size_t BytesUsed() const;
    // Pages kept at most: MaxBytes over the size of a full page, at least two.
    std::size_t MaxPages() const { return PageLimit; }

private:
    static constexpr std::size_t GroupMask = (std::size_t{1} << FanBits) - 1;
    // What lies either side of the start of an entry within its group of 16 at one summary
    // level: a range bound there reads this one entry instead of up to 15 on each side.
    struct TSplit {
        TMinMax Left;  // the group's entries before it
        TMinMax Right; // it and the group's entries after it
    };
    struct TCurvePage {
        std::vector<double> Raw;
        std::array<std::vector<TMinMax>, Levels> Summary;
        // For the summary levels a range peels (the page level has no group above it).
        std::array<std::vector<TSplit>, Levels - 1> Splits;
    };
    struct TPage {
        uint64_t First = 0; // index of its first sample
        int64_t BaseMs = 0;
        std::vector<uint32_t> Offsets; // time minus BaseMs
        std::array<TCurvePage, MaxCurves> Curve;
        std::size_t Count() const { return Offsets.size(); }
        int64_t Ms(std::size_t i) const { return BaseMs + Offsets[i]; }
    };

    std::size_t PageBytes(const TPage& p) const;
    std::size_t FullPageBytes() const;
    void NewPage(int64_t ms);
    void DropOldest();
    const TPage& PageOf(uint64_t index, std::size_t& local) const;
    std::size_t PageIndexOf(uint64_t index) const;
    TMinMax PageRange(const TCurvePage& c, std::size_t from, std::size_t to) const;
    const TPage* PageAtOrAfter(int64_t ms, TCursor& cursor) const;
    // The first position in ascending time offsets whose offset is at least v (o.size() when none).
    static std::size_t FirstAtLeast(const std::vector<uint32_t>& o, uint32_t v);
    // Where v would be if the offsets were evenly spread (o not empty).
    static std::size_t Proportional(const std::vector<uint32_t>& o, uint32_t v);

    int CurveCount;
    std::size_t Limit;
    std::deque<std::unique_ptr<TPage>> Pages;
    uint64_t Total = 0;
    uint64_t Dropped = 0;
    int64_t LastMs = 0;
    std::size_t PageLimit;
};
