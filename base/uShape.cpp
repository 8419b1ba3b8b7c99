#include "base/uShape.h"

#include <QMouseEvent>
#include <QPainter>

#include "base/uToolkitBridge.h"

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    // Painted whole every time: nothing behind it needs to show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::SetBrushColor(uint32_t color)
{
    if (Brush == color)
        return;
    Brush = color;
    update();
}

void TShape::SetPenColor(uint32_t color)
{
    if (Pen == color)
        return;
    Pen = color;
    update();
}

void TShape::SetPenWidth(int width)
{
    if (width < 0)
        width = 0;
    if (Width == width)
        return;
    Width = width;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Brush));
    if (Width <= 0)
        return;
    // The outline lies inside the bounds, so a wide frame never spills over the edge.
    const int w = std::min({Width, width() / 2 + 1, height() / 2 + 1});
    const QColor pen = ToQColor(Pen);
    p.fillRect(0, 0, width(), w, pen);
    p.fillRect(0, height() - w, width(), w, pen);
    p.fillRect(0, 0, w, height(), pen);
    p.fillRect(width() - w, 0, w, height(), pen);
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked();
    QWidget::mousePressEvent(event);
}
