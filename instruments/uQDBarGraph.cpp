/*
 * Shows a number as a bar between two end labels and, when the bar is released, sends the value of
 * the level chosen. Values arrive through SetValue, and UpdateDisplay turns them into a level
 * between MinScale and MaxScale; SendLevel goes the other way. Both directions share the element's
 * own value, so in mode gmOut SetValue drops what arrives, and the methods that must write
 * regardless call TElementBase::SetValue. For the layout, BuildEndLabels measures the end labels,
 * PanelResize reserves their room and places the bar, and PlaceEndLabels then positions them
 * against it.
 */
#include "instruments/uQDBarGraph.h"

#include <QLabel>
#include <algorithm>
#include <mutex>

#include "base/uShape.h"
#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "instruments/uSendAnim.h"

template class TQDKind<TQDBargraph>;

namespace {
constexpr uint32_t BarInstrumentBackColor = 0xA6A6A6;
} // namespace

TQDBargraph::TQDBargraph() : TQDKind(nullptr, ioNumericInput), Output(this, "QDBarGraphOut")
{
    IsInput = true;
    Frame->SetBrushColor(BarInstrumentBackColor);
    Bar = new TBargraph(this, Look);
    // Computed from the current value and range at each call, so nothing has to be refreshed when
    // either changes.
    Bar->ValueLevel = [this] { return ValueFraction(Value(), MinScale, MaxScale); };
    Bar->OnRelease = [this](double level) { SendLevel(level); };
    NameLabel = new QLabel(this);
    MinLabel = new QLabel(this);
    MaxLabel = new QLabel(this);
    for (QLabel* l : {NameLabel, MinLabel, MaxLabel})
        l->hide();
    Resize(50, 100);
    BuildEndLabels();
    NameChanged();
}

// Receive threads can call this, so the mode is read from the atomic copy InputMode and not from
// the Bar. Relaxed order is enough, since the flag guards no other data. Without the early return,
// an arriving value would overwrite the one the user sent.
void TQDBargraph::SetValue(double value)
{
    if (InputMode.load(std::memory_order_relaxed) == gmOut)
        return;
    TQDElement::SetValue(value);
}

// A value of 20 on a range of 0..50 sets the level 0.4. Anything non-numeric leaves the bar as it
// is.
void TQDBargraph::UpdateDisplay()
{
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    if (numeric)
        Bar->SetLevel((value - MinScale) / (MaxScale - MinScale));
}

void TQDBargraph::ResetValue()
{
    // In gmOut the override above drops this zero, so the bar keeps its value.
    SetValue(0.0);
    UpdateDisplay();
}

// Puts the present value in again so that UpdateDisplay computes its level on the current range.
// The base method is called directly because the override would drop the value in gmOut.
void TQDBargraph::ShowValueLevel()
{
    TElementBase::SetValue(Value());
    UpdateDisplay();
}

// Turns the released level into a value on the bar's steps, stores it and sends the same number.
// Returns 0 without storing or sending if no value results, otherwise what Output.Send reports.
// The step count comes from Bar->Steps(), so the value matches the steps the bar itself works
// with.
int TQDBargraph::SendLevel(double level)
{
    double value = 0.0;
    // A range that gives no number (a bad file) has nothing to send.
    const TBarSteps steps = Bar->Steps();
    if (!SnappedValue(MinScale, MaxScale, level, steps.Qty, steps.Qty, value))
        return 0;
    // The bar keeps the sent value as its own; receive threads write it under the terminal
    // lock, and so does the user's send.
    if (TTerminal* terminal = Terminal()) {
        // Held for the store only; Output.Send below is called after this lock is released.
        std::lock_guard<std::mutex> guard(terminal->Lock);
        TElementBase::SetValue(value);
    } else {
        TElementBase::SetValue(value);
    }
    return Output.Send(NumericFrame(Output.Channel(), value));
}

// Rewrites the caption, for example "Level =#5" with name and source shown, and lays the
// instrument out again. BuildEndLabels has to precede PanelResize, which reserves room by the
// widths and heights measured there.
void TQDBargraph::NameChanged()
{
    std::string text;
    if (Caption.ShowName)
        text += Denom;
    if (Caption.ShowSource)
        text += " =" + Source;
    NameLabel->setText(QString::fromStdString(text));
    const bool shown = Caption.ShowName || Caption.ShowSource;
    NameLabel->setVisible(shown);
    NameHeight = shown ? TextHeightOf(NameLabel->font()) : 0;
    BuildEndLabels();
    PanelResize();
}

// Writes and measures the two end labels. The labels are sized here because PlaceEndLabels only
// moves them and reads their sizes back. Widths of 20 and 32 give a MarkWidth of 38; the column
// and row sizes used for the layout become 0 while ShowMarks is off, so the bar gets that room.
void TQDBargraph::BuildEndLabels()
{
    const std::string& unit = Caption.ShownUnit();
    bool ok = false;
    MinLabel->setText(QString::fromStdString(FloatToTextCheck(MinScale, ok) + unit));
    MaxLabel->setText(QString::fromStdString(FloatToTextCheck(MaxScale, ok) + unit));
    const int wMin = TextWidthOf(MinLabel->text(), MinLabel->font());
    const int wMax = TextWidthOf(MaxLabel->text(), MaxLabel->font());
    const int h = TextHeightOf(MinLabel->font());
    MinLabel->resize(wMin, h);
    MaxLabel->resize(wMax, h);
    MarkWidth = std::max(wMin, wMax) + 6;
    MarkHeight = h;
    MarkColWidth = ShowMarks ? MarkWidth : 0;
    MarkRowHeight = ShowMarks ? MarkHeight : 0;
}

// Needs the bar's final geometry, so it runs after Bar->setGeometry. The lower label stays shown
// however small the instrument is; the upper one gives way when both would not fit.
void TQDBargraph::PlaceEndLabels()
{
    if (!ShowMarks) {
        MinLabel->hide();
        MaxLabel->hide();
        return;
    }
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    // Clearances as the bar draws them, so a file's huge value cannot overflow the sums.
    const int64_t cx = TBarLook::Used(Look.ClearanceX, Bar->width());
    const int64_t cy = TBarLook::Used(Look.ClearanceY, Bar->height());
    const int h = MinLabel->height();
    bool maxShown;
    if (Bar->Vertical) {
        const int left = Bar->width() + f + 2;
        // The labels reach 4 pixels past the clearance at each end. With H 100, f 2, cy 5 and h
        // 14, the lower label starts at 83 and ends at 97, while the clearance begins at 93.
        MinLabel->move(left, static_cast<int>(H - f - cy - h + 4));
        MaxLabel->move(left, static_cast<int>(Bar->y() + cy - 4));
        // With cy 5 and h 14 the bar must be at least 10 + 28 + 2 = 40 high for the upper label to
        // show.
        maxShown = Bar->height() - 2 * cy - 2 * h - 2 >= 0;
    } else {
        MinLabel->move(static_cast<int>(f + cx), Bar->y() + Bar->height());
        MaxLabel->move(static_cast<int>(W - f - cx - MaxLabel->width()), Bar->y() + Bar->height());
        maxShown = W - 2 * cx - 2 * f - MinLabel->width() - MaxLabel->width() - 4 >= 0;
    }
    MinLabel->show();
    MaxLabel->setVisible(maxShown);
}

void TQDBargraph::PanelResize()
{
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    NameLabel->setGeometry(f + 6, f + 3, std::max(0, W - 2 * f - 6), NameHeight);
    const bool vertical = Bar->Vertical;
    // The callback ignores the long side it is given, because two end labels take the same room at
    // any length. PlaceEndLabels must follow, as it reads the bar's new position and size.
    Bar->setGeometry(GraphRect(W, H, f, NameLabel->isHidden() ? 0 : NameHeight, vertical,
                               [&](int) { return vertical ? MarkColWidth : MarkRowHeight; }));
    PlaceEndLabels();
}

// ---- accessors ----

void TQDBargraph::LookChanged()
{
    Bar->Invalidate();
    // The clearances place the end labels.
    PlaceEndLabels();
}

void TQDBargraph::RangeChanged()
{
    // New limits change the end labels' widths and so the bar's room; the level is set afterwards.
    NameChanged();
    ShowValueLevel();
}

// Sets both clearances before reporting one change, so the redraw sees them together.
void TQDBargraph::SetClearance(int32_t x, int32_t y)
{
    Look.ClearanceX = x;
    Look.ClearanceY = y;
    Changed(efRelook);
}

void TQDBargraph::SetMode(int32_t mode)
{
    Bar->SetMode(mode);
    // Keeps the copy that SetValue reads in step with the bar's mode; a mode set on the Bar alone
    // would not stop arriving values.
    InputMode.store(mode, std::memory_order_relaxed);
    Refit();
}

// Only 1 means vertical. This method asks for no new instrument size; PanelResize lays the bar out
// in the present one.
void TQDBargraph::SetOrientation(int32_t orientation)
{
    Bar->SetVertical(orientation == 1);
    PanelResize();
    Refit();
}

const TSettingsTable<TQDBargraph>& TQDBargraph::SettingsTable()
{
    using T = TQDBargraph;
    // Built once on first use and shared by all bars. The helpers below refer to the local t and
    // serve only while it is built.
    static const TSettingsTable<T> table = [] {
        // The section's name is written in mixed case, like the kind name.
        TSettingsTable<T> t("QDBarGraph", "uqdbargraph");
        t.Title(QT_TRANSLATE_NOOP("uqdbargraph", "Balkenanzeige"));
        t.Line();
        auto caption = [&t](auto TCaptionPart::*field) { return t.Field(&T::Caption, field, efRelabel); };
        auto look = [&t](auto TBarLook::*field) { return t.Field(&T::Look, field, efRelook); };
        t.Name({"showName", caption(&TCaptionPart::ShowName)});
        t.EingangUAuswahl({"inSource", t.SourceAccess()}, {"showSource", caption(&TCaptionPart::ShowSource)});
        // Bound with efNone because the caption shows only the input's name and source, so a new
        // output source changes no text.
        t.Ausgang({"outSource", t.Access<std::string>([](const T& o) { return o.Output.Source(); },
                                                      [](T& o, const std::string& source) { o.Output.SetSource(source); },
                                                      efNone)});
        t.UnitRow({"unit", t.Field(&T::Caption, &TCaptionPart::UnitText, efRelabel, TSettingsTable<T>::CutTo(MaxUnit))},
                  {"showUnit", caption(&TCaptionPart::ShowUnit)});
        t.Line();
        t.ModeRows(t.Access<int32_t>(&T::GetMode, &T::SetMode), t.Access<int32_t>(&T::GetOrientation, &T::SetOrientation));
        t.PlaceRows();
        // Goes through efRelabel, not efRelook, since the room reserved for the end labels changes
        // with the flag.
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbargraph", "Skalenbeschriftung"),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")), {"showMarks", t.Field(&T::ShowMarks, efRelabel)});
        t.Line();
        t.Paar<double>(QT_TRANSLATE_NOOP("uqdbargraph", "Skalenbereich"), QT_TRANSLATE_NOOP("uqdbargraph", "Min"),
                       QT_TRANSLATE_NOOP("uqdbargraph", "Max"), {"minScale", t.Field(&T::MinScale, &T::RangeChanged)},
                       {"maxScale", t.Field(&T::MaxScale, &T::RangeChanged)});
        t.Line();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdbargraph", "Anzahl Stufen"), {"stepQty", look(&TBarLook::StepQty)});
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdbargraph", "Stufenabstand"),
                        {"stepClearance", look(&TBarLook::StepClearance)});
        // One key holds two fields, so "clearance" appears once in the file order below.
        t.IntXY(QT_TRANSLATE_NOOP("uqdbargraph", "Randabstand"), QT_TRANSLATE_NOOP("uqdbargraph", "X="),
                QT_TRANSLATE_NOOP("uqdbargraph", "Y="), "clearance", look(&TBarLook::ClearanceX),
                look(&TBarLook::ClearanceY));
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbargraph", "Leuchteffekt"), QT_TRANSLATE_NOOP("uqdbargraph", "Leuchtfarbe"),
                      {"effectA", look(&TBarLook::EffectA)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbargraph", "Schatteneffekt"),
                      QT_TRANSLATE_NOOP("uqdbargraph", "Schattenfarbe"), {"effectB", look(&TBarLook::EffectB)});
        t.Line();
        t.Farbe(QT_TRANSLATE_NOOP("uqdbargraph", "Leuchtfarbe"), {"lightColor", look(&TBarLook::LightColor)});
        t.Farbe(QT_TRANSLATE_NOOP("uqdbargraph", "Schattenfarbe"), {"darkColor", look(&TBarLook::DarkColor)});
        t.Farbe(QT_TRANSLATE_NOOP("uqdbargraph", "Balkenhintergrund"), {"scaleBckGndColor", look(&TBarLook::BackColor)});
        t.BackColor();
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(
            140,
            QT_TRANSLATE_NOOP("uqdbargraph",
                              "Die Balkenanzeige ist je nach Modus Anzeige oder Ausgabe. Als Ausgabe sendet sie "
                              "den Wert, wenn die Maustaste losgelassen wird. Sie verarbeitet und sendet "
                              "numerische (\"F\") Werte."));
        t.Line();
        // Sets the order of the file entries, independent of the rows: "showMarks" stands before
        // "position" here, but its row follows the place rows.
        t.FileOrder({"denom", "inSource", "outSource", "unit", "showName", "showSource", "showUnit", "mode",
                     "orientation", "showMarks", "position", "size", "minScale", "maxScale", "stepQty",
                     "stepClearance", "clearance", "effectA", "effectB", "bckGndColor", "scaleBckGndColor",
                     "lightColor", "darkColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}
