/*
 * Shows a numeric input as a needle on a linear scale, sends a value when a knob is released, or
 * does both. UpdateDisplay turns an arriving value into a fraction of MinScale..MaxScale for the
 * Gauge; the other way round, SendFraction turns a knob fraction into a value, stores it in
 * Output.Element and sends it. ArrangeLabels writes the captions and sets HeaderHeight, and
 * PanelResize places the parts from that, so the two run in this order. Settings that change end
 * in handlers such as CaptionChanged and RangeChanged, which repeat the layout and value steps
 * their setting affects.
 */
#include "instruments/uQDAnalogDisp.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <mutex>

#include "base/uShape.h"
#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "instruments/uSendAnim.h"
#include "painters/uToolkitBridge.h"

template class TQDKind<TQDAnalogDisp>;

namespace {

constexpr uint32_t AnalogBackColor = 0xF0F0F0;

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

} // namespace

TQDAnalogDisp::TQDAnalogDisp() : TQDKind(nullptr, ioNumericInput), Output(this, "QDAnalogOut")
{
    IsInput = true;
    const QFont standard = QApplication::font();
    TextFont = TFont{standard.family().toStdString(), standard.pointSize(), 0x000000, {}};
    Frame->SetBrushColor(AnalogBackColor);
    Gauge = new TAnalogDisp(this, Look);
    // Worked out on each call instead of being stored, so it follows later changes of the range
    // and of the output's value.
    Gauge->LastSentFraction = [this] { return ValueFraction(Output.Element->Value(), MinScale, MaxScale); };
    Gauge->OnSlide = [this](double f) {
        if (!ShowNumeric)
            return;
        // With a negative f, v stays the output's stored value, so the text returns to that
        // number. Otherwise PointerValue puts the pointer's value into v. Only the text changes
        // here; storing and sending wait for OnRelease.
        double v = Output.Element->Value();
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
    // All four start hidden; ArrangeLabels below brings up those that the mode and the show flags
    // ask for.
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

// Formats a number for the two value labels. Decimals keeps whatever was stored and is limited
// only here, so a stored -3 shows 0 places. The unit is appended here, which is why ArrangeLabels
// leaves it out of the captions while ShowNumeric is on.
QString TQDAnalogDisp::ValueText(double value) const
{
    bool ok = false;
    std::string text = FixDecimals(FloatToTextCheck(value, ok), std::clamp(Decimals, 0, MaxShownDecimals), FixedDecimals);
    text += Caption.ShownUnit();
    return QString::fromStdString(text);
}

// Takes the waiting value and moves the needle to its fraction of the range: 25 on a scale of
// 0..100 gives 0.25, and -10 on a scale of -20..20 also gives 0.25. A non-numeric result leaves
// the needle and the text as they were.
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
    // Goes through the same path as an arriving value, so the needle and the text follow the zero
    // at once.
    SetValue(0.0);
    UpdateDisplay();
}

// Writes the stored values again without moving needle or knob. Mode gmIn writes only the input
// text, gmOut only the output text, gmInOut both.
void TQDAnalogDisp::ShowValueTexts()
{
    if (ShowNumeric && Gauge->Mode != gmOut)
        InValueLabel->setText(ValueText(Value()));
    if (ShowNumeric && Gauge->Mode != gmIn)
        OutValueLabel->setText(ValueText(Output.Element->Value()));
}

void TQDAnalogDisp::NameChanged()
{
    ArrangeLabels();
    PanelResize();
}

// Builds both caption texts, decides which labels show and sets HeaderHeight. With name "T", unit
// "C" and source "#5" all shown, the input reads "T in C=#5"; with ShowNumeric on it reads "T=#5="
// and the value label follows with number and unit. Call PanelResize afterwards, since it reads
// the label texts, their hidden state and HeaderHeight.
void TQDAnalogDisp::ArrangeLabels()
{
    const bool unit = Caption.ShowUnit && !Caption.UnitText.empty() && !ShowNumeric;
    std::string in;
    if (Caption.ShowName)
        in += Denom;
    if (unit)
        in += " in " + Caption.UnitText;
    if (Caption.ShowSource)
        in += "=" + Source;
    if (ShowNumeric && (Caption.ShowName || Caption.ShowSource))
        in += "=";
    std::string out;
    if (ShowOutName)
        out += Output.Denom();
    if (unit)
        out += " in " + Caption.UnitText;
    if (ShowOutSource)
        out += "->" + Output.Source();
    if (ShowNumeric && (ShowOutName || ShowOutSource))
        out += "=";
    InLabel->setText(QString::fromStdString(in));
    OutLabel->setText(QString::fromStdString(out));

    const int32_t mode = Gauge->Mode;
    // The flags decide, not the text: ShowUnit with an empty UnitText still opens a row.
    const bool inCaption =
        ModeHasInput(mode) && (Caption.ShowName || Caption.ShowUnit || Caption.ShowSource || ShowNumeric);
    // ShowUnit alone opens the output row only in gmOut; in gmInOut it already opens the input
    // row.
    const bool outCaption = mode == gmOut ? (ShowOutName || Caption.ShowUnit || ShowOutSource || ShowNumeric)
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

// Places captions, scale, knob area and scale labels for the present size. It relies on
// ArrangeLabels having run for the current flags and mode, and can be repeated freely because it
// derives everything anew.
void TQDAnalogDisp::PanelResize()
{
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    const int h = TextHeightOf(InLabel->font());
    const int room = std::max(0, W - 2 * f - 5);
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // parent is not yet on screen, and the row would be lost. A height of 0 lets the output row
    // move up into the place of the input row.
    const int inH = InLabel->isHidden() ? 0 : h;
    const int outH = OutLabel->isHidden() ? 0 : h;
    const int inW = std::min(room, TextWidthOf(InLabel->text(), InLabel->font()));
    const int outW = std::min(room, TextWidthOf(OutLabel->text(), OutLabel->font()));
    InLabel->setGeometry(f + 5, f + 3, inW, inH);
    // Each value label fills the rest of its row and ends 5 pixels before the frame. With W 200, f
    // 2 and a caption 60 wide it starts at 67 and is 126 wide, ending at 193.
    InValueLabel->setGeometry(f + 5 + inW, f + 3, std::max(0, W - f - 5 - (f + 5 + inW)), h);
    OutLabel->setGeometry(f + 5, f + 3 + inH, outW, outH);
    OutValueLabel->setGeometry(f + 5 + outW, f + 3 + inH, std::max(0, W - f - 5 - (f + 5 + outW)), h);

    const bool vertical = Gauge->Vertical;
    TScaleLabels labels;
    // The labels are laid out for the scale's long side; across it they take a row under a
    // horizontal scale, a column (and a gap) beside a vertical one.
    const QRect graph = GraphRect(W, H, f, HeaderHeight, vertical, [&](int longSide) {
        // Besides returning the space to reserve, this callback fills labels, MarkHeight and
        // MarkMaxWidth. The code after GraphRect depends on these, so Marks cannot be placed
        // earlier.
        if (ScaleLabeling) {
            const TScaleAxis axis = TScaleAxis::Make(longSide, Look.Spacing, Look.SubSpacing, vertical);
            labels = LayoutScaleLabels(axis, MinScale, MaxScale, Decimals, FixedDecimals, Marks->font(), vertical);
            MarkHeight = labels.Height;
            MarkMaxWidth = labels.MaxWidth;
        } else {
            MarkHeight = MarkMaxWidth = 0;
        }
        return vertical ? (ScaleLabeling ? MarkMaxWidth + 5 : 0) : MarkHeight;
    });
    const int sw = graph.width(), sh = graph.height(), top = graph.top();
    if (!vertical) {
        // The strip takes the full width, frame included, so that labels near the ends of the
        // scale have room; Offset carries the frame width by which it starts early.
        Marks->setGeometry(0, top + sh, std::max(0, W), MarkHeight);
        Marks->Offset = f;
    } else {
        // The strip reaches one label height beyond the gauge at both ends, and Offset carries
        // that extra length at the top.
        Marks->setGeometry(sw + f + 2, top - labels.Height, MarkMaxWidth, sh + 2 * labels.Height);
        Marks->Offset = labels.Height;
    }
    Gauge->setGeometry(graph);
    const int longSide = vertical ? sh : sw;
    // The scale leaves an eighth of the long side free at each end. Multiplying before dividing
    // keeps the rounding small: a side of 196 gives 24 and 171, where 7 * (196 / 8) would give
    // 168.
    Gauge->ScaleStart = longSide / 8;
    Gauge->ScaleEnd = 7 * longSide / 8;
    // Hands the labels over, so labels must not be read below this line.
    Marks->Labels = std::move(labels);
    Marks->Vertical = vertical;
    Marks->setVisible(ScaleLabeling);
    Marks->update();
}

// Colours the frame by the state of the source that the mode uses. A source of spaces and tabs
// counts as empty.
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
        colour = judge(Output.Element);
        break;
    default: {
        // With both directions in use, an empty side does not count against the other: a compiled
        // input with an empty output shows CompiledColor, while one failed side is enough for
        // FailedColor.
        const bool inEmpty = Blank(Source), outEmpty = Output.Empty();
        if (inEmpty && outEmpty)
            colour = EmptyColor;
        else if ((inEmpty || CompiledOk) && (outEmpty || Output.Element->CompiledOk))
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
    if (TTerminal* terminal = Output.Element->Terminal()) {
        // The guard covers the store alone and ends with this block, so Output.Send is called
        // after this lock is released.
        std::lock_guard<std::mutex> guard(terminal->Lock);
        Output.Element->SetValue(value);
    } else {
        Output.Element->SetValue(value);
    }
    return Output.Send(NumericFrame(Output.Channel(), value));
}

// ---- accessors ----

void TQDAnalogDisp::SaveGaugeSize()
{
    SollGraphWidth = Gauge->width();
    SollGraphHeight = Gauge->height();
}

// Resizes the instrument by the amount the gauge is off its noted size. If a new caption row of 16
// shrinks a gauge from 30 to 14 in an instrument 40 high, the new height is 40 - 14 + 30 = 56.
// SollGraphWidth and SollGraphHeight must be set beforehand. While a project loads nothing is
// resized.
void TQDAnalogDisp::KeepGaugeSize()
{
    if (ProjectLoading())
        return;
    // The second pass measures again, because another length can change the labels and with them
    // the room they take from the gauge.
    for (int pass = 0; pass < 2; ++pass)
        if (Gauge->width() != SollGraphWidth || Gauge->height() != SollGraphHeight)
            Resize(std::max(0, width() - Gauge->width() + SollGraphWidth),
                   std::max(0, height() - Gauge->height() + SollGraphHeight));
    Refit();
}

void TQDAnalogDisp::CaptionChanged()
{
    // Storing a flag moves nothing yet: the scale's size is still the one to keep.
    SaveGaugeSize();
    ArrangeLabels();
    PanelResize();
    KeepGaugeSize();
}

void TQDAnalogDisp::RangeChanged()
{
    PanelResize();
    // Storing the present value again gives UpdateDisplay something to take, so the needle is
    // recomputed: a value of 50 moves from 0.5 to 0.25 when the range grows from 0..100 to 0..200.
    // The knob's value belongs to Output.Element and is placed separately.
    SetValue(Value());
    UpdateDisplay();
    Gauge->SetSliderPos(ValueFraction(Output.Element->Value(), MinScale, MaxScale));
}

void TQDAnalogDisp::NumbersChanged()
{
    // Comes first because other decimals change the width of the scale labels and so the room for
    // the gauge.
    PanelResize();
    ShowValueTexts();
}

void TQDAnalogDisp::LookChanged()
{
    Gauge->InvalidateFace();
    // The spacing places the labels.
    PanelResize();
}

void TQDAnalogDisp::SetMode(int32_t mode)
{
    // The gauge needs the new mode before CaptionChanged, as ArrangeLabels reads it from there.
    // The Refit below also covers loading, when KeepGaugeSize returns before its own.
    Gauge->SetMode(mode);
    CaptionChanged();
    Refit();
}

void TQDAnalogDisp::SetOrientation(int32_t orientation)
{
    // Only 1 means vertical; other numbers give horizontal.
    const bool vertical = orientation == 1;
    // The scale's long side stays long along the new axis.
    SollGraphWidth = Gauge->height();
    SollGraphHeight = Gauge->width();
    if (vertical == Gauge->Vertical)
        return;
    Gauge->SetVertical(vertical);
    // A first estimate from the label sizes laid out so far; KeepGaugeSize below corrects the
    // rest, such as the gap beside a vertical scale. With f 2, no header and no labels, a gauge of
    // 196 x 36 turns an instrument of 200 x 40 into 40 x 200.
    if (!ProjectLoading()) {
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
}

// The fonts are set before ArrangeLabels because row heights and text widths are measured from the
// labels. KeepGaugeSize is not called, so the gauge is not held to its earlier size.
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

// Builds the table once, on first use, and shares it between all instruments of this class. The
// keys tie the rows to the setters in the header and to FileOrder, so a key has to be renamed in
// all these places together.
const TSettingsTable<TQDAnalogDisp>& TQDAnalogDisp::SettingsTable()
{
    using T = TQDAnalogDisp;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDANALOGDISP", "uqdanalogdisp");
        auto in = [](const T& o) { return ModeHasInput(o.GetMode()); };
        auto out = [](const T& o) { return ModeHasOutput(o.GetMode()); };
        // These helpers hold a reference to the local t and serve only while the table is built.
        // Flags bound through shown and captionShown end in CaptionChanged, so the scale keeps its
        // size when they change.
        auto shown = [&t](bool T::*flag) { return t.Field(flag, &T::CaptionChanged); };
        auto captionShown = [&t](bool TCaptionPart::*flag) { return t.Field(&T::Caption, flag, &T::CaptionChanged); };
        auto look = [&t](auto TScaleLook::*field) { return t.Field(&T::Look, field, efRelook); };
        t.Title(QT_TRANSLATE_NOOP("uqdanalogdisp", "Analoganzeige/-schieber"));
        t.Line();
        t.Name({"showName", captionShown(&TCaptionPart::ShowName)}).ShowWhen(in);
        t.ZeichenUAuswahl(
             Common(QT_TRANSLATE_NOOP("uqdcontrols", "Name Ausgang")), Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")),
             {"outDenom", t.Access<std::string>([](const T& o) { return o.Output.Denom(); },
                                                [](T& o, const std::string& name) { o.Output.SetDenom(name); }, efRelabel)},
             {"showOutName", shown(&T::ShowOutName)})
            .ShowWhen(out);
        t.EingangUAuswahl({"source", t.SourceAccess()}, {"showSource", captionShown(&TCaptionPart::ShowSource)})
            .ShowWhen(in);
        t.AusgangUAuswahl(
             {"outSource", t.Access<std::string>([](const T& o) { return o.Output.Source(); },
                                                 [](T& o, const std::string& source) { o.Output.SetSource(source); },
                                                 efRelabel)},
             {"showOutSource", shown(&T::ShowOutSource)})
            .ShowWhen(out);
        t.UnitRow({"unit", t.Field(&T::Caption, &TCaptionPart::UnitText, efRelabel, TSettingsTable<T>::CutTo(MaxUnit))},
                  {"showUnit", captionShown(&TCaptionPart::ShowUnit)});
        t.Line();
        // Mode and orientation live in the Gauge and need a new layout, so they are bound to
        // methods instead of fields.
        t.ModeRows(t.Access<int32_t>(&T::GetMode, &T::SetMode), t.Access<int32_t>(&T::GetOrientation, &T::SetOrientation));
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdanalogdisp", "Numerischen Wert"),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")), {"showNumeric", shown(&T::ShowNumeric)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenbeschriftung"),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")), {"scaleLabeling", shown(&T::ScaleLabeling)});
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Nachkommastellen"),
                        {"decimal", t.Field(&T::Decimals, &T::NumbersChanged)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdanalogdisp", "Feste Kommastellen"), {},
                      {"fixedDecimal", t.Field(&T::FixedDecimals, &T::NumbersChanged)});
        t.PlaceRows();
        t.Paar<double>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenbereich"), QT_TRANSLATE_NOOP("uqdanalogdisp", "Min"),
                       QT_TRANSLATE_NOOP("uqdanalogdisp", "Max"), {"minScale", t.Field(&T::MinScale, &T::RangeChanged)},
                       {"maxScale", t.Field(&T::MaxScale, &T::RangeChanged)});
        t.Line();
        t.Doppel<int32_t>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Teilung"),
                          QT_TRANSLATE_NOOP("uqdanalogdisp", "Feinteilung"), {"spacing", look(&TScaleLook::Spacing)},
                          {"subspacing", look(&TScaleLook::SubSpacing)});
        t.Doppel<double>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenstärke"), QT_TRANSLATE_NOOP("uqdanalogdisp", "Fein"),
                         {"thickness", look(&TScaleLook::Thickness)}, {"subThickness", look(&TScaleLook::SubThickness)});
        t.Line();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdanalogdisp", "Schritte Schieber"),
                        {"slideSpacing", t.Access<int32_t>(&T::GetSliderSteps,
                                                           [](T& o, int32_t steps) { o.Gauge->SliderSteps = steps; },
                                                           efNone)})
            .EnableWhen(out);
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Farbe(QT_TRANSLATE_NOOP("uqdanalogdisp", "Zeigerfarbe"), {"needleColor", look(&TScaleLook::NeedleColor)});
        t.Farbe(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenfarbe"), {"scaleColor", look(&TScaleLook::TickColor)});
        t.BackColor();
        t.Farbe(QT_TRANSLATE_NOOP("uqdanalogdisp", "Skalenhintergrund"), {"scaleBckGndColor", look(&TScaleLook::BackColor)});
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
        // The order of the file entries is separate from that of the rows above: here the names
        // and sources come before the show flags, while the rows pair each with its flag.
        t.FileOrder({"denom", "outDenom", "source", "outSource", "unit", "showName", "showOutName", "showSource",
                     "showOutSource", "showUnit", "mode", "orientation", "showNumeric", "scaleLabeling", "position",
                     "size", "decimal", "fixedDecimal", "minScale", "maxScale", "spacing", "subspacing", "thickness",
                     "subThickness", "slideSpacing", "font", "bckGndColor", "scaleBckGndColor", "needleColor",
                     "scaleColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}
