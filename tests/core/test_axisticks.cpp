/*
 * Checks the marks of a chart axis: a range and a mark limit go through RoundTicks, and TickText
 * turns the resulting values into labels with the decimals RoundTicks chose. Tables pin exact
 * results, a sweep checks the limit, and the rest covers ranges without marks and the sign of
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/uAxisTicks.h"

TEST(AxisTicks, RoundStepsWithTheDecimalsTheyNeed)
{
    struct {
        double min, max;
        // An upper limit, not a target: over 0..100 a step of 20 gives six marks, so a limit of 5
        // moves on to 50 and yields three.
        int maxTicks;
        double step;
        int decimals;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 100, 6, 20, 0, {"0", "20", "40", "60", "80", "100"}},
        {0, 100, 5, 50, 0, {"0", "50", "100"}},
        {0, 100, 11, 10, 0, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        // After a zoom: round steps inside the odd range, not its raw fifths.
        {40.36432, 41.38832, 5, 0.2, 1, {"40.4", "40.6", "40.8", "41.0", "41.2"}},
        {-0.0031, 0.0042, 4, 0.002, 3, {"-0.002", "0.000", "0.002", "0.004"}},
        {-250, 250, 5, 100, 0, {"-200", "-100", "0", "100", "200"}},
        {99990, 100010, 5, 5, 0, {"99990", "99995", "100000", "100005", "100010"}},
        {1e6, 5e6, 5, 1e6, 0, {"1000000", "2000000", "3000000", "4000000", "5000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
        const TAxisTicks t = RoundTicks(c.min, c.max, c.maxTicks);
        // Steps such as 0.2 have no exact binary form, so a few units of rounding are allowed.
        EXPECT_DOUBLE_EQ(t.Step, c.step);
        EXPECT_EQ(t.Decimals, c.decimals);
        std::vector<std::string> labels;
        for (double v : t.Values)
            labels.push_back(TickText(v, t.Decimals));
        EXPECT_EQ(labels, c.labels);
        for (double v : t.Values) {
            // Marks may miss a bound by rounding error only.
            EXPECT_GE(v, c.min - 1e-9);
            EXPECT_LE(v, c.max + 1e-9);
        }
    }
}

TEST(AxisTicks, NeverMoreThanAskedAndNothingForAnEmptyRange)
{
    // Having no marks at all also passes here; only exceeding n fails.
    for (int n = 1; n <= 12; ++n)
        for (double range : {0.7, 1.0, 3.3, 17.0, 123.0, 999.0})
            EXPECT_LE(RoundTicks(0.13, 0.13 + range, n).Values.size(), static_cast<std::size_t>(n))
                << n << " marks over " << range;
    EXPECT_TRUE(RoundTicks(5, 5, 5).Values.empty());
    EXPECT_TRUE(RoundTicks(5, 1, 5).Values.empty());
    EXPECT_TRUE(RoundTicks(0, std::numeric_limits<double>::infinity(), 5).Values.empty());
    EXPECT_TRUE(RoundTicks(0, 1, 0).Values.empty());
}

TEST(AxisTicks, LabelsNeverReadMinusZero)
{
    EXPECT_EQ(TickText(-0.0, 2), "0.00");
    // Rounding to three decimals leaves only zeros, where printf-style formatting would keep the
    // minus.
    EXPECT_EQ(TickText(-0.0004, 3), "0.000");
    EXPECT_EQ(TickText(-1e-17, 0), "0");
    EXPECT_EQ(TickText(-0.5, 1), "-0.5");
}
