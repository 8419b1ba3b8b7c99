/*
 * Turns mouse events into calls of Follow, which the derived control implements; Mode decides at
 * the press whether a drag starts, and moves and releases count only while Dragging is set.
 */
#include "instruments/uGaugeControl.h"

#include <QMouseEvent>

#include "core/uScale.h"

TGaugeControl::TGaugeControl(QWidget* parent, int32_t mode, bool vertical)
    : QWidget(parent), Mode(mode), Vertical(vertical)
{
    // Qt does not erase the background first, so the derived paintEvent must fill every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGaugeControl::SetMode(int32_t mode)
{
    Mode = mode;
    Dragging = false;
}

bool TGaugeControl::PointerAlong(const QPoint& pos, int32_t start, int32_t end, double& f) const
{
    // Start and end are swapped because y grows downwards while the fraction grows upwards.
    if (Vertical)
        return pos.x() >= 0 && pos.x() <= width() && PointerFraction(pos.y(), end, start, f);
    return pos.y() >= 0 && pos.y() <= height() && PointerFraction(pos.x(), start, end, f);
}

void TGaugeControl::mousePressEvent(QMouseEvent* event)
{
    if (!ModeHasOutput(Mode))
        return;
    if (event->button() != Qt::LeftButton) {
        // Another button pressed during a drag cancels it, so the left release that follows sends
        // nothing.
        Dragging = false;
        return;
    }
    Dragging = true;
    Follow(event->position().toPoint(), false);
}

void TGaugeControl::mouseMoveEvent(QMouseEvent* event)
{
    if (Dragging)
        Follow(event->position().toPoint(), false);
}

void TGaugeControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (Dragging && event->button() == Qt::LeftButton)
        Follow(event->position().toPoint(), true);
}
