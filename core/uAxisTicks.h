#pragma once
// The marks of a chart axis: round steps (1, 2 or 5 times a power of ten) within the shown
// range, each labelled with as many decimals as the step needs, so that a zoomed or panned
// axis reads "40.4, 40.6, 40.8" and not "40.36432, 41.38832". Plain numbers; the window
// measures the labels and asks for fewer marks until they fit.

#include <string>
#include <vector>

struct TAxisTicks {
    double Step = 0;
    // Decimals every label of this step shows (0 for steps of 1 and more).
    int Decimals = 0;
    std::vector<double> Values;
};

// The round step that gives at most maxTicks marks between min and max (at least one mark
// when the range holds a multiple of the step), and those marks, ascending. An empty range
// or a non-finite bound gives no marks.
TAxisTicks RoundTicks(double min, double max, int maxTicks);

// value with exactly decimals decimals and "." as the point; never "-0".
std::string TickText(double value, int decimals);
