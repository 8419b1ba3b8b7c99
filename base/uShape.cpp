#include "base/uShape.h"

#include <QMouseEvent>
#include <QPainter>

#include "painters/uFramePainter.h"

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    // Painted whole every time: nothing behind it needs to show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {
// A hidden shape keeps the colours of an owner that paints the frame itself (an instrument's
// painted face): the owner draws the change.
void RepaintShape(QWidget* shape)
{
    if (shape->isHidden() && shape->parentWidget())
        shape->parentWidget()->update();
    else
        shape->update();
}
} // namespace

void TShape::SetBrushColor(uint32_t color)
{
    if (Brush == color)
        return;
    Brush = color;
    RepaintShape(this);
}

void TShape::SetPenColor(uint32_t color)
{
    if (Pen == color)
        return;
    Pen = color;
    RepaintShape(this);
}

void TShape::SetPenWidth(int width)
{
    if (width < 0)
        width = 0;
    if (Width == width)
        return;
    Width = width;
    RepaintShape(this);
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p, rect(), Brush, Pen, Width);
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked();
    QWidget::mousePressEvent(event);
}
