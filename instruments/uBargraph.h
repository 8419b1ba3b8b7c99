#pragma once
// The bar graph's bar: lit steps drawn with the instrument's look into an image of its own (of
// the part that can be seen), repainted only when the number of lit steps changes, and set
// with the mouse.

#include <QImage>
#include <functional>

#include "core/uScale.h"
#include "instruments/uGaugeControl.h"
#include "painters/uBarPainter.h"

class TBargraph : public TGaugeControl {
    Q_OBJECT

public:
    // look is the instrument's; the bar draws with it and never changes it.
    TBargraph(QWidget* parent, const TBarLook& look);

    // Not a number becomes 0; clamped to 0..1; repaints only when the lit steps change.
    void SetLevel(double level);
    double Level() const { return LevelValue; }

    // The look changed: the bar is drawn again once, at the next paint.
    void Invalidate();
    void SetVertical(bool vertical);

    const TBarLook& Look;

    // The pixel range of the steps along the long side, and the steps as drawn.
    int32_t StepStart() const;
    int32_t StepEnd() const;
    TBarSteps Steps() const;
    int32_t Lit() const { return Steps().Lit(LevelValue); }

    // What the mouse asks of the instrument: the level of its current value (where the bar goes
    // back to when a drag ends outside), and a release inside to send.
    std::function<double()> ValueLevel;
    std::function<void(double)> OnRelease;

    // The bar's own image, as last drawn: the part of the bar at BufferArea (what can be seen).
    const QImage& Buffer() const { return Image; }
    const QRect& BufferArea() const { return ImageArea; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void Follow(const QPoint& pos, bool release) override;

private:
    // Clearances as drawn: 0 … the control's size.
    int32_t UsedClearanceX() const { return TBarLook::Used(Look.ClearanceX, width()); }
    int32_t UsedClearanceY() const { return TBarLook::Used(Look.ClearanceY, height()); }

    double LevelValue = 0.5;
    QImage Image;
    QRect ImageArea;
    int32_t DrawnLit = -1;
    bool ImageValid = false;
};
