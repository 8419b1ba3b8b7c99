/*
 * Works out which part of a widget is worth drawing and keeps a picture of it. Build takes its
 * area from CacheArea, which joins VisibleArea with what the paint wants, and Copy then serves
 * paints from that picture. Rectangles are in widget coordinates, while the pixmap's pixels are
 * scaled by the device pixel ratio.
 */
#include "base/uVisibleArea.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace {

QSize ScreenSizeOf(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

} // namespace

bool LargerThanScreen(const QWidget* widget)
{
    const QSize limit = ScreenSizeOf(widget);
    // Areas are compared, not sides: 9000 x 100 is 900,000 pixels, fewer than the 2,073,600 of a
    // 1920 x 1080 screen.
    return static_cast<int64_t>(widget->width()) * widget->height() > static_cast<int64_t>(limit.width()) * limit.height();
}

QRect VisibleArea(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return {};
    QRect area = widget->rect();
    // The origin of the widget in the coordinates of the ancestor reached so far.
    QPoint offset;
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        // For a widget at x = -50 the parent's rectangle moves to x = 50, which cuts off the 50
        // hidden columns.
        area &= w->parentWidget()->rect().translated(-offset);
        if (area.isEmpty())
            return {};
    }
    const QSize limit = ScreenSizeOf(widget);
    area.setWidth(std::min(area.width(), limit.width()));
    area.setHeight(std::min(area.height(), limit.height()));
    return area;
}

QRect CacheArea(const QWidget* widget, const QRect& wanted)
{
    // With nothing visible, wanted alone remains, so a hidden widget can still be grabbed.
    return VisibleArea(widget).united(wanted) & widget->rect();
}

void TPartPixmap::Build(const QWidget* widget, const QRect& wanted, const std::function<void(QPainter&)>& draw)
{
    Held = CacheArea(widget, wanted);
    if (Held.isEmpty()) {
        Forget();
        return;
    }
    const qreal ratio = widget->devicePixelRatioF();
    Pixmap = QPixmap(Held.size() * ratio);
    Pixmap.setDevicePixelRatio(ratio);
    QPainter p(&Pixmap);
    p.translate(-Held.topLeft());
    draw(p);
}

void TPartPixmap::Copy(QPainter& p, const QRect& part) const
{
    const qreal ratio = Pixmap.devicePixelRatio();
    // With Held starting at x = 100 and a ratio of 2, a part at x = 110 is read from pixel 20.
    p.drawPixmap(part, Pixmap, QRectF(QPointF(part.topLeft() - Held.topLeft()) * ratio, QSizeF(part.size()) * ratio));
}

void TPartPixmap::Forget()
{
    Pixmap = QPixmap();
    Held = QRect();
}
