#pragma once
// Maths of the LED and the picture, without the toolkit: which of their colours or pictures a
// value selects, and how a picture of one size is laid out in a panel of another in each view
// mode. The widgets only draw what these give them.
//
// Sizes come from project files and picture headers as written; everything here takes them
// as they are and never divides by zero or overflows.

#include <cstdint>
#include <string>

// The entry (0 .. count) a value selects: value is raised to the next whole number and kept
// within 0 .. count, whole numbers selecting themselves despite small arithmetic errors
// (2.0000004 selects 2). Not a number selects nothing: -1, the shown entry stays.
int32_t SelectEntry(double value, int32_t count);

struct TPicSize {
    int32_t W = 0;
    int32_t H = 0;
    bool operator==(const TPicSize&) const = default;
    bool Empty() const { return W <= 0 || H <= 0; }
};

enum TPictureMode : int32_t { vmFit, vmStretch, vmFixWidth, vmFixHeight, vmOrig };

// The rectangle a picture of natural size pic gets in a panel of size panel (anchored at
// the panel's top-left corner). Fit: the picture's aspect ratio, covering the whole panel
// (beyond its right or bottom edge where the ratios differ); every other mode: the panel.
TPicSize ViewRect(int32_t mode, TPicSize pic, TPicSize panel);

// The size the picture is drawn at inside rect: scaled to it with stretch, shrunk to fit it
// keeping its ratio when proportional and larger than rect, otherwise its natural size.
TPicSize DrawnSize(TPicSize pic, TPicSize rect, bool proportional, bool stretch);
// Proportional and stretch by view mode.
bool ModeProportional(int32_t mode);
bool ModeStretch(int32_t mode);

// What of a drawn picture can be seen: drawn clipped to rect and to the panel. Scaling
// produces only this much.
TPicSize VisiblePart(TPicSize drawn, TPicSize rect, TPicSize panel);

// The instrument size (w, h with frame width f) that follows the picture in the fixed-width,
// fixed-height and original-size modes; the size unchanged in the others. The caller writes
// it through the size setters, which refuse sizes beyond their limit.
TPicSize FitInstrument(int32_t mode, TPicSize pic, int32_t w, int32_t h, int32_t f);

// The name label of the LED and the picture: "name=expression" with both shown, the name or
// "=expression" with one, empty with none.
std::string OpticLabel(const std::string& denom, const std::string& source, bool showDenom, bool showSource);
