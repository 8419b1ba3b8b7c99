/*
 * Keeps a bar of lit steps as an image and redraws it in the paint event when it is stale, shows
 * another lit count or lacks a part asked for. The setters store state and call update();
 * DrawnLit, written by the paint, tells SetLevel whether a new level would look different.
 */
#include "instruments/uBargraph.h"

#include <QPaintEvent>
#include <QPainter>

#include "base/uVisibleArea.h"

TBargraph::TBargraph(QWidget* parent, const TBarLook& look) : TGaugeControl(parent, gmInOut, true), Look(look) {}

int32_t TBargraph::StepStart() const { return Vertical ? UsedClearanceY() : UsedClearanceX(); }

int32_t TBargraph::StepEnd() const
{
    return Vertical ? height() - UsedClearanceY() : width() - UsedClearanceX();
}

TBarSteps TBargraph::Steps() const { return TBarSteps::Make(StepStart(), StepEnd(), Look.StepQty, Look.StepClearance); }

void TBargraph::SetLevel(double level)
{
    level = ClampFraction(level);
    if (level == LevelValue)
        return;
    LevelValue = level;
    if (Lit() != DrawnLit)
        update();
}

void TBargraph::Invalidate()
{
    ImageValid = false;
    update();
}

void TBargraph::SetVertical(bool vertical)
{
    Vertical = vertical;
    Invalidate();
}

void TBargraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ImageValid = false;
}

void TBargraph::paintEvent(QPaintEvent* event)
{
    const QRect wanted = event->rect() & rect();
    if (wanted.isEmpty())
        return;
    const TBarSteps steps = Steps();
    const int32_t lit = steps.Lit(LevelValue);
    if (!ImageValid || lit != DrawnLit || !ImageArea.contains(wanted)) {
        const QRect area = CacheArea(this, wanted);
        // A repaint at the same size reuses the allocated pixels.
        if (Image.size() != area.size())
            Image = QImage(area.size(), QImage::Format_RGB32);
        ImageArea = area;
        DrawBarPart(Image, area.topLeft(), size(), Vertical, steps, lit, Look);
        ImageValid = true;
        DrawnLit = lit;
    }
    QPainter p(this);
    // The image starts at ImageArea's corner, so the source rectangle is shifted back by it.
    p.drawImage(event->rect(), Image, event->rect().translated(-ImageArea.topLeft()));
}

void TBargraph::Follow(const QPoint& pos, bool release)
{
    if (release)
        Dragging = false;
    double f = 0.0;
    if (!PointerAlong(pos, StepStart(), StepEnd(), f)) {
        // Outside across the bar: back to the instrument's value, nothing is sent.
        SetLevel(ValueLevel ? ValueLevel() : LevelValue);
        return;
    }
    // Stored snapped, so the release below hands over a level on a step and not the raw pointer
    // fraction.
    SetLevel(Steps().Snap(f));
    if (release && OnRelease)
        OnRelease(LevelValue);
}
