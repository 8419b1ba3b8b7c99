/*
 * Draws one text field with the caller's painter and hands that painter back with its settings
 * unchanged.
 */
#include "painters/uTextPainter.h"

#include <QPainter>

void TTextField::Paint(QPainter& p) const
{
    if (Text.isEmpty() || Rect.width() <= 0 || Rect.height() <= 0)
        return;
    p.save();
    p.setClipRect(Rect, Qt::IntersectClip);
    p.setFont(Font);
    p.setPen(Color);
    p.drawText(Rect, Align, Text);
    p.restore();
}
