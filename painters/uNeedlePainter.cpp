/*
 * Draws the needle and the knob from blocks and one-pixel lines across the scale's short side,
 * straight over the face. The position counts rows on a vertical scale and columns otherwise. Line
 * skips empty stretches, so a piece that has no room on a small scale is left out.
 */
#include "painters/uNeedlePainter.h"

#include <QPainter>

#include "painters/uToolkitBridge.h"
#include "painters/uScalePainter.h"

namespace {

void Line(QPainter& p, bool vertical, int pos, int a, int b, const QColor& c)
{
    if (b <= a)
        return;
    if (vertical)
        p.fillRect(a, pos, b - a, 1, c);
    else
        p.fillRect(pos, a, 1, b - a, c);
}

} // namespace

void DrawNeedle(QPainter& p, QSize size, bool vertical, int32_t n, int tickWidth, uint32_t needleColor,
                uint32_t under)
{
    const int s = vertical ? size.width() : size.height();
    const QColor c = StoredColor(needleColor);
    // A tick width of 3 gives h = 2: lines n − 2, n − 1, n + 1 and n + 2 are solid, and n is left
    // to the calls below.
    const int h = NeedleHalfWidth(tickWidth);
    if (vertical) {
        p.fillRect(0, n - h, s, h, c);
        p.fillRect(0, n + 1, s, h, c);
    } else {
        p.fillRect(n - h, 0, h, s, c);
        p.fillRect(n + 1, 0, h, s, c);
    }
    Line(p, vertical, n, 0, std::min(4, s), c);
    Line(p, vertical, n, std::max(0, s - 4), s, c);
    Line(p, vertical, n, 4, s - 3, StoredColor(BlendColor(needleColor, under, 0.4)));
}

void DrawKnob(QPainter& p, QSize size, bool vertical, int32_t k)
{
    const int s = vertical ? size.width() : size.height();
    static const uint32_t shades[] = {0xC3C3C3, 0xB4B4B4, 0xA4A4A4, 0xA4A4A4, 0xA4A4A4,
                                      0xA4A4A4, 0xA4A4A4, 0x8C8C8C, 0x818181};
    for (int i = 0; i < 9; ++i)
        Line(p, vertical, k - 4 + i, 1, s - 1, StoredColor(shades[i]));
    // Must follow the shades, as it replaces the middle of line k.
    Line(p, vertical, k, 4, s - 4, StoredColor(0x606060));
    const QColor light = StoredColor(0x8C8C8C);
    Line(p, vertical, k, 3, 4, light);
    Line(p, vertical, k, s - 4, s - 3, light);
}
