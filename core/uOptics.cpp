/*
 * Works out which entry a value selects, how large a picture is drawn and how an optic is
 * labelled, without keeping state. ViewRect gives the rectangle for a picture, DrawnSize the size
 * inside it and VisiblePart what the panel leaves of that. FitInstrument goes the other way and
 * sizes the instrument to the picture.
 */
#include "core/uOptics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/uScale.h"

namespace {

// Small arithmetic errors below a whole number still select that number.
constexpr double Tolerance = 0.000001;

int32_t NonNegative(int32_t v) { return std::max<int32_t>(v, 0); }

// Frame widths and sizes come from files: sums saturate instead of overflowing.
int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t SelectEntry(double value, int32_t count)
{
    // NaN fails both range tests below and would reach the cast to int32_t, which is undefined for
    // it.
    if (std::isnan(value))
        return -1;
    count = NonNegative(count);
    const double v = value - Tolerance;
    // The first whole number i (0 .. count - 1) above v; count when there is none.
    if (v < 0.0)
        return 0;
    if (v >= static_cast<double>(count))
        return count;
    // With count 5, the value 2.0 gives v = 1.999999 and entry 2, while 2.5 gives entry 3.
    return std::min<int32_t>(static_cast<int32_t>(std::floor(v)) + 1, count);
}

bool ModeProportional(int32_t mode) { return mode == vmFit || mode == vmFixWidth || mode == vmFixHeight; }

bool ModeStretch(int32_t mode) { return mode == vmStretch; }

TPicSize ViewRect(int32_t mode, TPicSize pic, TPicSize panel)
{
    panel = {NonNegative(panel.W), NonNegative(panel.H)};
    if (mode != vmFit || pic.Empty() || panel.Empty())
        return panel;
    const double r = static_cast<double>(pic.W) / pic.H;
    const double fr = static_cast<double>(panel.W) / panel.H;
    // The rectangle covers the whole panel at the picture's ratio: a 200x100 picture in a 100x100
    // panel gets 200x100, and VisiblePart cuts the excess.
    if (r > fr)
        return {NearestEven(panel.H * r), panel.H};
    return {panel.W, NearestEven(panel.W / r)};
}

TPicSize DrawnSize(TPicSize pic, TPicSize rect, bool proportional, bool stretch)
{
    rect = {NonNegative(rect.W), NonNegative(rect.H)};
    pic = {NonNegative(pic.W), NonNegative(pic.H)};
    // Without stretch, a picture that fits the rectangle keeps its size; it is never enlarged.
    if (!(stretch || (proportional && (pic.W > rect.W || pic.H > rect.H))))
        return pic;
    if (!proportional || pic.Empty())
        return rect;
    int64_t w = rect.W;
    // Full width is tried first, then full height if that is too tall: 400x300 in 200x100 gives
    // 200x150, then 133x100.
    int64_t h = w * pic.H / pic.W;
    if (h > rect.H) {
        h = rect.H;
        w = h * pic.W / pic.H;
    }
    return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

TPicSize VisiblePart(TPicSize drawn, TPicSize rect, TPicSize panel)
{
    return {NonNegative(std::min({drawn.W, rect.W, panel.W})), NonNegative(std::min({drawn.H, rect.H, panel.H}))};
}

TPicSize FitInstrument(int32_t mode, TPicSize pic, int32_t w, int32_t h, int32_t f)
{
    if (pic.Empty())
        return {w, h};
    const double r = static_cast<double>(pic.W) / pic.H;
    const int64_t margin = 2 * static_cast<int64_t>(f);
    switch (mode) {
    case vmFixWidth:
        // The margin is left out of the scaling: w = 210, f = 5 and a 2:1 picture give 200 / 2 +
        // 10 = 110.
        return {w, Saturate(margin + NearestEven((w - margin) / r))};
    case vmFixHeight:
        return {Saturate(margin + NearestEven((h - margin) * r)), h};
    case vmOrig:
        return {Saturate(pic.W + margin), Saturate(pic.H + margin)};
    default:
        return {w, h};
    }
}

std::string OpticLabel(const std::string& denom, const std::string& source, bool showDenom, bool showSource)
{
    if (showDenom && showSource)
        return denom + "=" + source;
    if (showDenom)
        return denom;
    // The equals sign stays to set a lone source apart from a lone denom: "=5" against "5".
    if (showSource)
        return "=" + source;
    return {};
}
