#pragma once
// The analog display's scale control: the face (background, ticks) kept in a cached pixmap of
// its visible part,
// the needle and the slider's knob drawn over it, and the mouse of the slider; and the label
// row or column beside the scale. Both draw with the instrument's look and never change it.

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/uScale.h"
#include "instruments/uGaugeControl.h"
#include "painters/uScalePainter.h"

// The scale control: face, needle and knob, and the mouse of the slider.
class TAnalogDisp : public TGaugeControl {
    Q_OBJECT

public:
    // look is the instrument's; the control draws with it and never changes it.
    TAnalogDisp(QWidget* parent, const TScaleLook& look);

    // Not a number becomes 0; clamped to 0..1; an unchanged position repaints nothing, and a
    // changed one only the strips of the old and the new place.
    void SetNeedlePos(double p);
    void SetSliderPos(double p);
    double NeedlePos() const { return Needle; }
    double SliderPos() const { return Slider; }

    // The look changed: the face is drawn again once, at the next paint.
    void InvalidateFace();
    void SetMode(int32_t mode);
    void SetVertical(bool vertical);

    const TScaleLook& Look;
    // First and last major tick along the long side, set by the instrument's layout.
    int32_t ScaleStart = 0;
    int32_t ScaleEnd = 0;
    int32_t SliderSteps = 20;

    // The scale as drawn at the current size.
    TScaleAxis Axis() const;
    int32_t LongSide() const { return Vertical ? height() : width(); }
    // Pixel along the long side of the needle and of the knob.
    int32_t NeedlePixel() const { return Axis().PixelOf(Needle); }
    int32_t KnobPixel() const { return Axis().PixelOf(Slider); }

    // The value on min … max that a pointer fraction (not yet snapped) stands for with this
    // scale's steps; false when there is none.
    bool PointerValue(double f, double min, double max, double& value) const;

    // What the slider asks of its instrument: where the knob goes back to when a drag ends
    // outside (the last sent fraction), the knob moved to a pointer fraction (negative: back
    // to the last sent value), and a release there to send.
    std::function<double()> LastSentFraction;
    std::function<void(double)> OnSlide;
    std::function<void(double)> OnRelease;

    // Paints what lies in region: the face (from the cache), then needle and knob. The
    // control's paint event is this; the benchmark calls it on an image.
    void Paint(QPainter& p, const QRegion& region);
    // Draws the whole face again on every paint instead of using the cache (for comparing the
    // two in the benchmark).
    bool NoFaceCache = false;
    // The pixels the cached face holds (what can be seen of the control, at most).
    QSize FaceCacheSize() const { return Face.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void Follow(const QPoint& pos, bool release) override;

private:
    // The face over area (widget coordinates) into the cache; the centre colours along the
    // whole long side once per look and size.
    void BuildFace(const QRect& area);
    void BuildCentreColors();
    void PaintFace(QPainter& p) const;
    // The strip of the long side a needle or knob at pixel pos covers.
    QRect Strip(int32_t pos, int half) const;

    double Needle = 0.0;
    double Slider = 0.0;
    // The face over FaceArea only: what can be seen of the control (or what a grab asked for).
    QPixmap Face;
    QRect FaceArea;
    // The face's colour at the centre of the short side, per pixel of the long side: what a
    // needle's centre line blends with.
    std::vector<uint32_t> CentreColors;
    bool FaceValid = false;
};

// The label row or column beside the scale.
class TScaleMarks : public QWidget {
    Q_OBJECT

public:
    explicit TScaleMarks(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    TScaleLabels Labels;
    bool Vertical = false;
    // Where the scale's long side starts inside this control.
    int Offset = 0;
    QColor Color;

protected:
    void paintEvent(QPaintEvent* event) override;
};
