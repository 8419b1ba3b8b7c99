#pragma once
// Draws an analog scale: its background, major and minor ticks, and the value labels beside
// it. Positions come from the scale maths (core/uScale.h); this only turns them into pixels.
// A line "across the short side from a to b" covers the pixels a … b − 1.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/uScale.h"

class QPainter;

// What a scale looks like; colours $00BBGGRR. Values as stored (a file's are kept as
// written); drawing uses clamped copies.
struct TScaleLook {
    uint32_t BackColor = 0xFFFFFF;
    uint32_t TickColor = 0x000000;
    uint32_t NeedleColor = 0x0000FF;
    // Major ticks, and minor ticks per major step (see TScaleAxis::Make).
    int32_t Spacing = 4;
    int32_t SubSpacing = 5;
    double Thickness = 3.0;
    double SubThickness = 2.0;
};

// The toolkit colour of a stored $00BBGGRR colour.
QColor StoredColor(uint32_t bgr);

// A pen width as drawn: nearest(thickness), at least 1 and at most the scale's short side,
// whatever a file says.
int TickWidth(double thickness, int shortSide);

// Fills the scale of size with its background and draws the ticks of axis across its short
// side: major ticks from 4 to short side − 4, minor ticks from 6 to short side − 6.
void DrawScale(QPainter& p, QSize size, bool vertical, const TScaleAxis& axis, const TScaleLook& look);

// The labels of one scale, one per major tick, laid out for a font.
struct TScaleLabels {
    std::vector<QString> Texts;
    // The tick under each label along the scale's long side, and the text widths.
    std::vector<int32_t> Positions;
    std::vector<int32_t> Widths;
    std::vector<bool> Shown;
    // Widest shown label; height of the text "Qg".
    int MaxWidth = 0;
    int Height = 0;
};

// Texts, places and thinning of the labels of axis for the range min … max.
TScaleLabels LayoutScaleLabels(const TScaleAxis& axis, double min, double max, int32_t decimals, bool fixed,
                               const QFont& font, bool vertical);

// Draws the shown labels into area: a horizontal scale's labels centred on their tick
// (area.left() + offset + position) at the top of area; a vertical scale's labels at the left
// of area, vertically centred on their tick (area.top() + offset + position).
void DrawScaleLabels(QPainter& p, const TScaleLabels& labels, const QRect& area, bool vertical, int offset,
                     const QFont& font, const QColor& color);
