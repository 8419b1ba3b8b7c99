#include "instruments/uQDAnalogDisp.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "instruments/uSendAnim.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "painters/uNeedlePainter.h"

template class TQDKind<TQDAnalogDisp>;

namespace {

constexpr uint32_t AnalogBackColor = 0xF0F0F0;

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

double NormalFraction(double p) { return ClampFraction(p); }

} // namespace

// ---- the scale control ----

TAnalogDisp::TAnalogDisp(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

TScaleAxis TAnalogDisp::Axis() const { return TScaleAxis::Make(LongSide(), Spacing, SubSpacing, Vertical); }

QRect TAnalogDisp::Strip(int32_t pos, int half) const
{
    return Vertical ? QRect(0, pos - half, width(), 2 * half + 1) : QRect(pos - half, 0, 2 * half + 1, height());
}

void TAnalogDisp::SetNeedlePos(double p)
{
    p = NormalFraction(p);
    if (p == Needle)
        return;
    const int32_t before = NeedlePixel();
    Needle = p;
    const int32_t after = NeedlePixel();
    if (before == after || !ModeHasInput(Mode))
        return;
    // One rectangle over both places: a single clip rectangle paints far faster than two.
    const int half = NeedleHalfWidth(TickWidth(Thickness, Vertical ? width() : height()));
    update(Strip(before, half).united(Strip(after, half)));
}

void TAnalogDisp::SetSliderPos(double p)
{
    p = NormalFraction(p);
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

void TAnalogDisp::SetSpacing(int32_t spacing)
{
    Spacing = spacing;
    InvalidateFace();
}

void TAnalogDisp::SetSubSpacing(int32_t subSpacing)
{
    SubSpacing = subSpacing;
    InvalidateFace();
}

void TAnalogDisp::SetThickness(double thickness)
{
    Thickness = thickness;
    InvalidateFace();
}

void TAnalogDisp::SetSubThickness(double thickness)
{
    SubThickness = thickness;
    InvalidateFace();
}

void TAnalogDisp::SetScaleBackColor(uint32_t color)
{
    ScaleBackColor = color;
    InvalidateFace();
}

void TAnalogDisp::SetScaleColor(uint32_t color)
{
    ScaleColor = color;
    InvalidateFace();
}

void TAnalogDisp::SetNeedleColor(uint32_t color)
{
    NeedleColor = color;
    update();
}

void TAnalogDisp::SetMode(int32_t mode)
{
    Mode = mode;
    Dragging = false;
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
    FaceValid = false;
}

void TAnalogDisp::PaintFace(QPainter& p) const
{
    DrawScale(p, size(), Vertical, Axis(), TScaleLook{ScaleBackColor, ScaleColor, Thickness, SubThickness});
}

void TAnalogDisp::BuildFace()
{
    FaceValid = true;
    CentreColors.clear();
    if (width() <= 0 || height() <= 0) {
        Face = QPixmap();
        return;
    }
    QImage image(size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        PaintFace(p);
    }
    const int centre = (Vertical ? width() : height()) / 2;
    CentreColors.resize(static_cast<std::size_t>(LongSide()));
    for (int i = 0; i < LongSide(); ++i)
        CentreColors[i] = FromQColor(QColor(Vertical ? image.pixel(centre, i) : image.pixel(i, centre)));
    Face = QPixmap::fromImage(image);
}

void TAnalogDisp::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    Paint(p, event->region());
}

void TAnalogDisp::Paint(QPainter& p, const QRegion& region)
{
    if (!FaceValid)
        BuildFace();
    p.setRenderHint(QPainter::Antialiasing);
    if (NoFaceCache)
        PaintFace(p);
    else
        for (const QRect& r : region)
            p.drawPixmap(r, Face, r);
    const TScaleAxis axis = Axis();
    if (ModeHasInput(Mode)) {
        const int32_t n = axis.PixelOf(Needle);
        const uint32_t under =
            n >= 0 && n < static_cast<int32_t>(CentreColors.size()) ? CentreColors[n] : ScaleBackColor;
        DrawNeedle(p, size(), Vertical, n, TickWidth(Thickness, Vertical ? width() : height()), NeedleColor, under);
    }
    if (ModeHasOutput(Mode))
        DrawKnob(p, size(), Vertical, axis.PixelOf(Slider));
}

bool TAnalogDisp::PointerAt(const QPoint& pos, double& f) const
{
    bool ok;
    if (Vertical) {
        if (pos.x() < 0 || pos.x() > width())
            return false;
        ok = PointerFraction(pos.y(), ScaleEnd, ScaleStart, f);
    } else {
        if (pos.y() < 0 || pos.y() > height())
            return false;
        ok = PointerFraction(pos.x(), ScaleStart, ScaleEnd, f);
    }
    return ok;
}

bool TAnalogDisp::PointerValue(double f, double min, double max, double& value) const
{
    return SnappedValue(min, max, f, SliderSteps, std::abs(static_cast<int64_t>(ScaleEnd) - ScaleStart), value);
}

void TAnalogDisp::Follow(const QPoint& pos, bool release)
{
    double f = 0.0;
    const bool inside = PointerAt(pos, f);
    if (release)
        Dragging = false;
    if (!inside) {
        // Outside across the scale: the knob goes back to what was sent last, nothing is sent.
        SetSliderPos(LastSentFraction ? LastSentFraction() : Slider);
        if (OnSlide)
            OnSlide(-1.0);
        return;
    }
    SetSliderPos(SnapFraction(f, SliderSteps, std::abs(static_cast<int64_t>(ScaleEnd) - ScaleStart)));
    if (OnSlide)
        OnSlide(f);
    if (release && OnRelease)
        OnRelease(f);
}

void TAnalogDisp::mousePressEvent(QMouseEvent* event)
{
    if (!ModeHasOutput(Mode))
        return;
    if (event->button() != Qt::LeftButton) {
        Dragging = false;
        return;
    }
    Dragging = true;
    Follow(event->position().toPoint(), false);
}

void TAnalogDisp::mouseMoveEvent(QMouseEvent* event)
{
    if (Dragging)
        Follow(event->position().toPoint(), false);
}

void TAnalogDisp::mouseReleaseEvent(QMouseEvent* event)
{
    if (Dragging && event->button() == Qt::LeftButton)
        Follow(event->position().toPoint(), true);
}

void TScaleMarks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawScaleLabels(p, Labels, rect(), Vertical, Offset, font(), Color);
}

// ---- the instrument ----

TQDAnalogDisp::TQDAnalogDisp() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    const QFont standard = QApplication::font();
    TextFont = TFont{standard.family().toStdString(), standard.pointSize(), 0x000000, {}};
    Frame->SetBrushColor(AnalogBackColor);
    // The output part lives inside this instrument and goes with it.
    OutElement = new TQDElement(this, ioOutput);
    OutElement->KindName = "QDAnalogOut";
    OutElement->IsSubElement = true;
    OutElement->hide();
    Gauge = new TAnalogDisp(this);
    Gauge->LastSentFraction = [this] { return ValueFraction(OutElement->Value(), MinScale, MaxScale); };
    Gauge->OnSlide = [this](double f) {
        if (!ShowNumeric)
            return;
        double v = OutElement->Value();
        if (f >= 0.0)
            Gauge->PointerValue(f, MinScale, MaxScale, v);
        OutValueLabel->setText(ValueText(v));
    };
    Gauge->OnRelease = [this](double f) { SendFraction(f); };
    Marks = new TScaleMarks(this);
    InLabel = new QLabel(this);
    OutLabel = new QLabel(this);
    InValueLabel = new QLabel(QStringLiteral("0"), this);
    OutValueLabel = new QLabel(QStringLiteral("0"), this);
    for (QLabel* l : {InLabel, OutLabel})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel* l : {InValueLabel, OutValueLabel})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {InLabel, OutLabel, InValueLabel, OutValueLabel}) {
        ApplyFont(l, TextFont);
        l->hide();
    }
    Marks->setFont(ToQFont(TextFont));
    Marks->Color = ToQColor(TextFont.Color);
    Resize(200, 40);
    ArrangeLabels();
    PanelResize();
}

TQDAnalogDisp::~TQDAnalogDisp() { delete OutElement; }

QString TQDAnalogDisp::ValueText(double value) const
{
    bool ok = false;
    std::string text = FixDecimals(FloatToTextCheck(value, ok), std::clamp(Decimals, 0, MaxShownDecimals), FixedDecimals);
    if (ShowUnit && !UnitText.empty())
        text += UnitText;
    return QString::fromStdString(text);
}

void TQDAnalogDisp::UpdateDisplay()
{
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    if (!numeric)
        return;
    Gauge->SetNeedlePos((value - MinScale) / (MaxScale - MinScale));
    if (ShowNumeric && Gauge->Mode != gmOut)
        InValueLabel->setText(ValueText(value));
}

void TQDAnalogDisp::ResetValue()
{
    SetValue(0.0);
    UpdateDisplay();
}

void TQDAnalogDisp::ShowValueTexts()
{
    if (ShowNumeric && Gauge->Mode != gmOut)
        InValueLabel->setText(ValueText(Value()));
    if (ShowNumeric && Gauge->Mode != gmIn)
        OutValueLabel->setText(ValueText(OutElement->Value()));
}

void TQDAnalogDisp::NameChanged()
{
    ArrangeLabels();
    PanelResize();
}

void TQDAnalogDisp::ArrangeLabels()
{
    const bool unit = ShowUnit && !UnitText.empty() && !ShowNumeric;
    std::string in;
    if (ShowName)
        in += Denom;
    if (unit)
        in += " in " + UnitText;
    if (ShowSource)
        in += "=" + Source;
    if (ShowNumeric && (ShowName || ShowSource))
        in += "=";
    std::string out;
    if (ShowOutName)
        out += OutElement->GetDenom();
    if (unit)
        out += " in " + UnitText;
    if (ShowOutSource)
        out += "->" + OutElement->GetSource();
    if (ShowNumeric && (ShowOutName || ShowOutSource))
        out += "=";
    InLabel->setText(QString::fromStdString(in));
    OutLabel->setText(QString::fromStdString(out));

    const int32_t mode = Gauge->Mode;
    const bool inCaption = ModeHasInput(mode) && (ShowName || ShowUnit || ShowSource || ShowNumeric);
    const bool outCaption = mode == gmOut ? (ShowOutName || ShowUnit || ShowOutSource || ShowNumeric)
                            : mode == gmInOut ? (ShowOutName || ShowOutSource || ShowNumeric)
                                              : false;
    InLabel->setVisible(inCaption);
    OutLabel->setVisible(outCaption);
    InValueLabel->setVisible(ShowNumeric && ModeHasInput(mode));
    OutValueLabel->setVisible(ShowNumeric && ModeHasOutput(mode));
    const int h = TextHeightOf(InLabel->font());
    HeaderHeight = (inCaption ? h : 0) + (outCaption ? h : 0);
    ShowValueTexts();
}

void TQDAnalogDisp::PanelResize()
{
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    const int h = TextHeightOf(InLabel->font());
    const int room = std::max(0, W - 2 * f - 5);
    const int inH = InLabel->isHidden() ? 0 : h;
    const int outH = OutLabel->isHidden() ? 0 : h;
    const int inW = std::min(room, TextWidthOf(InLabel->text(), InLabel->font()));
    const int outW = std::min(room, TextWidthOf(OutLabel->text(), OutLabel->font()));
    InLabel->setGeometry(f + 5, f + 3, inW, inH);
    InValueLabel->setGeometry(f + 5 + inW, f + 3, std::max(0, W - f - 5 - (f + 5 + inW)), h);
    OutLabel->setGeometry(f + 5, f + 3 + inH, outW, outH);
    OutValueLabel->setGeometry(f + 5 + outW, f + 3 + inH, std::max(0, W - f - 5 - (f + 5 + outW)), h);

    const int top = HeaderHeight > 0 ? f + HeaderHeight + 5 : f;
    const bool vertical = Gauge->Vertical;
    TScaleLabels labels;
    auto layoutLabels = [&](int longSide) {
        if (!ScaleLabeling) {
            MarkHeight = MarkMaxWidth = 0;
            return;
        }
        const TScaleAxis axis = TScaleAxis::Make(longSide, Gauge->Spacing, Gauge->SubSpacing, vertical);
        labels = LayoutScaleLabels(axis, MinScale, MaxScale, Decimals, FixedDecimals, Marks->font(), vertical);
        MarkHeight = labels.Height;
        MarkMaxWidth = labels.MaxWidth;
    };
    int sw, sh;
    if (!vertical) {
        sw = std::max(0, W - 2 * f);
        layoutLabels(sw);
        sh = std::max(0, H - top - f - MarkHeight);
        Marks->setGeometry(0, top + sh, std::max(0, W), MarkHeight);
        Marks->Offset = f;
    } else {
        sh = std::max(0, H - top - f);
        layoutLabels(sh);
        sw = std::max(0, W - 2 * f - (ScaleLabeling ? MarkMaxWidth + 5 : 0));
        Marks->setGeometry(sw + f + 2, top - labels.Height, MarkMaxWidth, sh + 2 * labels.Height);
        Marks->Offset = labels.Height;
    }
    Gauge->setGeometry(f, top, sw, sh);
    const int longSide = vertical ? sh : sw;
    Gauge->ScaleStart = longSide / 8;
    Gauge->ScaleEnd = 7 * longSide / 8;
    Marks->Labels = std::move(labels);
    Marks->Vertical = vertical;
    Marks->setVisible(ScaleLabeling);
    Marks->update();
}

void TQDAnalogDisp::ShowCompileState()
{
    if (IsSubElement)
        return;
    auto judge = [](const TQDElement* e) {
        return Blank(e->GetSource()) ? EmptyColor : e->CompiledOk ? CompiledColor : FailedColor;
    };
    uint32_t colour;
    switch (Gauge->Mode) {
    case gmIn:
        colour = judge(this);
        break;
    case gmOut:
        colour = judge(OutElement);
        break;
    default: {
        const bool inEmpty = Blank(Source), outEmpty = Blank(OutElement->GetSource());
        if (inEmpty && outEmpty)
            colour = EmptyColor;
        else if ((inEmpty || CompiledOk) && (outEmpty || OutElement->CompiledOk))
            colour = CompiledColor;
        else
            colour = FailedColor;
    }
    }
    Frame->SetPenColor(colour);
}

int TQDAnalogDisp::SendFraction(double f)
{
    double value = 0.0;
    // A range that gives no number (a bad file) has nothing to send.
    if (!Gauge->PointerValue(f, MinScale, MaxScale, value))
        return 0;
    // The receive threads write values under the terminal lock; so does the user's send.
    if (TTerminal* terminal = OutElement->Terminal()) {
        std::lock_guard<std::mutex> guard(terminal->Lock);
        OutElement->SetValue(value);
    } else {
        OutElement->SetValue(value);
    }
    return SendFrameFor(*OutElement, NumericFrame(OutElement->OutChannel, value));
}

// ---- accessors ----

void TQDAnalogDisp::SaveGaugeSize()
{
    SollGraphWidth = Gauge->width();
    SollGraphHeight = Gauge->height();
}

void TQDAnalogDisp::KeepGaugeSize()
{
    if (Loading)
        return;
    for (int pass = 0; pass < 2; ++pass)
        if (Gauge->width() != SollGraphWidth || Gauge->height() != SollGraphHeight)
            Resize(std::max(0, width() - Gauge->width() + SollGraphWidth),
                   std::max(0, height() - Gauge->height() + SollGraphHeight));
    Refit();
}

void TQDAnalogDisp::CaptionChanged(const std::function<void()>& store)
{
    SaveGaugeSize();
    store();
    ArrangeLabels();
    PanelResize();
    KeepGaugeSize();
    Refit();
}

const std::string& TQDAnalogDisp::GetOutDenom() const { return OutElement->GetDenom(); }

void TQDAnalogDisp::SetOutDenom(const std::string& name)
{
    OutElement->SetDenom(name);
    NameChanged();
    Refit();
}

const std::string& TQDAnalogDisp::GetOutSource() const { return OutElement->GetSource(); }

void TQDAnalogDisp::SetOutSource(const std::string& source)
{
    OutElement->SetSource(source);
    NameChanged();
    Refit();
}

void TQDAnalogDisp::SetUnit(const std::string& unit)
{
    UnitText = unit.substr(0, MaxUnit);
    NameChanged();
    Refit();
}

void TQDAnalogDisp::SetShowName(bool show) { CaptionChanged([&] { ShowName = show; }); }
void TQDAnalogDisp::SetShowOutName(bool show) { CaptionChanged([&] { ShowOutName = show; }); }
void TQDAnalogDisp::SetShowSource(bool show) { CaptionChanged([&] { ShowSource = show; }); }
void TQDAnalogDisp::SetShowOutSource(bool show) { CaptionChanged([&] { ShowOutSource = show; }); }
void TQDAnalogDisp::SetShowUnit(bool show) { CaptionChanged([&] { ShowUnit = show; }); }
void TQDAnalogDisp::SetShowNumeric(bool show) { CaptionChanged([&] { ShowNumeric = show; }); }
void TQDAnalogDisp::SetScaleLabeling(bool show) { CaptionChanged([&] { ScaleLabeling = show; }); }

void TQDAnalogDisp::SetMode(int32_t mode)
{
    CaptionChanged([&] { Gauge->SetMode(mode); });
    SettingsTable().RefreshRows(Listing, *this);
}

void TQDAnalogDisp::SetOrientation(int32_t orientation)
{
    const bool vertical = orientation == 1;
    // The scale's long side stays long along the new axis.
    SollGraphWidth = Gauge->height();
    SollGraphHeight = Gauge->width();
    if (vertical == Gauge->Vertical)
        return;
    Gauge->SetVertical(vertical);
    if (!Loading) {
        const int f = UsedFrameWidth();
        if (vertical)
            Resize(std::max(0, 2 * f + SollGraphWidth + MarkMaxWidth), std::max(0, 2 * f + HeaderHeight + SollGraphHeight));
        else
            Resize(std::max(0, 2 * f + SollGraphWidth),
                   std::max(0, 2 * f + HeaderHeight + SollGraphHeight + MarkHeight));
    }
    ArrangeLabels();
    PanelResize();
    KeepGaugeSize();
    Refit();
    if (CurrentObject == this)
        TPropertyEditor::RefreshEditor();
}

void TQDAnalogDisp::SetDecimals(int32_t decimals)
{
    Decimals = decimals;
    PanelResize();
    ShowValueTexts();
    Refit();
}

void TQDAnalogDisp::SetFixedDecimals(bool fixed)
{
    FixedDecimals = fixed;
    PanelResize();
    ShowValueTexts();
    Refit();
}

void TQDAnalogDisp::SetMinScale(double v)
{
    MinScale = v;
    PanelResize();
    SetValue(Value());
    UpdateDisplay();
    Gauge->SetSliderPos(ValueFraction(OutElement->Value(), MinScale, MaxScale));
    Refit();
}

void TQDAnalogDisp::SetMaxScale(double v)
{
    MaxScale = v;
    PanelResize();
    SetValue(Value());
    UpdateDisplay();
    Gauge->SetSliderPos(ValueFraction(OutElement->Value(), MinScale, MaxScale));
    Refit();
}

void TQDAnalogDisp::SetSpacing(int32_t spacing)
{
    Gauge->SetSpacing(spacing);
    PanelResize();
    Refit();
}

void TQDAnalogDisp::SetSubSpacing(int32_t subSpacing)
{
    Gauge->SetSubSpacing(subSpacing);
    Refit();
}

void TQDAnalogDisp::SetThickness(double thickness)
{
    Gauge->SetThickness(thickness);
    Refit();
}

void TQDAnalogDisp::SetSubThickness(double thickness)
{
    Gauge->SetSubThickness(thickness);
    Refit();
}

void TQDAnalogDisp::SetSliderSteps(int32_t steps)
{
    Gauge->SliderSteps = steps;
    Refit();
}

void TQDAnalogDisp::SetTextFont(const TFont& font)
{
    TextFont = font;
    for (QLabel* l : {InLabel, OutLabel, InValueLabel, OutValueLabel})
        ApplyFont(l, font);
    Marks->setFont(ToQFont(font));
    Marks->Color = ToQColor(font.Color);
    ArrangeLabels();
    PanelResize();
    Refit();
}

void TQDAnalogDisp::SetScaleBackColor(uint32_t color)
{
    Gauge->SetScaleBackColor(color);
    Refit();
}

void TQDAnalogDisp::SetNeedleColor(uint32_t color)
{
    Gauge->SetNeedleColor(color);
    Refit();
}

void TQDAnalogDisp::SetScaleColor(uint32_t color)
{
    Gauge->SetScaleColor(color);
    Refit();
}

const TSettingsTable<TQDAnalogDisp>& TQDAnalogDisp::SettingsTable()
{
    using T = TQDAnalogDisp;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDANALOGDISP", "uqdanalogdisp");
        auto in = [](const T& o) { return ModeHasInput(o.GetMode()); };
        auto out = [](const T& o) { return ModeHasOutput(o.GetMode()); };
        t.Title(QT_TRANSLATE_NOOP("uqdanalogdisp", "Analoganzeige/-schieber"));
        t.Line();
        t.Name({"showName", t.Access<bool>(&T::GetShowName, &T::SetShowName)}).ShowWhen(in);
        t.ZeichenUAuswahl(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Name Ausgang")),
                          Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")),
                          {"outDenom", t.Access<std::string>(&T::GetOutDenom, &T::SetOutDenom)},
                          {"showOutName", t.Access<bool>(&T::GetShowOutName, &T::SetShowOutName)})
            .ShowWhen(out);
        t.EingangUAuswahl({"source", t.SourceAccess()},
                          {"showSource", t.Access<bool>(&T::GetShowSource, &T::SetShowSource)})
            .ShowWhen(in);
        t.AusgangUAuswahl({"outSource", t.Access<std::string>(&T::GetOutSource, &T::SetOutSource)},
                          {"showOutSource", t.Access<bool>(&T::GetShowOutSource, &T::SetShowOutSource)})
            .ShowWhen(out);
        t.ZeichenUAuswahl(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Einheit")),
                          Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")),
                          {"unit", t.Access<std::string>(&T::GetUnit, &T::SetUnit)},
                          {"showUnit", t.Access<bool>(&T::GetShowUnit, &T::SetShowUnit)});
        t.Line();
        t.Auswahlbox(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Modus")),
                     {Common(QT_TRANSLATE_NOOP("uqdcontrols", "Eingang")),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ausgang")),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ein- und Ausgang"))},
                     {"mode", t.Access<int32_t>(&T::GetMode, &T::SetMode)}, {"in", "out", "inOut"});
        t.Auswahlbox(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ausrichtung")),
                     {Common(QT_TRANSLATE_NOOP("uqdcontrols", "Horizontal")),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Vertikal"))},
                     {"orientation", t.Access<int32_t>(&T::GetOrientation, &T::SetOrientation)}, {"horz", "vert"});
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdanalogdisp", "Numerischen Wert"),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")),
                      {"showNumeric", t.Access<bool>(&T::GetShowNumeric, &T::SetShowNumeric)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenbeschriftung"),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")),
                      {"scaleLabeling", t.Access<bool>(&T::GetScaleLabeling, &T::SetScaleLabeling)});
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Nachkommastellen"),
                        {"decimal", t.Access<int32_t>(&T::GetDecimals, &T::SetDecimals)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdanalogdisp", "Feste Kommastellen"), {},
                      {"fixedDecimal", t.Access<bool>(&T::GetFixedDecimals, &T::SetFixedDecimals)});
        t.Line();
        t.Position();
        t.Size();
        t.Line();
        t.Paar<double>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenbereich"), QT_TRANSLATE_NOOP("uqdanalogdisp", "Min"),
                       QT_TRANSLATE_NOOP("uqdanalogdisp", "Max"),
                       {"minScale", t.Access<double>(&T::GetMinScale, &T::SetMinScale)},
                       {"maxScale", t.Access<double>(&T::GetMaxScale, &T::SetMaxScale)});
        t.Line();
        t.Doppel<int32_t>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Teilung"),
                          QT_TRANSLATE_NOOP("uqdanalogdisp", "Feinteilung"),
                          {"spacing", t.Access<int32_t>(&T::GetSpacing, &T::SetSpacing)},
                          {"subspacing", t.Access<int32_t>(&T::GetSubSpacing, &T::SetSubSpacing)});
        t.Doppel<double>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenstärke"), QT_TRANSLATE_NOOP("uqdanalogdisp", "Fein"),
                         {"thickness", t.Access<double>(&T::GetThickness, &T::SetThickness)},
                         {"subThickness", t.Access<double>(&T::GetSubThickness, &T::SetSubThickness)});
        t.Line();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Schritte Schieber"),
                        {"slideSpacing", t.Access<int32_t>(&T::GetSliderSteps, &T::SetSliderSteps)})
            .EnableWhen(out);
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Farbe(QT_TRANSLATE_NOOP("uqdanalogdisp", "Zeigerfarbe"),
                {"needleColor", t.Access<uint32_t>(&T::GetNeedleColor, &T::SetNeedleColor)});
        t.Farbe(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenfarbe"),
                {"scaleColor", t.Access<uint32_t>(&T::GetScaleColor, &T::SetScaleColor)});
        t.BackColor();
        t.Farbe(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenhintergrund"),
                {"scaleBckGndColor", t.Access<uint32_t>(&T::GetScaleBackColor, &T::SetScaleBackColor)});
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(
            200,
            QT_TRANSLATE_NOOP("uqdanalogdisp",
                              "Zeigt den berechneten Eingangswert auf einer analogen Skala an (Modus Eingang) "
                              "oder arbeitet als Schieberegler (Modus Ausgang), oder beides. Die Eingangswerte "
                              "müssen numerische (\"F\") Befehle sein.\n"
                              "Beispiel: Eingang #5 und Befehl #5F12; zeigen 12 auf der Skala an."));
        t.Line();
        t.FileOrder({"denom", "outDenom", "source", "outSource", "unit", "showName", "showOutName", "showSource",
                     "showOutSource", "showUnit", "mode", "orientation", "showNumeric", "scaleLabeling", "position",
                     "size", "decimal", "fixedDecimal", "minScale", "maxScale", "spacing", "subspacing", "thickness",
                     "subThickness", "slideSpacing", "font", "bckGndColor", "scaleBckGndColor", "needleColor",
                     "scaleColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}
