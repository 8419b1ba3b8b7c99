/*
 * Turns a picture name into a square QImage, painted with QPainter in plain geometric shapes. The
 * shapes are laid out on a 32 by 32 grid that is scaled to the requested size, so the numbers in
 * the branches are grid units, not pixels. One chain of comparisons picks the branch; related
 * names share one and differ in a colour or a detail. No state is kept between calls.
 */
#include "views/uIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "painters/uToolkitBridge.h"

QImage DrawIcon(const QString& name, int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill must come before any drawing.
    img.fill(ToQColor(IconBackground));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The divisor is a floating-point number: size 48 gives 1.5, so grid point 16 lands on pixel
    // 24. Integer division would give 1.
    p.scale(size / 32.0, size / 32.0);
    const QColor ink(0x30, 0x40, 0x60), blue(0x2A, 0x6E, 0xBB), green(0x2E, 0x8B, 0x3E), red(0xC0, 0x30, 0x30);
    QPen pen(ink, 2);
    p.setPen(pen);
    if (name == "new" || name == "open" || name == "saveas" || name == "save") {
        if (name == "new") {
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({{8, 3}, {20, 3}, {26, 9}, {26, 29}, {8, 29}}));
            p.drawLine(20, 3, 20, 9);
            p.drawLine(20, 9, 26, 9);
        } else if (name == "open") {
            p.setBrush(QColor(0xF0, 0xC8, 0x50));
            p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {28, 11}, {28, 27}, {3, 27}}));
        } else {
            p.setBrush(blue);
            p.drawRect(5, 4, 22, 24);
            p.setBrush(Qt::white);
            p.drawRect(10, 4, 12, 8);
            p.drawRect(9, 18, 14, 10);
            if (name == "saveas") {
                p.setPen(QPen(red, 3));
                p.drawLine(18, 30, 30, 18);
            }
        }
    } else if (name == "extras") {
        for (int y : {9, 16, 23})
            p.drawLine(7, y, 25, y);
    } else if (name == "connect" || name == "disconnect") {
        p.setPen(QPen(name == "connect" ? green : red, 3));
        p.drawLine(3, 16, 11, 16);
        p.drawLine(21, 16, 29, 16);
        p.setBrush(name == "connect" ? green : red);
        p.drawRect(11, 10, 5, 12);
        // Connected halves meet at x = 16 (11 + 5); disconnected ones leave a gap from 16 to 20.
        if (name == "connect")
            p.drawRect(16, 12, 5, 8);
        else
            p.drawRect(20, 12, 3, 8);
    } else if (name == "reset") {
        p.setPen(QPen(blue, 3));
        // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock. The arc
        // runs from 60 to 350 degrees; the arrowhead sits at its upper right end.
        p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 290 * 16);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({{22, 3}, {27, 10}, {19, 11}}));
    } else if (name == "fullwindow" || name == "fullscreen") {
        p.setBrush(Qt::white);
        p.drawRect(4, 6, 24, 20);
        p.setBrush(blue);
        p.drawRect(4, 6, 24, name == "fullwindow" ? 5 : 2);
    } else if (name == "leave") {
        p.drawRect(4, 6, 24, 20);
        p.setPen(QPen(blue, 3));
        p.drawLine(22, 12, 12, 22);
        p.drawLine(12, 22, 12, 15);
        p.drawLine(12, 22, 19, 22);
    } else if (name == "close" || name == "delete") {
        p.setPen(QPen(red, 4));
        p.drawLine(8, 8, 24, 24);
        p.drawLine(24, 8, 8, 24);
    } else if (name == "instrument") {
        p.setBrush(Qt::white);
        p.drawRect(3, 7, 26, 18);
        p.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
        p.drawText(QRect(3, 7, 26, 18), Qt::AlignCenter, "12.3");
    } else if (name == "background") {
        p.setBrush(QColor(0xD1, 0xDC, 0xE9));
        p.drawRect(3, 5, 26, 22);
        p.setPen(QPen(green, 2));
        p.drawPolyline(QPolygonF({{5, 24}, {13, 14}, {19, 20}, {27, 10}}));
    }
    return img;
}
