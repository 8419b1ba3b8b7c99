#include "core/uAxisTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

TAxisTicks RoundTicks(double min, double max, int maxTicks)
{
    TAxisTicks ticks;
    if (!std::isfinite(min) || !std::isfinite(max) || max <= min || maxTicks < 1)
        return ticks;
    const double range = max - min;
    // The smallest round step that keeps the count within maxTicks.
    // Multiples of step within the range; a bound that is one up to rounding counts.
    auto first = [&](double step) { return static_cast<long long>(std::ceil(min / step - 1e-9)); };
    auto last = [&](double step) { return static_cast<long long>(std::floor(max / step + 1e-9)); };
    const double power = std::pow(10.0, std::floor(std::log10(range / maxTicks)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (last(step) - first(step) + 1 <= maxTicks)
            break;
    }
    ticks.Step = step;
    ticks.Decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    for (long long k = first(step); k <= last(step); ++k)
        ticks.Values.push_back(static_cast<double>(k) * step);
    return ticks;
}

std::string TickText(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 15);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s(text);
    // A mark rounded to zero from below reads "0", not "-0".
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}
