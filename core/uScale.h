#pragma once
// Scale maths of the gauges, without the toolkit: where ticks, labels, needle, knob and bar
// steps go along a scale's long side, and which value a pointer position stands for. The
// painters and the gauge widgets only draw what these give them.
//
// Counts and sizes come from project files as written; everything here takes them as they
// are and works with clamped copies, so a bad file never divides by zero, never draws millions
// of ticks and never turns a pointer position into "not a number".

#include <cstdint>
#include <string>
#include <vector>

// The integer closest to x, halves going to the even one (2.5 gives 2, 7.5 gives 8). Not a
// number gives 0; magnitudes beyond the 32-bit range saturate.
int32_t NearestEven(double x);

// A count from a file as drawing uses it: at least 1 and at most the pixels available (at
// least one pixel is assumed even on an empty scale).
int32_t ClampCount(int64_t count, int64_t pixels);

// f clamped to 0..1; not a number gives 0 (an infinite value pins to its end).
double ClampFraction(double f);

// Where value lies between min (0) and max (1), clamped; a zero range gives 0 or an end.
double ValueFraction(double value, double min, double max);

// The value at fraction f of min..max. False when it is not a finite number (a bad range):
// such a value is never sent.
bool FractionValue(double min, double max, double f, double& value);

// Nearest of steps equal steps: nearest(steps·f) / steps. With fewer than one step, or more
// steps than the scale has pixels (spanPixels), a step is finer than the pointer can point and
// f stays as it is.
double SnapFraction(double f, int64_t steps, int64_t spanPixels);

// The value a pointer fraction f stands for on min … max, snapped as SnapFraction snaps: with
// step k of steps, min + (max − min)·k / steps, so that a step's value comes out exact (55,
// not 55.00000000000001); the first and last step are exactly min and max. False when the
// value is not a finite number.
bool SnappedValue(double min, double max, double f, int64_t steps, int64_t spanPixels, double& value);

// The fraction a pointer at pos along the long side stands for, between the pixels start
// (the minimum) and end (the maximum; for a vertical scale end lies above start, so the
// distance counts the other way). False when the scale has no length: nothing can be chosen.
bool PointerFraction(int32_t pos, int32_t start, int32_t end, double& f);

// The long side of an analog scale: major ticks from Start (length div 8) to End
// (7·length div 8). A vertical scale has its minimum at the bottom: it is Reversed, and the
// needle and the labels count from End.
struct TScaleAxis {
    int32_t Length = 0;
    int32_t Start = 0;
    int32_t End = 0;
    // Divisions as drawn: 1 … span pixels; minor divisions 1 … pixels of one division.
    int32_t Spacing = 1;
    int32_t SubSpacing = 1;
    bool Reversed = false;

    static TScaleAxis Make(int32_t length, int64_t spacing, int64_t subSpacing, bool reversed);
    int32_t Span() const { return End - Start; }
    // Start + nearest(span·f), or End − nearest(span·f) when reversed; f clamped first.
    int32_t PixelOf(double f) const;
    // Spacing + 1 major tick positions in drawing order: Start + span·i div Spacing, then End.
    std::vector<int32_t> MajorTicks() const;
    // Spacing·(SubSpacing − 1) minor tick positions: after the major tick p of every division,
    // p + (span·j div Spacing) div SubSpacing for j = 1 … SubSpacing − 1.
    std::vector<int32_t> MinorTicks() const;
    // The tick under label i (0 is the minimum): major tick i, or Spacing − i when reversed.
    int32_t LabelPosition(int32_t i) const;
};

// The value of label i of a scale from min to max with spacing divisions:
// min + (max − min)·i / spacing, and the last one (i = spacing) exactly max. Computing each
// from the ends (not by adding a division again and again) keeps 0 … 1 in tenths free of
// 0.99 and the like.
double LabelValue(double min, double max, int32_t spacing, int32_t i);

// Label text: the number cut (or padded) to decimals fraction digits, at most the digits a
// double carries whatever the setting says.
std::string LabelText(double value, int32_t decimals, bool fixed);
constexpr int32_t MaxShownDecimals = 32;

// Which labels stay on a crowded scale. positions: label i's tick along the long side;
// extents: label i's text width (horizontal) — a vertical scale compares against textHeight.
// The first label always stays. A label stays when it does not crowd the last one that
// stayed: horizontally when (last width + own width + 10) div 2 is less than the distance of
// the two ticks, vertically when the distance is greater than the text height. When the last
// label dropped out but some label after the first stayed, the last one that stayed gives its
// place to it, so that the maximum is labelled.
std::vector<bool> ThinLabels(const std::vector<int32_t>& positions, const std::vector<int32_t>& extents,
                             bool vertical, int32_t textHeight);

// The steps of a bar between the pixels start and end along its long side.
struct TBarSteps {
    // As drawn: Qty 1 … as many steps as fit with one pixel each; Clearance 0 … the length.
    int32_t Qty = 1;
    int32_t Clearance = 0;
    // room = length − Clearance·(Qty − 1); every step is room div Qty long, the first
    // room mod Qty steps one pixel longer.
    int32_t Length = 0;
    int32_t Rest = 0;
    int32_t Start = 0;
    int32_t End = 0;

    static TBarSteps Make(int32_t start, int32_t end, int64_t qty, int64_t clearance);
    // The lit steps for a level: nearest(Qty·level), the level clamped first.
    int32_t Lit(double level) const;
    // The level a pointer fraction snaps to: nearest(Qty·f) / Qty.
    double Snap(double f) const;
    // Begin and length of step k, counted in drawing order from Start.
    int32_t StepBegin(int32_t k) const;
    int32_t StepLength(int32_t k) const { return Length + (k < Rest ? 1 : 0); }
};
