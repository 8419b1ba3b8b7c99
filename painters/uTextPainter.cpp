#include "painters/uTextPainter.h"

#include <QPainter>

void TTextField::Paint(QPainter& p) const
{
    if (Text.isEmpty() || Rect.width() <= 0 || Rect.height() <= 0)
        return;
    // drawText with a rectangle clips to it by itself when the text does not fit, so no clip
    // region (and no save and restore of the painter) is set up for the common case.
    p.setFont(Font);
    p.setPen(Color);
    p.drawText(Rect, Align, Text);
}
