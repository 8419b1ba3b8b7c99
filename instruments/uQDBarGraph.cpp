#include "instruments/uQDBarGraph.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <mutex>

#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "instruments/uSendAnim.h"
#include "base/uShape.h"
#include "painters/uBarPainter.h"

template class TQDKind<TQDBargraph>;

namespace {
constexpr uint32_t BarInstrumentBackColor = 0xA6A6A6;
} // namespace

// ---- the bar control ----

TBargraph::TBargraph(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

int32_t TBargraph::UsedClearanceX() const { return std::clamp(ClearanceX, 0, std::max(0, width())); }
int32_t TBargraph::UsedClearanceY() const { return std::clamp(ClearanceY, 0, std::max(0, height())); }

int32_t TBargraph::StepStart() const { return Vertical ? UsedClearanceY() : UsedClearanceX(); }

int32_t TBargraph::StepEnd() const
{
    return Vertical ? height() - UsedClearanceY() : width() - UsedClearanceX();
}

TBarSteps TBargraph::Steps() const { return TBarSteps::Make(StepStart(), StepEnd(), StepQty, StepClearance); }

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

void TBargraph::SetMode(int32_t mode)
{
    Mode = mode;
    Dragging = false;
}

void TBargraph::SetVertical(bool vertical)
{
    Vertical = vertical;
    Invalidate();
}

void TBargraph::SetClearanceX(int32_t v)
{
    ClearanceX = v;
    Invalidate();
}

void TBargraph::SetClearanceY(int32_t v)
{
    ClearanceY = v;
    Invalidate();
}

void TBargraph::SetStepClearance(int32_t v)
{
    StepClearance = v;
    Invalidate();
}

void TBargraph::SetStepQty(int32_t v)
{
    StepQty = v;
    Invalidate();
}

void TBargraph::SetBarBackColor(uint32_t c)
{
    BarBackColor = c;
    Invalidate();
}

void TBargraph::SetLightColor(uint32_t c)
{
    LightColor = c;
    Invalidate();
}

void TBargraph::SetDarkColor(uint32_t c)
{
    DarkColor = c;
    Invalidate();
}

void TBargraph::SetEffectA(bool on)
{
    EffectA = on;
    Invalidate();
}

void TBargraph::SetEffectB(bool on)
{
    EffectB = on;
    Invalidate();
}

void TBargraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ImageValid = false;
}

void TBargraph::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    const TBarSteps steps = Steps();
    const int32_t lit = steps.Lit(LevelValue);
    if (!ImageValid || lit != DrawnLit) {
        if (Image.size() != size())
            Image = QImage(size(), QImage::Format_RGB32);
        TBarLook look{BarBackColor, LightColor, DarkColor, EffectA, EffectB,
                      Vertical ? UsedClearanceX() : UsedClearanceY()};
        DrawBar(Image, Vertical, steps, lit, look);
        ImageValid = true;
        DrawnLit = lit;
    }
    QPainter p(this);
    p.drawImage(event->rect(), Image, event->rect());
}

void TBargraph::Follow(const QPoint& pos, bool release)
{
    if (release)
        Dragging = false;
    const bool across = Vertical ? (pos.x() < 0 || pos.x() > width()) : (pos.y() < 0 || pos.y() > height());
    double f = 0.0;
    const bool inside = !across && (Vertical ? PointerFraction(pos.y(), StepEnd(), StepStart(), f)
                                             : PointerFraction(pos.x(), StepStart(), StepEnd(), f));
    if (!inside) {
        // Outside across the bar: back to the instrument's value, nothing is sent.
        SetLevel(ValueLevel ? ValueLevel() : LevelValue);
        return;
    }
    SetLevel(Steps().Snap(f));
    if (release && OnRelease)
        OnRelease(LevelValue);
}

void TBargraph::mousePressEvent(QMouseEvent* event)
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

void TBargraph::mouseMoveEvent(QMouseEvent* event)
{
    if (Dragging)
        Follow(event->position().toPoint(), false);
}

void TBargraph::mouseReleaseEvent(QMouseEvent* event)
{
    if (Dragging && event->button() == Qt::LeftButton)
        Follow(event->position().toPoint(), true);
}

// ---- the instrument ----

TQDBargraph::TQDBargraph() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    Frame->SetBrushColor(BarInstrumentBackColor);
    OutElement = new TQDElement(this, ioOutput);
    OutElement->KindName = "QDBarGraphOut";
    OutElement->IsSubElement = true;
    OutElement->hide();
    Bar = new TBargraph(this);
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

TQDBargraph::~TQDBargraph() { delete OutElement; }

void TQDBargraph::SetValue(double value)
{
    if (InputMode.load(std::memory_order_relaxed) == gmOut)
        return;
    TQDElement::SetValue(value);
}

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
    SetValue(0.0);
    UpdateDisplay();
}

void TQDBargraph::ShowValueLevel()
{
    TElementBase::SetValue(Value());
    UpdateDisplay();
}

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
        std::lock_guard<std::mutex> guard(terminal->Lock);
        TElementBase::SetValue(value);
    } else {
        TElementBase::SetValue(value);
    }
    return SendFrameFor(*OutElement, NumericFrame(OutElement->OutChannel, value));
}

void TQDBargraph::NameChanged()
{
    std::string text;
    if (ShowName)
        text += Denom;
    if (ShowSource)
        text += " =" + Source;
    NameLabel->setText(QString::fromStdString(text));
    const bool shown = ShowName || ShowSource;
    NameLabel->setVisible(shown);
    NameHeight = shown ? TextHeightOf(NameLabel->font()) : 0;
    BuildEndLabels();
    PanelResize();
}

void TQDBargraph::BuildEndLabels()
{
    const std::string unit = ShowUnit ? UnitText : std::string();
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
    const int64_t cx = std::clamp(Bar->ClearanceX, 0, std::max(0, Bar->width()));
    const int64_t cy = std::clamp(Bar->ClearanceY, 0, std::max(0, Bar->height()));
    const int h = MinLabel->height();
    bool maxShown;
    if (Bar->Vertical) {
        const int left = Bar->width() + f + 2;
        MinLabel->move(left, static_cast<int>(H - f - cy - h + 4));
        MaxLabel->move(left, static_cast<int>(Bar->y() + cy - 4));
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
    const int top = NameLabel->isHidden() ? f : f + NameHeight + 5;
    NameLabel->setGeometry(f + 6, f + 3, std::max(0, W - 2 * f - 6), NameHeight);
    if (Bar->Vertical)
        Bar->setGeometry(f, top, std::max(0, W - 2 * f - MarkColWidth), std::max(0, H - top - f));
    else
        Bar->setGeometry(f, top, std::max(0, W - 2 * f), std::max(0, H - top - f - MarkRowHeight));
    PlaceEndLabels();
}


// ---- accessors ----

const std::string& TQDBargraph::GetOutSource() const { return OutElement->GetSource(); }

void TQDBargraph::SetOutSource(const std::string& source)
{
    OutElement->SetSource(source);
    Refit();
}

void TQDBargraph::SetUnit(const std::string& unit)
{
    UnitText = unit.substr(0, MaxUnit);
    NameChanged();
    Refit();
}

void TQDBargraph::SetShowName(bool show)
{
    ShowName = show;
    NameChanged();
    Refit();
}

void TQDBargraph::SetShowSource(bool show)
{
    ShowSource = show;
    NameChanged();
    Refit();
}

void TQDBargraph::SetShowUnit(bool show)
{
    ShowUnit = show;
    NameChanged();
    Refit();
}

void TQDBargraph::SetShowMarks(bool show)
{
    ShowMarks = show;
    NameChanged();
    Refit();
}

void TQDBargraph::SetMode(int32_t mode)
{
    Bar->SetMode(mode);
    InputMode.store(mode, std::memory_order_relaxed);
    Refit();
}

void TQDBargraph::SetOrientation(int32_t orientation)
{
    Bar->SetVertical(orientation == 1);
    PanelResize();
    Refit();
}

void TQDBargraph::SetMinScale(double v)
{
    MinScale = v;
    NameChanged();
    ShowValueLevel();
    Refit();
}

void TQDBargraph::SetMaxScale(double v)
{
    MaxScale = v;
    NameChanged();
    ShowValueLevel();
    Refit();
}

void TQDBargraph::SetStepQty(int32_t v)
{
    Bar->SetStepQty(v);
    Refit();
}

void TQDBargraph::SetStepClearance(int32_t v)
{
    Bar->SetStepClearance(v);
    Refit();
}

void TQDBargraph::SetClearanceX(int32_t v)
{
    Bar->SetClearanceX(v);
    PlaceEndLabels();
    Refit();
}

void TQDBargraph::SetClearanceY(int32_t v)
{
    Bar->SetClearanceY(v);
    PlaceEndLabels();
    Refit();
}

void TQDBargraph::SetEffectA(bool on)
{
    Bar->SetEffectA(on);
    Refit();
}

void TQDBargraph::SetEffectB(bool on)
{
    Bar->SetEffectB(on);
    Refit();
}

void TQDBargraph::SetBarBackColor(uint32_t c)
{
    Bar->SetBarBackColor(c);
    Refit();
}

void TQDBargraph::SetLightColor(uint32_t c)
{
    Bar->SetLightColor(c);
    Refit();
}

void TQDBargraph::SetDarkColor(uint32_t c)
{
    Bar->SetDarkColor(c);
    Refit();
}

const TSettingsTable<TQDBargraph>& TQDBargraph::SettingsTable()
{
    using T = TQDBargraph;
    static const TSettingsTable<T> table = [] {
        // The section's name is written in mixed case, like the kind name.
        TSettingsTable<T> t("QDBarGraph", "uqdbargraph");
        t.Title(QT_TRANSLATE_NOOP("uqdbargraph", "Balkenanzeige"));
        t.Line();
        t.Name({"showName", t.Access<bool>(&T::GetShowName, &T::SetShowName)});
        t.EingangUAuswahl({"inSource", t.SourceAccess()},
                          {"showSource", t.Access<bool>(&T::GetShowSource, &T::SetShowSource)});
        t.Ausgang({"outSource", t.Access<std::string>(&T::GetOutSource, &T::SetOutSource)});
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
        t.Position();
        t.Size();
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbargraph", "Skalenbeschriftung"),
                      Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")),
                      {"showMarks", t.Access<bool>(&T::GetShowMarks, &T::SetShowMarks)});
        t.Line();
        t.Paar<double>(QT_TRANSLATE_NOOP("uqdbargraph", "Skalenbereich"), QT_TRANSLATE_NOOP("uqdbargraph", "Min"),
                       QT_TRANSLATE_NOOP("uqdbargraph", "Max"),
                       {"minScale", t.Access<double>(&T::GetMinScale, &T::SetMinScale)},
                       {"maxScale", t.Access<double>(&T::GetMaxScale, &T::SetMaxScale)});
        t.Line();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdbargraph", "Anzahl Stufen"),
                        {"stepQty", t.Access<int32_t>(&T::GetStepQty, &T::SetStepQty)});
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdbargraph", "Stufenabstand"),
                        {"stepClearance", t.Access<int32_t>(&T::GetStepClearance, &T::SetStepClearance)});
        t.IntXY(QT_TRANSLATE_NOOP("uqdbargraph", "Randabstand"), QT_TRANSLATE_NOOP("uqdbargraph", "X="),
                QT_TRANSLATE_NOOP("uqdbargraph", "Y="), "clearance",
                t.Access<int32_t>(&T::GetClearanceX, &T::SetClearanceX),
                t.Access<int32_t>(&T::GetClearanceY, &T::SetClearanceY));
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbargraph", "Leuchteffekt"), QT_TRANSLATE_NOOP("uqdbargraph", "Leuchtfarbe"),
                      {"effectA", t.Access<bool>(&T::GetEffectA, &T::SetEffectA)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbargraph", "Leuchteffekt"),
                      QT_TRANSLATE_NOOP("uqdbargraph", "Schattenfarbe"),
                      {"effectB", t.Access<bool>(&T::GetEffectB, &T::SetEffectB)});
        t.Line();
        t.Farbe(QT_TRANSLATE_NOOP("uqdbargraph", "Leuchtfarbe"),
                {"lightColor", t.Access<uint32_t>(&T::GetLightColor, &T::SetLightColor)});
        t.Farbe(QT_TRANSLATE_NOOP("uqdbargraph", "Schattenfarbe"),
                {"darkColor", t.Access<uint32_t>(&T::GetDarkColor, &T::SetDarkColor)});
        t.Farbe(QT_TRANSLATE_NOOP("uqdbargraph", "Balkenhintergrund"),
                {"scaleBckGndColor", t.Access<uint32_t>(&T::GetBarBackColor, &T::SetBarBackColor)});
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
        t.FileOrder({"denom", "inSource", "outSource", "unit", "showName", "showSource", "showUnit", "mode",
                     "orientation", "showMarks", "position", "size", "minScale", "maxScale", "stepQty",
                     "stepClearance", "clearance", "effectA", "effectB", "bckGndColor", "scaleBckGndColor",
                     "lightColor", "darkColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}
