/*
 * Pins the arithmetic behind a scale: where ticks, labels and bar steps fall, and how pixels,
 * fractions and values turn into one another. The tables follow a pointer's pixel as it becomes a
 * fraction, snaps to a step and turns into a value, and a value's way back to a needle position.
 * Ordinary input stands beside zero, negative, huge and not-a-number input, because counts and
 * limits may come from a file.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "core/uScale.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

// Halves go to the even neighbour, so 2.5 gives 2 and 7.5 gives 8. Values beyond the 32-bit range
// stop at its ends and NaN gives 0, since converting either directly to an integer is undefined in
// C++.
TEST(Scale, NearestEven)
{
    struct {
        double x;
        int32_t n;
    } cases[] = {
        {2.5, 2}, {7.5, 8}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {0.5, 0}, {1.5, 2},
        {NaN, 0}, {Inf, std::numeric_limits<int32_t>::max()}, {-1e300, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(NearestEven(c.x), c.n);
    }
}

TEST(Scale, ClampedCounts)
{
    // The result lies between 1 and the number of pixels, and the lower bound wins: with 0 or -3
    // pixels one division still remains.
    struct {
        int64_t count, pixels;
        int32_t used;
    } cases[] = {
        {10, 90, 10}, {0, 90, 1}, {-5, 90, 1}, {2000000000, 90, 90}, {2000000000, 0, 1}, {4, -3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " on " << c.pixels);
        EXPECT_EQ(ClampCount(c.count, c.pixels), c.used);
    }
}

TEST(Scale, MajorAndMinorTicks)
{
    // An eighth of the length, rounded down, stays free before the first tick, and the ticks span
    // three quarters: 188 gives 23 and 141, so the last is at 164. Positions are cut, not rounded:
    // 23 + 141 · 2 / 4 = 93.5 becomes 93. Minor ticks leave out the major positions.
    struct {
        int32_t length;
        int64_t spacing, subSpacing;
        std::vector<int32_t> major;
        std::vector<int32_t> minor;
    } cases[] = {
        {200, 4, 1, {25, 62, 100, 137, 175}, {}},
        {188, 4, 1, {23, 58, 93, 128, 164}, {}},
        {200, 2, 3, {25, 100, 175}, {50, 75, 125, 150}},
        // A file's bad counts: one division, or as many as there are pixels, never more.
        {200, 0, 0, {25, 175}, {}},
        {200, -7, 5, {25, 175}, {55, 85, 115, 145}},
        {16, 2000000000, 2000000000, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {}},
        // A scale too small to have a span still has its two ends.
        {0, 4, 5, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.spacing << " / " << c.subSpacing);
        const auto axis = TScaleAxis::Make(c.length, c.spacing, c.subSpacing, false);
        EXPECT_EQ(axis.MajorTicks(), c.major);
        EXPECT_EQ(axis.MinorTicks(), c.minor);
    }
    // Huge counts on a real scale stay within its pixels.
    const auto big = TScaleAxis::Make(1000, 2000000000, 2000000000, false);
    EXPECT_EQ(big.Spacing, 750);
    EXPECT_EQ(big.SubSpacing, 1);
    // 750 divisions have 751 ends, and a subdivision of 1 adds no minor tick.
    EXPECT_LE(big.MinorTicks().size() + big.MajorTicks().size(), 751u);
}

TEST(Scale, NeedleAndLabelPositions)
{
    const auto h = TScaleAxis::Make(200, 4, 5, false);
    const auto v = TScaleAxis::Make(200, 4, 5, true);
    // The vertical axis takes the same distance off 175 that the horizontal one adds to 25.
    // Fractions outside 0 .. 1 stop at the ends, and NaN counts as the minimum.
    struct {
        double f;
        int32_t horizontal, vertical;
    } cases[] = {
        {0, 25, 175}, {1, 175, 25}, {0.5, 100, 100}, {0.25, 63, 137}, // 37.5 goes to 38 (even)
        {-3, 25, 175}, {7, 175, 25}, {NaN, 25, 175}, {Inf, 175, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(h.PixelOf(c.f), c.horizontal);
        EXPECT_EQ(v.PixelOf(c.f), c.vertical);
    }
    // The minimum of a vertical scale is at the bottom, on a real tick.
    EXPECT_EQ(v.LabelPosition(0), 175);
    EXPECT_EQ(v.LabelPosition(1), 137);
    EXPECT_EQ(v.LabelPosition(4), 25);
    // Labels sit on the cut tick positions, so label 1 is at 62 while the needle for 0.25, whose
    // distance is rounded, is at 63.
    EXPECT_EQ(h.LabelPosition(1), 62);
    EXPECT_EQ(h.LabelPosition(4), 175);
}

TEST(Scale, LabelValuesEndExactlyAtTheMaximum)
{
    std::vector<std::string> texts;
    for (int i = 0; i <= 10; ++i)
        texts.push_back(LabelText(LabelValue(0, 1, 10, i), 2, false));
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
    // A range may run downwards: label 1 of 4 between 10 and 0 is 10 - 10 / 4 = 7.5. The
    // comparison is exact, so 0.1 .. 0.7 must end on 0.7 itself, not on a neighbouring double.
    struct {
        double min, max;
        int32_t spacing, i;
        double value;
    } cases[] = {
        {0, 100, 4, 1, 25}, {-1, 1, 4, 3, 0.5}, {0.1, 0.7, 3, 3, 0.7}, {5, 5, 2, 1, 5}, {10, 0, 4, 1, 7.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " label " << c.i);
        EXPECT_EQ(LabelValue(c.min, c.max, c.spacing, c.i), c.value);
    }
    // The digits a double carries are the most a label ever shows.
    EXPECT_EQ(LabelText(1.5, 2000000000, true), "1.5" + std::string(31, '0'));
    // A negative number of decimals counts as none.
    EXPECT_EQ(LabelText(12.3456, -4, false), "12");
}

TEST(Scale, LabelThinning)
{
    // Two labels need more distance than half the sum of their extents and 10 or, on a vertical
    // scale, more than the height. With height 37, 175 to 137 leaves 38 and fits, while 137 to 100
    // leaves 37 and does not. 62 fits at first, but is 37 from the maximum at 25 and gives way to
    // it.
    struct {
        const char* what;
        std::vector<int32_t> positions, extents;
        bool vertical;
        int32_t height;
        std::vector<bool> shown;
    } cases[] = {
        {"room for all", {25, 62, 100, 137, 175}, {10, 10, 10, 10, 10}, false, 0, {true, true, true, true, true}},
        // (10 + 30 + 10) div 2 = 25 is not less than 25: a tie crowds.
        {"tie crowds", {0, 25, 50}, {10, 30, 10}, false, 0, {true, false, true}},
        {"every second", {0, 10, 20, 30, 40}, {12, 12, 12, 12, 12}, false, 0, {true, false, true, false, true}},
        // The label before the maximum gives way so the maximum is labelled.
        {"maximum replaces", {0, 10, 20, 30}, {12, 12, 12, 12}, false, 0, {true, false, false, true}},
        // Only the first fits: the maximum is not forced in.
        {"narrow", {0, 5, 10}, {30, 30, 30}, false, 0, {true, false, false}},
        {"vertical", {175, 137, 100, 62, 25}, {99, 99, 99, 99, 99}, true, 37, {true, true, false, false, true}},
        {"vertical fit", {175, 137, 100, 62, 25}, {99, 99, 99, 99, 99}, true, 36, {true, true, true, true, true}},
        {"one label", {10}, {5}, false, 0, {true}},
        {"none", {}, {}, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThinLabels(c.positions, c.extents, c.vertical, c.height), c.shown);
    }
}

TEST(Scale, PointerFractionAndSnapping)
{
    struct {
        int32_t pos, start, end;
        int64_t steps;
        bool valid;
        double f;
    } cases[] = {
        {100, 25, 175, 20, true, 0.5},
        {101, 25, 175, 20, true, 0.5},
        {108, 25, 175, 20, true, 0.55},    // 0.5533 snaps to 11/20
        {-50, 25, 175, 20, true, 0.0},     // left of the scale: the minimum
        {500, 25, 175, 20, true, 1.0},
        {60, 25, 175, 1, true, 0.0},       // one step: the minimum or the maximum
        {110, 25, 175, 1, true, 1.0},
        {63, 175, 25, 4, true, 0.75},      // vertical: the distance counts from the bottom
        {108, 25, 175, 0, true, 83 / 150.0},   // no steps: no snapping
        {108, 25, 175, -3, true, 83 / 150.0},
        {108, 25, 175, 151, true, 83 / 150.0}, // finer steps than pixels: no snapping
        {108, 25, 175, 150, true, 83 / 150.0},
        {3, 0, 0, 20, false, 0.0},         // a scale without length: nothing to choose
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " on " << c.start << ".." << c.end << " steps " << c.steps);
        // The start value shows that f is written on failure too: for the scale without length the
        // call returns false and f must be 0.
        double f = -1;
        ASSERT_EQ(PointerFraction(c.pos, c.start, c.end, f), c.valid);
        // Snapping needs the span in pixels to tell when the steps are finer: 151 steps on 150
        // pixels leave 83 / 150 as it is.
        if (c.valid)
            f = SnapFraction(f, c.steps, std::abs(c.end - c.start));
        EXPECT_DOUBLE_EQ(f, c.f);
    }
}

TEST(Scale, SnappedValuesAreExactAtTheirSteps)
{
    // 0.5533 · 20 = 11.07 selects step 11, and the value must then be exactly 55. The width from
    // -1e308 to 1e308 overflows a double, so that range is refused even at fraction 0.
    struct {
        double min, max, f;
        int64_t steps, span;
        bool valid;
        double value;
    } cases[] = {
        {0, 100, 0.5533, 20, 150, true, 55},   // 100·0.55 would be 55.00000000000001
        {0, 100, 0.66, 10, 1000, true, 70},
        {0.1, 0.7, 0.99, 3, 150, true, 0.7},   // the last step is exactly the maximum
        {0.1, 0.7, 0.01, 3, 150, true, 0.1},
        {0, 100, 0.546, 1, 150, true, 100},
        {0, 100, 0.25, 0, 150, true, 25},      // no steps: the fraction as it is
        {5, 5, 0.5, 20, 150, true, 5},
        {-1e308, 1e308, 0.5, 4, 150, false, 0},
        {-1e308, 1e308, 0.0, 4, 150, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.f << " steps " << c.steps);
        double v = -1;
        ASSERT_EQ(SnappedValue(c.min, c.max, c.f, c.steps, c.span, v), c.valid);
        if (c.valid)
            EXPECT_EQ(v, c.value);
    }
}

TEST(Scale, FractionsAndValues)
{
    // A falling range works as well: 75 between 100 and 0 is (75 - 100) / (0 - 100) = 0.25. Equal
    // limits leave no width to divide by, so a value at the limit gives 0 and one above it gives
    // 1.
    struct {
        double value, min, max, f;
    } toFraction[] = {
        {37.5, 0, 100, 0.375}, {-5, 0, 100, 0}, {500, 0, 100, 1}, {5, 5, 5, 0}, {7, 5, 5, 1}, {NaN, 0, 1, 0},
        {75, 100, 0, 0.25},
    };
    for (const auto& c : toFraction) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(ValueFraction(c.value, c.min, c.max), c.f);
    }
    double v = 0;
    EXPECT_TRUE(FractionValue(0, 100, 0.375, v));
    EXPECT_EQ(v, 37.5);
    EXPECT_TRUE(FractionValue(5, 5, 0.5, v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(FractionValue(0, Inf, 0.5, v));
    EXPECT_FALSE(FractionValue(NaN, 1, 0.5, v));
    EXPECT_FALSE(FractionValue(-1e308, 1e308, 0.75, v));
}

TEST(Scale, BarSteps)
{
    // Pixels left over go one each to the first steps: 90 - 9 · 2 = 72 is 10 · 7 + 2, so steps 0
    // and 1 are 8 long and the others 7. Too large a count drops to what fits at one pixel per
    // step: 12 pixels with gaps of 2 hold 4 steps, as a fifth would need 5 + 4 · 2 = 13.
    struct {
        const char* what;
        int32_t start, end;
        int64_t qty, clearance;
        int32_t usedQty, usedClearance, length, rest;
        std::vector<int32_t> begins;
    } cases[] = {
        // 90 pixels, 10 steps with gaps of 2: room 72, the first two steps 8 long.
        {"defaults", 5, 95, 10, 2, 10, 2, 7, 2, {5, 15, 25, 34, 43, 52, 61, 70, 79, 88}},
        {"no gaps", 0, 10, 3, 0, 3, 0, 3, 1, {0, 4, 7}},
        {"zero steps", 5, 95, 0, 2, 1, 2, 90, 0, {5}},
        {"huge count", 0, 12, 2000000000, 0, 12, 0, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"huge count with gaps", 0, 12, 2000000000, 2, 4, 2, 1, 2, {0, 4, 8, 11}},
        {"negative gap", 0, 10, 2, -4, 2, 0, 5, 0, {0, 5}},
        {"huge gap", 0, 10, 5, 1000000, 1, 10, 10, 0, {0}},
        {"reversed ends", 50, 10, 4, 2, 1, 0, 0, 0, {50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = TBarSteps::Make(c.start, c.end, c.qty, c.clearance);
        EXPECT_EQ(s.Qty, c.usedQty);
        EXPECT_EQ(s.Clearance, c.usedClearance);
        EXPECT_EQ(s.Length, c.length);
        EXPECT_EQ(s.Rest, c.rest);
        std::vector<int32_t> begins;
        for (int32_t k = 0; k < s.Qty; ++k)
            begins.push_back(s.StepBegin(k));
        EXPECT_EQ(begins, c.begins);
        if (s.Qty > 0)
            EXPECT_LE(s.StepBegin(s.Qty - 1) + s.StepLength(s.Qty - 1), std::max(c.start, c.end));
    }
    const auto s = TBarSteps::Make(5, 95, 10, 2);
    // The level times 10 is rounded to even: 0.25 lights 2 steps and 0.75 lights 8. Infinite
    // levels stop at 0 and 10.
    struct {
        double level;
        int32_t lit;
    } levels[] = {{0.25, 2}, {0.75, 8}, {0.5, 5}, {NaN, 0}, {-Inf, 0}, {Inf, 10}, {3, 10}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        EXPECT_EQ(s.Lit(l.level), l.lit);
    }
    EXPECT_DOUBLE_EQ(s.Snap(0.66), 0.7);
}
