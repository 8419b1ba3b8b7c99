#include <gtest/gtest.h>
#include <limits>

#include "core/uOptics.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Optics, ValuesSelectEntries)
{
    struct {
        double value;
        int32_t count;
        int32_t entry;
    } cases[] = {
        // One colour: nothing above 0.000001 is off.
        {0.0, 1, 0}, {-3.0, 1, 0}, {0.0000009, 1, 0}, {0.000001, 1, 1}, {0.0000011, 1, 1}, {0.5, 1, 1}, {1.0, 1, 1}, {99.0, 1, 1},
        // Three: raised to the next whole number, kept within 0 .. 3.
        {1.2, 3, 2}, {2.0, 3, 2}, {2.0000004, 3, 2}, {2.5, 3, 3}, {17.0, 3, 3}, {-5.0, 3, 0}, {0.4, 3, 1},
        {1.0, 3, 1}, {3.0, 3, 3}, {1.999999, 3, 2},
        // Ten: every whole number selects itself.
        {10.0, 10, 10}, {9.0, 10, 9}, {9.1, 10, 10}, {1e300, 10, 10}, {-1e300, 10, 0},
        {Inf, 10, 10}, {-Inf, 10, 0},
        // Not a number selects nothing; the shown entry stays.
        {NaN, 3, -1},
        // A count that is no count never selects beyond 0.
        {5.0, 0, 0}, {5.0, -4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.count);
        EXPECT_EQ(SelectEntry(c.value, c.count), c.entry);
    }
}

TEST(Optics, ViewModesLayOutThePicture)
{
    const TPicSize panel{188, 188};
    struct {
        int32_t mode;
        TPicSize pic;
        TPicSize rect, drawn, visible;
    } cases[] = {
        // Fit covers the panel keeping the ratio: a large picture is scaled to the rectangle,
        // a small one drawn at its natural size from the top-left corner.
        {vmFit, {1600, 400}, {752, 188}, {752, 188}, {188, 188}},
        {vmFit, {400, 100}, {752, 188}, {400, 100}, {188, 100}},
        {vmFit, {100, 400}, {188, 752}, {100, 400}, {100, 188}},
        {vmFit, {50, 50}, {188, 188}, {50, 50}, {50, 50}},
        // A picture of extreme ratio gets a huge rectangle; only the panel is ever produced.
        {vmFit, {20000, 10}, {376000, 188}, {20000, 10}, {188, 10}},
        {vmFit, {9000, 200}, {8460, 188}, {8460, 188}, {188, 188}},
        {vmFit, {10, 9000}, {188, 169200}, {10, 9000}, {10, 188}},
        // Stretch fills the panel whatever the ratio.
        {vmStretch, {20000, 10}, {188, 188}, {188, 188}, {188, 188}},
        {vmStretch, {10, 10}, {188, 188}, {188, 188}, {188, 188}},
        // Fixed width and height shrink a large picture into the panel, keep a small one.
        {vmFixWidth, {400, 100}, {188, 188}, {188, 47}, {188, 47}},
        {vmFixHeight, {100, 400}, {188, 188}, {47, 188}, {47, 188}},
        {vmFixWidth, {120, 80}, {188, 188}, {120, 80}, {120, 80}},
        // Original size draws the picture as it is, cut at the panel.
        {vmOrig, {400, 100}, {188, 188}, {400, 100}, {188, 100}},
        // An empty picture draws nothing.
        {vmFit, {0, 0}, {188, 188}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.pic.W << "x" << c.pic.H);
        const TPicSize rect = ViewRect(c.mode, c.pic, panel);
        EXPECT_EQ(rect, c.rect);
        const TPicSize drawn = DrawnSize(c.pic, rect, ModeProportional(c.mode), ModeStretch(c.mode));
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(VisiblePart(drawn, rect, panel), c.visible);
    }
    // A panel without area never divides by zero.
    EXPECT_EQ(ViewRect(vmFit, {100, 50}, {0, 0}), (TPicSize{0, 0}));
    EXPECT_EQ(ViewRect(vmFit, {100, 50}, {-20, 30}), (TPicSize{0, 30}));
}

TEST(Optics, InstrumentFollowsThePictureInItsMode)
{
    struct {
        int32_t mode;
        TPicSize pic;
        int32_t w, h, f;
        TPicSize size;
    } cases[] = {
        // 2·6 + round(188 / 4) = 59.
        {vmFixWidth, {400, 100}, 200, 200, 6, {200, 59}},
        {vmFixHeight, {400, 100}, 200, 200, 6, {764, 200}},
        {vmOrig, {120, 80}, 200, 200, 6, {132, 92}},
        {vmFit, {120, 80}, 200, 200, 6, {200, 200}},
        {vmStretch, {120, 80}, 200, 200, 6, {200, 200}},
        // Halves round to even: 2 + round(10 / 4) = 2 + 2.
        {vmFixWidth, {4, 1}, 12, 50, 1, {12, 4}},
        // An empty picture leaves the size alone.
        {vmOrig, {0, 0}, 200, 200, 6, {200, 200}},
        // Huge ratios and frame widths from a file saturate instead of overflowing.
        {vmFixHeight, {20000, 1}, 200, 2000000000, 0, {std::numeric_limits<int32_t>::max(), 2000000000}},
        {vmOrig, {9000, 9000}, 200, 200, 2000000000, {std::numeric_limits<int32_t>::max(),
                                                     std::numeric_limits<int32_t>::max()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.pic.W << "x" << c.pic.H);
        EXPECT_EQ(FitInstrument(c.mode, c.pic, c.w, c.h, c.f), c.size);
    }
}
