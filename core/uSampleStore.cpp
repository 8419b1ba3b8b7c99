#include "core/uSampleStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

TMinMax TMinMax::None()
{
    return {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
}

namespace {
TMinMax Joined(TMinMax a, const TMinMax& b)
{
    a.Take(b);
    return a;
}
} // namespace

TSampleStore::TSampleStore(int curves, std::size_t maxBytes)
    : CurveCount(std::clamp(curves, 1, MaxCurves)), Limit(maxBytes)
{
    PageLimit = std::max<std::size_t>(2, Limit / FullPageBytes());
}

std::size_t TSampleStore::FullPageBytes() const
{
    std::size_t perCurve = PageSize * sizeof(double);
    for (int k = 1; k <= Levels; ++k)
        perCurve += (PageSize >> (FanBits * k)) * sizeof(TMinMax);
    for (int k = 1; k < Levels; ++k)
        perCurve += (PageSize >> (FanBits * k)) * sizeof(TSplit);
    return PageSize * sizeof(uint32_t) + static_cast<std::size_t>(CurveCount) * perCurve;
}

std::size_t TSampleStore::PageBytes(const TPage& p) const
{
    std::size_t bytes = sizeof(TPage) + p.Offsets.capacity() * sizeof(uint32_t);
    for (int c = 0; c < CurveCount; ++c) {
        bytes += p.Curve[c].Raw.capacity() * sizeof(double);
        for (const auto& level : p.Curve[c].Summary)
            bytes += level.capacity() * sizeof(TMinMax);
        for (const auto& level : p.Curve[c].Splits)
            bytes += level.capacity() * sizeof(TSplit);
    }
    return bytes;
}

std::size_t TSampleStore::BytesUsed() const
{
    std::size_t bytes = 0;
    for (const auto& p : Pages)
        bytes += PageBytes(*p);
    return bytes;
}

void TSampleStore::NewPage(int64_t ms)
{
    while (Pages.size() >= PageLimit)
        DropOldest();
    auto page = std::make_unique<TPage>();
    page->First = Total;
    page->BaseMs = ms;
    // Growth by doubling from a power of two ends exactly at the page size: a full page holds
    // no spare capacity.
    constexpr std::size_t initial = 1024;
    page->Offsets.reserve(initial);
    for (int c = 0; c < CurveCount; ++c)
        page->Curve[c].Raw.reserve(initial);
    Pages.push_back(std::move(page));
}

void TSampleStore::DropOldest()
{
    const TPage& p = *Pages.front();
    Dropped = p.First + p.Count();
    Pages.pop_front();
}

void TSampleStore::Append(int64_t ms, const double* values)
{
    if (Total > Dropped && ms < LastMs)
        ms = LastMs;
    if (Pages.empty() || Pages.back()->Count() >= PageSize ||
        static_cast<uint64_t>(ms - Pages.back()->BaseMs) > std::numeric_limits<uint32_t>::max())
        NewPage(ms);
    TPage& p = *Pages.back();
    const std::size_t i = p.Count();
    p.Offsets.push_back(static_cast<uint32_t>(ms - p.BaseMs));
    for (int c = 0; c < CurveCount; ++c) {
        TCurvePage& cp = p.Curve[c];
        const double v = values[c];
        cp.Raw.push_back(v);
        for (int k = 0; k < Levels; ++k) {
            const std::size_t block = i >> (FanBits * (k + 1));
            auto& level = cp.Summary[k];
            if (block == level.size())
                level.push_back(TMinMax::None());
            level[block].Take(v);
            if (k < Levels - 1) {
                auto& s = cp.Splits[k];
                if (block == s.size())
                    s.push_back({(block & GroupMask) ? Joined(s[block - 1].Left, level[block - 1]) : TMinMax::None(),
                                 TMinMax::None()});
                // v joins the right side of every start in its group up to its own entry;
                // those sides nest, so the first one it does not widen ends the walk.
                for (std::size_t j = block;; --j) {
                    if (!s[j].Right.Widen(v) || (j & GroupMask) == 0)
                        break;
                }
            }
        }
    }
    ++Total;
    LastMs = ms;
}

void TSampleStore::Clear()
{
    Pages.clear();
    Total = 0;
    Dropped = 0;
    LastMs = 0;
}

std::size_t TSampleStore::PageIndexOf(uint64_t index) const
{
    // Pages are full but for the newest and one cut short by a long pause: the page is
    // nearly always where a full-page count puts it.
    if (!Pages.empty() && index >= Pages.front()->First) {
        const uint64_t guess = (index - Pages.front()->First) >> PageBits;
        if (guess < Pages.size()) {
            const TPage& p = *Pages[static_cast<std::size_t>(guess)];
            if (p.First <= index && index < p.First + p.Count())
                return static_cast<std::size_t>(guess);
        }
    }
    const auto it = std::partition_point(Pages.begin(), Pages.end(),
                                         [index](const auto& p) { return p->First + p->Count() <= index; });
    return static_cast<std::size_t>(it - Pages.begin());
}

const TSampleStore::TPage& TSampleStore::PageOf(uint64_t index, std::size_t& local) const
{
    const TPage& p = *Pages[PageIndexOf(index)];
    local = static_cast<std::size_t>(index - p.First);
    return p;
}

int64_t TSampleStore::TimeMs(uint64_t index) const
{
    std::size_t local = 0;
    return PageOf(index, local).Ms(local);
}

double TSampleStore::Value(int curve, uint64_t index) const
{
    std::size_t local = 0;
    return PageOf(index, local).Curve[curve].Raw[local];
}

const TSampleStore::TPage* TSampleStore::PageAtOrAfter(int64_t ms, TCursor& cursor) const
{
    auto ends = [](const auto& p) { return p->Ms(p->Count() - 1); };
    auto begin = Pages.begin();
    if (cursor.Page < Pages.size()) {
        // The page before the cursor tells whether the answer can lie before it.
        const auto at = Pages.begin() + static_cast<std::ptrdiff_t>(cursor.Page);
        if (at == Pages.begin() || ends(*(at - 1)) < ms) {
            if (ends(*at) >= ms)
                return at->get();
            begin = at + 1;
        }
    }
    const auto it = std::partition_point(begin, Pages.end(), [&](const auto& p) { return ends(p) < ms; });
    cursor.Page = static_cast<std::size_t>(it - Pages.begin());
    return it == Pages.end() ? nullptr : it->get();
}

uint64_t TSampleStore::LowerBound(int64_t ms) const
{
    TCursor cursor;
    return LowerBound(ms, cursor);
}

uint64_t TSampleStore::LowerBound(int64_t ms, TCursor& cursor) const
{
    const TPage* p = PageAtOrAfter(ms, cursor);
    if (!p)
        return Total;
    if (ms <= p->BaseMs)
        return p->First;
    return p->First + FirstAtLeast(p->Offsets, static_cast<uint32_t>(ms - p->BaseMs));
}

void TSampleStore::PrefetchRange(int curve, uint64_t index) const
{
    if (index < Dropped || index >= Total || curve < 0 || curve >= CurveCount)
        return;
    std::size_t local = 0;
    const TCurvePage& c = PageOf(index, local).Curve[curve];
    // A bound peels the 16 samples around it and reads one split at each summary level.
    __builtin_prefetch(c.Raw.data() + (local & ~GroupMask));
    __builtin_prefetch(c.Raw.data() + std::min(local | GroupMask, c.Raw.size() - 1));
    for (int k = 0; k < Levels - 1; ++k) {
        const std::size_t block = local >> (FanBits * (k + 1));
        if (block < c.Splits[k].size())
            __builtin_prefetch(c.Splits[k].data() + block);
    }
}

std::size_t TSampleStore::Proportional(const std::vector<uint32_t>& o, uint32_t v)
{
    const std::size_t n = o.size();
    const uint32_t first = o[0], last = o[n - 1];
    if (!(v > first && last > first))
        return 0;
    return std::min(n - 1, static_cast<std::size_t>(static_cast<double>(v - first) / (last - first) * (n - 1)));
}

std::size_t TSampleStore::FirstAtLeast(const std::vector<uint32_t>& o, uint32_t v)
{
    // Sampled at a steady period, the times are evenly spread: the answer is where the
    // proportion puts it or next to it. From there a gallop brackets it, so uneven times cost
    // a binary search at worst, and a steady chart reads two or three time stamps per column
    // instead of sixteen spread over the page.
    const std::size_t n = o.size();
    if (n == 0)
        return 0;
    if (v > o[n - 1])
        return n;
    const std::size_t guess = Proportional(o, v);
    // The answer lies in [lo, hi]: o[lo - 1] < v (or lo is 0) and o[hi] >= v.
    std::size_t lo = 0, hi = n - 1;
    std::size_t step = 1;
    if (o[guess] >= v) {
        hi = guess;
        while (hi > 0) {
            const std::size_t probe = hi - std::min(step, hi);
            if (o[probe] < v) {
                lo = probe + 1;
                break;
            }
            hi = probe;
            step *= 2;
        }
    } else {
        lo = guess + 1;
        while (true) {
            const std::size_t probe = std::min(hi, lo + step - 1);
            if (o[probe] >= v) {
                hi = probe;
                break;
            }
            lo = probe + 1;
            step *= 2;
        }
    }
    return static_cast<std::size_t>(std::lower_bound(o.begin() + static_cast<std::ptrdiff_t>(lo),
                                                     o.begin() + static_cast<std::ptrdiff_t>(hi), v) -
                                    o.begin());
}

uint64_t TSampleStore::LowerBoundSeconds(double t) const
{
    TCursor cursor;
    return LowerBoundSeconds(t, cursor);
}

uint64_t TSampleStore::LowerBoundSeconds(double t, TCursor& cursor) const
{
    if (std::isnan(t) || t > 9.0e15)
        return Total;
    if (t < -9.0e15)
        return Dropped;
    // The smallest whole millisecond m with m / 1000.0 >= t, found by the same division the
    // callers use, so rounding cannot put a sample into two columns or none.
    auto m = static_cast<int64_t>(std::ceil(t * 1000.0));
    while (static_cast<double>(m - 1) / 1000.0 >= t)
        --m;
    while (static_cast<double>(m) / 1000.0 < t)
        ++m;
    return LowerBound(m, cursor);
}

TMinMax TSampleStore::PageRange(const TCurvePage& c, std::size_t lo, std::size_t hi) const
{
    TMinMax r = TMinMax::None();
    // Peel the unaligned ends at each level, then go one level up with what is left. Raw
    // samples are peeled one by one (at most 2 * 15 reads); at the summary levels a split
    // holds what lies either side of an entry's start. Where both ends fall into one group
    // the entries between them are read, and that is the last level.
    for (int k = 0; lo < hi; ++k) {
        auto take = [&](std::size_t j) {
            if (k == 0)
                r.Take(c.Raw[j]);
            else
                r.Take(c.Summary[k - 1][j]);
        };
        if (k == Levels || (lo >> FanBits) == ((hi - 1) >> FanBits)) {
            for (std::size_t j = lo; j < hi; ++j)
                take(j);
            break;
        }
        const std::vector<TSplit>* splits = k > 0 ? &c.Splits[k - 1] : nullptr;
        if (lo & GroupMask) {
            if (splits) {
                r.Take((*splits)[lo].Right);
                lo = (lo | GroupMask) + 1;
            } else {
                while (lo & GroupMask)
                    take(lo++);
            }
        }
        if (hi & GroupMask) {
            // The newest entry of a level can end a range with no split after it yet.
            if (splits && hi < splits->size()) {
                r.Take((*splits)[hi].Left);
                hi &= ~GroupMask;
            } else {
                while (hi & GroupMask)
                    take(--hi);
            }
        }
        lo >>= FanBits;
        hi >>= FanBits;
    }
    return r;
}

TMinMax TSampleStore::Range(int curve, uint64_t from, uint64_t to) const
{
    return Span(curve, from, to).Range;
}

TSampleStore::TSpan TSampleStore::Span(int curve, uint64_t from, uint64_t to) const
{
    TSpan s;
    from = std::max(from, Dropped);
    to = std::min(to, Total);
    if (curve < 0 || curve >= CurveCount || from >= to)
        return s;
    for (std::size_t pi = PageIndexOf(from); pi < Pages.size(); ++pi) {
        const TPage& p = *Pages[pi];
        if (p.First >= to)
            break;
        const TCurvePage& c = p.Curve[curve];
        const std::size_t lo = from > p.First ? static_cast<std::size_t>(from - p.First) : 0;
        const std::size_t hi = static_cast<std::size_t>(std::min<uint64_t>(to - p.First, p.Count()));
        if (p.First <= from)
            s.First = c.Raw[lo];
        s.Last = c.Raw[hi - 1];
        s.Range.Take(PageRange(c, lo, hi));
    }
    return s;
}
