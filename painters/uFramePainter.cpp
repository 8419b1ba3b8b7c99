/*
 * Draws a frame as one fill with four bars laid over it along the edges.
 */
#include "painters/uFramePainter.h"

#include <QPainter>
#include <algorithm>

#include "painters/uToolkitBridge.h"

void PaintFrame(QPainter& p, const QRect& rect, uint32_t fill, uint32_t pen, int width)
{
    p.fillRect(rect, ToQColor(fill));
    if (width <= 0)
        return;
    // At 10 × 4 pixels a width of 9 becomes 3, so opposite bars overlap but stay inside.
    const int w = std::min({width, rect.width() / 2 + 1, rect.height() / 2 + 1});
    const QColor c = ToQColor(pen);
    p.fillRect(rect.left(), rect.top(), rect.width(), w, c);
    p.fillRect(rect.left(), rect.bottom() + 1 - w, rect.width(), w, c);
    p.fillRect(rect.left(), rect.top(), w, rect.height(), c);
    p.fillRect(rect.right() + 1 - w, rect.top(), w, rect.height(), c);
}
