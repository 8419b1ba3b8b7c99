#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "core/uElementBase.h"
#include "core/uXYModel.h"

namespace {

constexpr int64_t Ms = 1'000'000; // nanoseconds
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Occupancy as a rebuild from the trail gives it.
std::vector<int> Pixels(const TXYModel& m, int curve)
{
    std::vector<int> p;
    for (int py = 0; py < m.RasterHeight(); ++py) {
        const uint32_t* row = m.OccupancyRow(curve, py);
        for (int px = 0; px < m.RasterWidth(); ++px)
            if (row[px]) {
                p.push_back(px);
                p.push_back(py);
            }
    }
    return p;
}

// Segment counts of a curve, pixel by pixel, row by row.
std::vector<uint32_t> Crossings(const TXYModel& m, int curve)
{
    std::vector<uint32_t> out;
    for (int py = 0; py < m.RasterHeight(); ++py)
        for (int px = 0; px < m.RasterWidth(); ++px)
            out.push_back(m.Crossings(curve, px, py));
    return out;
}

int CrossedPixels(const TXYModel& m, int curve)
{
    int n = 0;
    for (uint32_t c : Crossings(m, curve))
        n += c > 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(XYChart, PointsPairXAndYOfTheSameSample)
{
    TElementBase x, y;
    TXYModel m({{&x, &y}}, false);
    m.SetPeriod(0.1);
    m.Start();
    m.Sampler.BeginRun(0);
    // Between ticks the values change one after the other; each tick takes both as they are.
    x.SetValue(1);
    y.SetValue(10);
    m.Sampler.Poll(100 * Ms);
    x.SetValue(2);
    m.Sampler.Poll(150 * Ms); // no tick due
    y.SetValue(20);
    m.Sampler.Poll(200 * Ms);
    m.Sampler.EndRun(200 * Ms);
    m.Stop();
    ASSERT_EQ(m.Refresh(), 2u);
    ASSERT_EQ(m.Count(), 2u);
    EXPECT_EQ(m.XAt(0, 0), 1);
    EXPECT_EQ(m.YAt(0, 0), 10);
    EXPECT_EQ(m.XAt(0, 1), 2);
    EXPECT_EQ(m.YAt(0, 1), 20);
    EXPECT_EQ(m.TimeMs(1), 200);
}

TEST(XYChart, NaNInEitherCoordinateIsAGap)
{
    TXYModel m({{}, {}}, false);
    m.SetRaster(10, 10);
    const double points[][4] = {{1, 1, 2, 2}, {NaN, 5, 3, 3}, {5, NaN, 4, NaN}, {9, 9, 5, 5}};
    for (int i = 0; i < 4; ++i)
        m.Append(i * 100, points[i]);
    EXPECT_EQ(Pixels(m, 0), (std::vector<int>{9, 1, 1, 9})); // (9, 9) then (1, 1), row by row from the top
    EXPECT_EQ(Pixels(m, 1).size(), 6u); // three whole points of four
    std::ostringstream out;
    m.WriteCsv(out, {"a", "b"});
    EXPECT_NE(out.str().find(",0.100,NaN,5,3,3\n"), std::string::npos) << out.str();
}

TEST(XYChart, AutoScaleFitsWhatIsShownAndKeepsStillWhileItFits)
{
    TXYModel m({{}}, false);
    m.SetRaster(100, 100);
    m.SetAutoScale(true);
    double p[2] = {-5, 100};
    m.Append(0, p);
    p[0] = 5;
    p[1] = 300;
    m.Append(100, p);
    m.Refresh();
    m.SetAutoScale(true); // fits now (Refresh fits what arrived through the hand-over)
    const auto x = m.ViewX(), y = m.ViewY();
    EXPECT_LT(x.Min, -5);
    EXPECT_GT(x.Max, 5);
    EXPECT_LT(y.Min, 100);
    EXPECT_GT(y.Max, 300);
    EXPECT_GT(5 - -5, (x.Max - x.Min) * 0.8);
    // A point inside changes nothing.
    const uint64_t version = m.RasterVersion();
    p[0] = 0;
    p[1] = 200;
    m.Append(200, p);
    m.SetAutoScale(true);
    EXPECT_EQ(m.ViewX().Min, x.Min);
    EXPECT_EQ(m.RasterVersion(), version + 1); // only the explicit switch rebuilt
    // Off again: the ranges set by hand.
    m.SetAutoScale(false);
    EXPECT_EQ(m.ViewX().Min, 0);
    EXPECT_EQ(m.ViewX().Max, 10);
}

TEST(XYChart, TrailBoundAndDroppedCount)
{
    struct {
        const char* what;
        int64_t trail;
        std::size_t maxBytes;
        uint64_t held, dropped;
    } cases[] = {
        {"trail shorter than the points", 100, 1 << 20, 100, 0},
        {"memory bound below the trail", 100'000, 12 * 500, 500, 1500},
        {"trail of one", 1, 1 << 20, 1, 0},
        {"below one", -3, 1 << 20, 1, 0},
        {"above the maximum", 20'000'000, 1 << 20, 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TXYModel m({{}}, false, c.maxBytes);
        m.SetTrail(c.trail);
        for (int i = 0; i < 2000; ++i) {
            const double p[2] = {static_cast<double>(i), static_cast<double>(-i)};
            m.Append(i, p);
        }
        EXPECT_EQ(m.Count(), c.held);
        EXPECT_EQ(m.Dropped(), c.dropped);
        EXPECT_LE(m.BytesUsed(), std::max<std::size_t>(c.maxBytes, 16 * 2000));
        // The newest stay, oldest first.
        EXPECT_EQ(m.XAt(0, m.Count() - 1), 1999);
        EXPECT_EQ(m.XAt(0, 0), static_cast<double>(2000 - c.held));
    }
    TXYModel m({{}}, false);
    EXPECT_EQ(m.GetTrail(), 10'000);
    m.SetTrail(20'000'000);
    EXPECT_EQ(m.GetTrail(), 10'000'000);
}

TEST(XYChart, OccupancyFollowsPointsArrivingAndLeaving)
{
    TXYModel m({{}, {}}, false);
    m.SetTrail(3000);
    m.SetRaster(64, 48);
    std::mt19937 rng(3);
    std::normal_distribution<double> d(5, 3);
    for (int i = 0; i < 20'000; ++i) {
        const double p[4] = {d(rng), d(rng), d(rng), i % 50 == 0 ? NaN : d(rng)};
        m.Append(i, p);
    }
    const auto a = Pixels(m, 0), b = Pixels(m, 1);
    // A rebuild from the trail gives the same pixels.
    m.SetRaster(10, 10);
    m.SetRaster(64, 48);
    EXPECT_EQ(Pixels(m, 0), a);
    EXPECT_EQ(Pixels(m, 1), b);
    EXPECT_FALSE(a.empty());
}

TEST(XYChart, JoinedSegmentsCountInEveryPixelTheyPass)
{
    // A 10 x 10 raster over 0 ... 10: one pixel per unit, py = 9 - floor(y).
    struct {
        const char* name;
        double x0, y0, x1, y1;
        int pixels;
        int row; // where all of them lie (-1: not one row)
    } cases[] = {
        {"across", 0.5, 5.5, 9.5, 5.5, 10, 4},
        {"both ends far outside", -500, 5.5, 1500, 5.5, 10, 4},
        {"diagonal", 0.5, 0.5, 9.5, 9.5, 10, -1},
        {"passing by outside", -5, -5, -1, 20, 0, -1},
        {"one pixel", 3.2, 3.2, 3.7, 3.9, 1, 6},
        {"gap", NaN, 5, 5, 5, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXYModel m({{}}, false);
        m.SetTrail(2);
        m.SetRaster(10, 10);
        m.SetJoined(true);
        const double a[2] = {c.x0, c.y0}, b[2] = {c.x1, c.y1};
        m.Append(0, a);
        m.Append(1, b);
        EXPECT_EQ(CrossedPixels(m, 0), c.pixels);
        if (c.row >= 0)
            for (int px = 0; px < 10; ++px)
                for (int py = 0; py < 10; ++py) {
                    if (py != c.row) {
                        EXPECT_EQ(m.Crossings(0, px, py), 0u) << px << "," << py;
                    }
                }
        // The first point leaves: its segment goes with it (and a gap joins nothing).
        const double gap[2] = {NaN, NaN};
        m.Append(2, gap);
        EXPECT_EQ(CrossedPixels(m, 0), 0);
    }
}

TEST(XYChart, JoinedOccupancyAfterPointsLeaveEqualsAFreshRasterisation)
{
    // Points that leave take their segments away: what is left equals the segments of the
    // held trail rasterised anew, with gaps and far-off points among them.
    TXYModel m({{}, {}}, false);
    m.SetTrail(3000);
    m.SetRaster(64, 48);
    m.SetJoined(true);
    std::mt19937 rng(5);
    std::normal_distribution<double> d(5, 3);
    for (int i = 0; i < 20'000; ++i) {
        const double far = i % 333 == 0 ? 1e30 : 1.0;
        const double p[4] = {d(rng) * far, d(rng), i % 50 == 0 ? NaN : d(rng), d(rng)};
        m.Append(i, p);
    }
    const auto a = Crossings(m, 0), b = Crossings(m, 1);
    EXPECT_GT(CrossedPixels(m, 0), 0);
    m.SetRaster(10, 10);
    m.SetRaster(64, 48);
    EXPECT_EQ(Crossings(m, 0), a);
    EXPECT_EQ(Crossings(m, 1), b);
    // A shorter trail lets the oldest go; the counts still equal a fresh rasterisation.
    m.SetTrail(700);
    const auto shorter = Crossings(m, 0);
    for (int i = 0; i < 1000; ++i) {
        const double p[4] = {d(rng), d(rng), d(rng), d(rng)};
        m.Append(20'000 + i, p);
    }
    const auto after = Crossings(m, 0);
    m.SetJoined(false);
    EXPECT_EQ(CrossedPixels(m, 0), 0);
    m.SetJoined(true);
    EXPECT_EQ(Crossings(m, 0), after);
    EXPECT_NE(shorter, after);
}

TEST(XYChart, ZoomPanAndFollow)
{
    TXYModel m({{}}, false);
    m.ZoomAround(5, 5, 0.5);
    EXPECT_TRUE(m.IsZoomed());
    EXPECT_DOUBLE_EQ(m.ViewX().Min, 2.5);
    EXPECT_DOUBLE_EQ(m.ViewX().Max, 7.5);
    m.Pan(1, -1);
    EXPECT_DOUBLE_EQ(m.ViewX().Min, 3.5);
    EXPECT_DOUBLE_EQ(m.ViewY().Min, 1.5);
    m.Follow();
    EXPECT_EQ(m.ViewX().Min, 0);
    m.SetXMin(20);
    EXPECT_EQ(m.GetXMin(), 20);
    EXPECT_EQ(m.GetXMax(), 30);
    m.SetYMax(std::numeric_limits<double>::infinity());
    EXPECT_EQ(m.GetYMax(), 10);
}

TEST(XYChart, CsvReadsBack)
{
    TXYModel m({{}}, false);
    const double p[][2] = {{0.1, -0.0}, {1e20, -3.25}};
    m.Append(200, p[0], 1'772'366'400'000);
    m.Append(400, p[1], 1'772'366'400'000);
    std::ostringstream out;
    m.WriteCsv(out, {"Kurve, 1"});
    EXPECT_EQ(out.str(), "utc,t,\"Kurve, 1 x\",\"Kurve, 1 y\"\n"
                         "2026-03-01T12:00:00.200Z,0.200,0.1,0\n"
                         "2026-03-01T12:00:00.400Z,0.400,1e+20,-3.25\n");
}
