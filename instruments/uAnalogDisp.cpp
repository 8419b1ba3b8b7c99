/*
 * Draws a scale in layers: the tick face comes from a pixmap rebuilt on demand, and needle and
 * knob are painted over it as the mode asks. The position setters store a clamped fraction and
 * request a repaint of the strips it touches; a new look, direction or size clears FaceValid. The
 * next Paint then samples the colours along the centre line, which also empties FaceArea and so
 * forces a new pixmap. Pointer input moves the knob at once and reports through the callbacks.
 */
#include "instruments/uAnalogDisp.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "base/uVisibleArea.h"
#include "painters/uNeedlePainter.h"
#include "painters/uToolkitBridge.h"

TAnalogDisp::TAnalogDisp(QWidget* parent, const TScaleLook& look) : TGaugeControl(parent, gmIn, false), Look(look) {}

TScaleAxis TAnalogDisp::Axis() const { return TScaleAxis::Make(LongSide(), Look.Spacing, Look.SubSpacing, Vertical); }

QRect TAnalogDisp::Strip(int32_t pos, int half) const
{
    // Centred on pos: pos 100 with half 3 covers the seven pixels 97 to 103 along the long side,
    // and the whole short side.
    return Vertical ? QRect(0, pos - half, width(), 2 * half + 1) : QRect(pos - half, 0, 2 * half + 1, height());
}

void TAnalogDisp::SetNeedlePos(double p)
{
    p = ClampFraction(p);
    if (p == Needle)
        return;
    // Read before Needle changes, since the pixel is computed from it; a move that stays on the
    // same pixel repaints nothing.
    const int32_t before = NeedlePixel();
    Needle = p;
    const int32_t after = NeedlePixel();
    if (before == after || !ModeHasInput(Mode))
        return;
    // One rectangle over both places: a single clip rectangle paints far faster than two.
    const int half = NeedleHalfWidth(TickWidth(Look.Thickness, Vertical ? width() : height()));
    update(Strip(before, half).united(Strip(after, half)));
}

void TAnalogDisp::SetSliderPos(double p)
{
    p = ClampFraction(p);
    if (p == Slider)
        return;
    const int32_t before = KnobPixel();
    Slider = p;
    const int32_t after = KnobPixel();
    if (before == after || !ModeHasOutput(Mode))
        return;
    update(Strip(before, KnobHalfWidth).united(Strip(after, KnobHalfWidth)));
}

void TAnalogDisp::InvalidateFace()
{
    FaceValid = false;
    update();
}

void TAnalogDisp::SetMode(int32_t mode)
{
    TGaugeControl::SetMode(mode);
    update();
}

void TAnalogDisp::SetVertical(bool vertical)
{
    Vertical = vertical;
    InvalidateFace();
}

void TAnalogDisp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No update() here: Qt sends a paint event after a resize.
    FaceValid = false;
}

void TAnalogDisp::PaintFace(QPainter& p) const
{
    DrawScale(p, size(), Vertical, Axis(), Look);
}

void TAnalogDisp::BuildFace(const QRect& area)
{
    FaceArea = area;
    if (area.isEmpty()) {
        Face = QPixmap();
        return;
    }
    QImage image(area.size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // PaintFace draws in widget coordinates; the shift puts the corner of area on the image's
        // first pixel.
        p.translate(-area.topLeft());
        PaintFace(p);
    }
    Face = QPixmap::fromImage(image);
}

void TAnalogDisp::BuildCentreColors()
{
    // Set even for an empty control, so it is not tried again until a resize or a new look clears
    // the flag.
    FaceValid = true;
    // An empty area contains nothing, so the next cached Paint must rebuild the pixmap; without
    // this the old face would stay on screen.
    FaceArea = QRect();
    CentreColors.clear();
    if (width() <= 0 || height() <= 0)
        return;
    // The face drawn one pixel wide along the centre line: the same pixels a whole face has
    // there, without a whole face in memory.
    const int centre = (Vertical ? width() : height()) / 2;
    QImage line(Vertical ? QSize(1, height()) : QSize(width(), 1), QImage::Format_RGB32);
    {
        QPainter p(&line);
        p.setRenderHint(QPainter::Antialiasing);
        // With a height of 40 the centre is 20, and row 20 of the face lands on the image's single
        // row.
        p.translate(Vertical ? QPoint(-centre, 0) : QPoint(0, -centre));
        PaintFace(p);
    }
    CentreColors.resize(static_cast<std::size_t>(LongSide()));
    for (int i = 0; i < LongSide(); ++i)
        CentreColors[i] = FromQColor(QColor(Vertical ? line.pixel(0, i) : line.pixel(i, 0)));
}

void TAnalogDisp::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    Paint(p, event->region());
}

void TAnalogDisp::Paint(QPainter& p, const QRegion& region)
{
    // Done before the branch because the needle needs the centre colours with or without the
    // pixmap.
    if (!FaceValid)
        BuildCentreColors();
    p.setRenderHint(QPainter::Antialiasing);
    if (NoFaceCache) {
        PaintFace(p);
    } else {
        const QRect wanted = region.boundingRect() & rect();
        if (!wanted.isEmpty() && !FaceArea.contains(wanted))
            BuildFace(CacheArea(this, wanted));
        // The pixmap starts at FaceArea's corner: with that at x 100, a rectangle at x 110 is
        // copied from x 10.
        for (const QRect& r : region)
            p.drawPixmap(r, Face, r.translated(-FaceArea.topLeft()));
    }
    const TScaleAxis axis = Axis();
    if (ModeHasInput(Mode)) {
        const int32_t n = axis.PixelOf(Needle);
        const uint32_t under =
            n >= 0 && n < static_cast<int32_t>(CentreColors.size()) ? CentreColors[n] : Look.BackColor;
        DrawNeedle(p, size(), Vertical, n, TickWidth(Look.Thickness, Vertical ? width() : height()), Look.NeedleColor,
                   under);
    }
    if (ModeHasOutput(Mode))
        DrawKnob(p, size(), Vertical, axis.PixelOf(Slider));
}

bool TAnalogDisp::PointerValue(double f, double min, double max, double& value) const
{
    // Widened to 64 bits before subtracting, so far-apart ends cannot overflow.
    return SnappedValue(min, max, f, SliderSteps, std::abs(static_cast<int64_t>(ScaleEnd) - ScaleStart), value);
}

void TAnalogDisp::Follow(const QPoint& pos, bool release)
{
    double f = 0.0;
    const bool inside = PointerAlong(pos, ScaleStart, ScaleEnd, f);
    if (release)
        Dragging = false;
    if (!inside) {
        // Outside across the scale: the knob goes back to what was sent last, nothing is sent.
        SetSliderPos(LastSentFraction ? LastSentFraction() : Slider);
        if (OnSlide)
            OnSlide(-1.0);
        return;
    }
    // The knob jumps to the snapped place, while OnSlide and OnRelease get the raw fraction;
    // PointerValue snaps that with the same steps and length.
    SetSliderPos(SnapFraction(f, SliderSteps, std::abs(static_cast<int64_t>(ScaleEnd) - ScaleStart)));
    if (OnSlide)
        OnSlide(f);
    if (release && OnRelease)
        OnRelease(f);
}

void TScaleMarks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawScaleLabels(p, Labels, rect(), Vertical, Offset, font(), Color);
}
