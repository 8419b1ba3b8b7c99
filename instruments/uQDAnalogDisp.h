#pragma once
// Analog display and slider: a numeric input shown by a needle on a linear scale, or a knob
// the user drags to send a value on release, or both on one scale. The scale is a control of
// its own (TAnalogDisp) that keeps its face — background, ticks — in a cached pixmap, so a new
// value repaints only the strips the needle leaves and enters.

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/uScale.h"
#include "instruments/uSettingsTable.h"
#include "painters/uScalePainter.h"

class QLabel;

enum TGaugeMode : int32_t { gmIn = 0, gmOut = 1, gmInOut = 2 };

inline bool ModeHasInput(int32_t mode) { return mode != gmOut; }
inline bool ModeHasOutput(int32_t mode) { return mode == gmOut || mode == gmInOut; }

// The scale control: face, needle and knob, and the mouse of the slider.
class TAnalogDisp : public QWidget {
    Q_OBJECT

public:
    explicit TAnalogDisp(QWidget* parent);

    // Not a number becomes 0; clamped to 0..1; an unchanged position repaints nothing, and a
    // changed one only the strips of the old and the new place.
    void SetNeedlePos(double p);
    void SetSliderPos(double p);
    double NeedlePos() const { return Needle; }
    double SliderPos() const { return Slider; }

    // Settings of the face: each change redraws the face once.
    void SetSpacing(int32_t spacing);
    void SetSubSpacing(int32_t subSpacing);
    void SetThickness(double thickness);
    void SetSubThickness(double thickness);
    void SetScaleBackColor(uint32_t color);
    void SetScaleColor(uint32_t color);
    void SetNeedleColor(uint32_t color);
    void SetMode(int32_t mode);
    void SetVertical(bool vertical);

    // As stored (file values are kept as written; drawing uses clamped copies).
    int32_t Spacing = 4;
    int32_t SubSpacing = 5;
    double Thickness = 3.0;
    double SubThickness = 2.0;
    uint32_t ScaleBackColor = 0xFFFFFF;
    uint32_t ScaleColor = 0x000000;
    uint32_t NeedleColor = 0x0000FF;
    int32_t Mode = gmIn;
    bool Vertical = false;
    // First and last major tick along the long side, set by the instrument's layout.
    int32_t ScaleStart = 0;
    int32_t ScaleEnd = 0;
    int32_t SliderSteps = 20;
    bool Dragging = false;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void InvalidateFace();
    void BuildFace();
    void PaintFace(QPainter& p) const;
    // The strip of the long side a needle or knob at pixel pos covers.
    QRect Strip(int32_t pos, int half) const;
    // Pointer at pos: the fraction it stands for (not snapped), or false when it is outside across
    // the scale or the scale has no length.
    bool PointerAt(const QPoint& pos, double& f) const;
    void Follow(const QPoint& pos, bool release);

    double Needle = 0.0;
    double Slider = 0.0;
    QPixmap Face;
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

class TQDAnalogDisp : public TQDKind<TQDAnalogDisp> {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = 10;

    TQDAnalogDisp();
    ~TQDAnalogDisp() override;
    static const TSettingsTable<TQDAnalogDisp>& SettingsTable();

    void UpdateDisplay() override;
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void ShowCompileState() override;

    // ---- accessors bound to file entries and property rows ----
    const std::string& GetOutDenom() const;
    void SetOutDenom(const std::string& name);
    const std::string& GetOutSource() const;
    void SetOutSource(const std::string& source);
    const std::string& GetUnit() const { return UnitText; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show);
    bool GetShowOutName() const { return ShowOutName; }
    void SetShowOutName(bool show);
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show);
    bool GetShowOutSource() const { return ShowOutSource; }
    void SetShowOutSource(bool show);
    bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool show);
    bool GetShowNumeric() const { return ShowNumeric; }
    void SetShowNumeric(bool show);
    bool GetScaleLabeling() const { return ScaleLabeling; }
    void SetScaleLabeling(bool show);
    int32_t GetMode() const { return Gauge->Mode; }
    void SetMode(int32_t mode);
    int32_t GetOrientation() const { return Gauge->Vertical ? 1 : 0; }
    void SetOrientation(int32_t orientation);
    int32_t GetDecimals() const { return Decimals; }
    void SetDecimals(int32_t decimals);
    bool GetFixedDecimals() const { return FixedDecimals; }
    void SetFixedDecimals(bool fixed);
    double GetMinScale() const { return MinScale; }
    void SetMinScale(double v);
    double GetMaxScale() const { return MaxScale; }
    void SetMaxScale(double v);
    int32_t GetSpacing() const { return Gauge->Spacing; }
    void SetSpacing(int32_t spacing);
    int32_t GetSubSpacing() const { return Gauge->SubSpacing; }
    void SetSubSpacing(int32_t subSpacing);
    double GetThickness() const { return Gauge->Thickness; }
    void SetThickness(double thickness);
    double GetSubThickness() const { return Gauge->SubThickness; }
    void SetSubThickness(double thickness);
    int32_t GetSliderSteps() const { return Gauge->SliderSteps; }
    void SetSliderSteps(int32_t steps);
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    uint32_t GetScaleBackColor() const { return Gauge->ScaleBackColor; }
    void SetScaleBackColor(uint32_t color);
    uint32_t GetNeedleColor() const { return Gauge->NeedleColor; }
    void SetNeedleColor(uint32_t color);
    uint32_t GetScaleColor() const { return Gauge->ScaleColor; }
    void SetScaleColor(uint32_t color);

    // Sends the value a pointer at fraction f of the scale stands for on the output channel (the
    // release of the knob). Returns the marker's outcome, or 0 when there is nothing to send.
    int SendFraction(double f);

    TAnalogDisp* Gauge;
    TQDElement* OutElement;
    QLabel* InLabel;
    QLabel* OutLabel;
    QLabel* InValueLabel;
    QLabel* OutValueLabel;
    TScaleMarks* Marks;
    int32_t HeaderHeight = 0;
    int32_t MarkHeight = 0;
    int32_t MarkMaxWidth = 0;

private:
    void ArrangeLabels();
    void RebuildMarks();
    void ShowValueTexts();
    QString ValueText(double value) const;
    void SaveGaugeSize();
    void KeepGaugeSize();
    // A show flag or the mode changed: the scale keeps its size, the instrument grows or shrinks.
    void CaptionChanged(const std::function<void()>& store);

    double MinScale = 0.0;
    double MaxScale = 100.0;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    bool ScaleLabeling = false;
    bool ShowNumeric = false;
    bool ShowOutName = false;
    bool ShowOutSource = false;
    int32_t Decimals = 2;
    bool FixedDecimals = false;
    TFont TextFont;
    int32_t SollGraphWidth = 0;
    int32_t SollGraphHeight = 0;
};
