/*
 * Fills a panel with one colour, repainting only when it changes, and gives the swatch its hover
 * outline and click.
 */
#include "views/uColorPanel.h"

#include <QPainter>

#include "painters/uToolkitBridge.h"

void TColorPanel::SetColor(uint32_t color)
{
    if (Color == color)
        return;
    Color = color;
    update();
}

void TColorPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Color));
}

void TColorSwatch::enterEvent(QEnterEvent* event)
{
    setStyleSheet("border: 1px solid #86A8D0;");
    TColorPanel::enterEvent(event);
}

void TColorSwatch::leaveEvent(QEvent* event)
{
    setStyleSheet("");
    TColorPanel::leaveEvent(event);
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent*)
{
    // Calling an empty std::function would throw, so a swatch without a handler ignores clicks.
    if (OnClick)
        OnClick();
}
