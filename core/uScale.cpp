/*
 * Carries gauge geometry both ways: values become fractions of 0 to 1 and then pixels, and pointer
 * pixels become fractions and then values. NearestEven, ClampCount and ClampFraction absorb
 * not-a-number and out-of-range input, and the other functions lean on them. The axis and the bar
 * get their limits from their Make functions, and their other methods divide by those counts
 * without checking again. Pixel products are formed in 64 bits and narrowed after the division.
 */
#include "core/uScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "expr/uValueText.h"

int32_t NearestEven(double x)
{
    // Converting not-a-number or an out-of-range double to an integer is undefined, so these cases
    // leave before the cast.
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (x <= lo)
        return std::numeric_limits<int32_t>::min();
    if (x >= hi)
        return std::numeric_limits<int32_t>::max();
    // Halves go to the even neighbour whatever the current rounding mode.
    const double f = std::floor(x);
    const double d = x - f;
    double r = f;
    // The parity test compares with 0 because fmod keeps the sign: -0.5 has floor -1, remainder
    // -1, and goes up to 0; -1.5 has floor -2 and stays there.
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0))
        r = f + 1.0;
    return static_cast<int32_t>(r);
}

int32_t ClampCount(int64_t count, int64_t pixels)
{
    const int64_t most = std::clamp<int64_t>(pixels, 1, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp<int64_t>(count, 1, most));
}

double ClampFraction(double f)
{
    // std::clamp would hand not-a-number straight through, as its comparisons are all false.
    if (std::isnan(f))
        return 0.0;
    return std::clamp(f, 0.0, 1.0);
}

// A descending range works too: 75 on 100 to 0 is -25 / -100 = 0.25.
double ValueFraction(double value, double min, double max) { return ClampFraction((value - min) / (max - min)); }

bool FractionValue(double min, double max, double f, double& value)
{
    value = min + (max - min) * f;
    return std::isfinite(value);
}

double SnapFraction(double f, int64_t steps, int64_t spanPixels)
{
    if (steps < 1 || steps > spanPixels)
        return f;
    const double n = static_cast<double>(steps);
    return static_cast<double>(NearestEven(n * ClampFraction(f))) / n;
}

bool SnappedValue(double min, double max, double f, int64_t steps, int64_t spanPixels, double& value)
{
    f = ClampFraction(f);
    if (steps < 1 || steps > spanPixels)
        return FractionValue(min, max, f, value);
    // 0.55 of 20 steps on 0 to 100 gives k = 11, and 100 · 11 / 20 = 55: multiplying before
    // dividing keeps it exact.
    const int64_t k = NearestEven(static_cast<double>(steps) * f);
    if (k <= 0)
        value = min;
    else if (k >= steps)
        value = max;
    else
        value = min + (max - min) * static_cast<double>(k) / static_cast<double>(steps);
    // The end steps copy min or max, so the range is tested separately: -1e308 to 1e308 has finite
    // ends but an infinite width.
    return std::isfinite(value) && std::isfinite(max - min);
}

bool PointerFraction(int32_t pos, int32_t start, int32_t end, double& f)
{
    if (end == start) {
        f = 0.0;
        return false;
    }
    // With start 700 and end 100, position 250 gives -450 / -600 = 0.75; both signs cancel.
    f = ClampFraction(static_cast<double>(static_cast<int64_t>(pos) - start) /
                      static_cast<double>(static_cast<int64_t>(end) - start));
    return true;
}

TScaleAxis TScaleAxis::Make(int32_t length, int64_t spacing, int64_t subSpacing, bool reversed)
{
    TScaleAxis a;
    a.Length = std::max(0, length);
    a.Start = a.Length / 8;
    a.End = static_cast<int32_t>(7LL * a.Length / 8);
    a.Reversed = reversed;
    a.Spacing = ClampCount(spacing, a.Span());
    // Needs Spacing already clamped, as it divides by it. Length 100 gives 12 to 87, span 75; 10
    // divisions then allow at most 7 minor ones.
    a.SubSpacing = ClampCount(subSpacing, a.Span() / a.Spacing);
    return a;
}

int32_t TScaleAxis::PixelOf(double f) const
{
    const int32_t d = NearestEven(static_cast<double>(Span()) * ClampFraction(f));
    return Reversed ? End - d : Start + d;
}

std::vector<int32_t> TScaleAxis::MajorTicks() const
{
    std::vector<int32_t> ticks;
    ticks.reserve(static_cast<std::size_t>(Spacing) + 1);
    const int64_t span = Span();
    // Each tick is computed from Start, so truncation never adds up: span 75 in 10 from 12 gives
    // 12, 19, 27, 34.
    for (int32_t i = 0; i < Spacing; ++i)
        ticks.push_back(static_cast<int32_t>(Start + span * i / Spacing));
    ticks.push_back(End);
    return ticks;
}

std::vector<int32_t> TScaleAxis::MinorTicks() const
{
    std::vector<int32_t> ticks;
    ticks.reserve(static_cast<std::size_t>(Spacing) * (SubSpacing - 1));
    const int64_t span = Span();
    for (int32_t i = 0; i < Spacing; ++i) {
        const int64_t p = Start + span * i / Spacing;
        for (int32_t j = 1; j < SubSpacing; ++j)
            ticks.push_back(static_cast<int32_t>(p + (span * j / Spacing) / SubSpacing));
    }
    return ticks;
}

int32_t TScaleAxis::LabelPosition(int32_t i) const
{
    const int32_t tick = Reversed ? Spacing - i : i;
    if (tick >= Spacing)
        return End;
    return static_cast<int32_t>(Start + static_cast<int64_t>(Span()) * tick / Spacing);
}

double LabelValue(double min, double max, int32_t spacing, int32_t i)
{
    // Tested first, so the division below only runs with spacing of at least 2.
    if (i >= spacing)
        return max;
    if (i <= 0)
        return min;
    return min + (max - min) * i / spacing;
}

std::string LabelText(double value, int32_t decimals, bool fixed)
{
    bool ok = false;
    const std::string text = FloatToTextCheck(value, ok);
    return FixDecimals(text, std::clamp(decimals, 0, MaxShownDecimals), fixed);
}

std::vector<bool> ThinLabels(const std::vector<int32_t>& positions, const std::vector<int32_t>& extents,
                             bool vertical, int32_t textHeight)
{
    const std::size_t n = std::min(positions.size(), extents.size());
    std::vector<bool> shown(n, false);
    if (n == 0)
        return shown;
    shown[0] = true;
    std::size_t last = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // The absolute value lets positions descend, as on a reversed axis.
        const int64_t distance = std::llabs(static_cast<int64_t>(positions[i]) - positions[last]);
        const bool fits = vertical
                              ? distance > textHeight
                              : (static_cast<int64_t>(extents[last]) + extents[i] + 10) / 2 < distance;
        if (fits) {
            shown[i] = true;
            last = i;
        }
    }
    // With last at 0 only the first label stayed, and it is not given up. Vertical ticks 0, 30,
    // 60, 70 at text height 20 end as 0, 30, 70.
    if (!shown[n - 1] && last > 0) {
        shown[last] = false;
        shown[n - 1] = true;
    }
    return shown;
}

TBarSteps TBarSteps::Make(int32_t start, int32_t end, int64_t qty, int64_t clearance)
{
    TBarSteps s;
    s.Start = start;
    s.End = std::max(start, end);
    const int64_t length = static_cast<int64_t>(s.End) - s.Start;
    s.Clearance = static_cast<int32_t>(std::clamp<int64_t>(clearance, 0, length));
    // Every step keeps at least one pixel: n + c·(n − 1) <= length.
    s.Qty = ClampCount(qty, (length + s.Clearance) / (1 + s.Clearance));
    // Length 100, 10 steps and clearance 3 leave 73 pixels: Length 7, Rest 3.
    const int64_t room = std::max<int64_t>(0, length - static_cast<int64_t>(s.Clearance) * (s.Qty - 1));
    s.Length = static_cast<int32_t>(room / s.Qty);
    s.Rest = static_cast<int32_t>(room % s.Qty);
    return s;
}

int32_t TBarSteps::Lit(double level) const { return NearestEven(Qty * ClampFraction(level)); }

double TBarSteps::Snap(double f) const { return static_cast<double>(Lit(f)) / Qty; }

int32_t TBarSteps::StepBegin(int32_t k) const
{
    // min(k, Rest) adds the extra pixels of the longer steps before k: in that example step 9
    // begins at 90 + 3 = 93 and ends at 100.
    return static_cast<int32_t>(Start + static_cast<int64_t>(k) * (Length + Clearance) + std::min(k, Rest));
}
