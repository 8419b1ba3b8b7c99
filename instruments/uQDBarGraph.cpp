#include "instruments/uQDBarGraph.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <mutex>

#include "core/uTerminal.h"
#include "core/uValueText.h"
#include "instruments/uSendAnim.h"
#include "instruments/uShape.h"
#include "painters/uBarPainter.h"

TFLSet* TQDBargraph::Section = nullptr;
TEEListing* TQDBargraph::Listing = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("uqdbargraph", text); }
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

TQDBargraph::TQDBargraph(QWidget* owner) : TQDElement(owner, ioNumericInput)
{
    KindCode = 13;
    KindName = "QDBarGraph";
    FileSection = Section;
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
    ShowOnSheet();
}

TQDBargraph::~TQDBargraph() { delete OutElement; }

TQDBargraph* TQDBargraph::ElemCreate() { return new TQDBargraph; }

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
    if (Terminal) {
        std::lock_guard<std::mutex> guard(Terminal->Lock);
        TElementBase::SetValue(value);
    } else {
        TElementBase::SetValue(value);
    }
    int outcome;
    if (!Terminal || !Terminal->Connected())
        outcome = soNotSent;
    else if (!OutElement->CompiledOk)
        outcome = soUnusable;
    else {
        bool sent = false;
        Terminal->SendCommand(OutElement->OutChannel, NumericFrame(OutElement->OutChannel, value), sent);
        outcome = sent ? soSent : soNotSent;
    }
    ShowSendMarker(outcome);
    return outcome;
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

TQDElement* TQDBargraph::Duplicate() { return CopySettingsTo(ElemCreate()); }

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

void TQDBargraph::DeclareFileSection()
{
    using T = TQDBargraph;
    using E = TElementEntries<T>;
    // The section's name is written in mixed case, like the kind name.
    E::Section s("QDBarGraph", &T::ElemCreate);
    E::Denom(s);
    E::Source(s, "inSource");
    s.String("outSource", &T::GetOutSource, &T::SetOutSource);
    s.String("unit", &T::GetUnit, &T::SetUnit);
    s.Bool("showName", &T::GetShowName, &T::SetShowName);
    s.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    s.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    s.Enum("mode", {"in", "out", "inOut"}, &T::GetMode, &T::SetMode);
    s.Enum("orientation", {"horz", "vert"}, &T::GetOrientation, &T::SetOrientation);
    s.Bool("showMarks", &T::GetShowMarks, &T::SetShowMarks);
    E::Position(s);
    E::Size(s);
    s.Real("minScale", &T::GetMinScale, &T::SetMinScale);
    s.Real("maxScale", &T::GetMaxScale, &T::SetMaxScale);
    s.Integer("stepQty", &T::GetStepQty, &T::SetStepQty);
    s.Integer("stepClearance", &T::GetStepClearance, &T::SetStepClearance);
    s.IntXY("clearance", &T::GetClearanceX, &T::SetClearanceX, &T::GetClearanceY, &T::SetClearanceY);
    s.Bool("effectA", &T::GetEffectA, &T::SetEffectA);
    s.Bool("effectB", &T::GetEffectB, &T::SetEffectB);
    E::BackColor(s);
    s.Color("scaleBckGndColor", &T::GetBarBackColor, &T::SetBarBackColor);
    s.Color("lightColor", &T::GetLightColor, &T::SetLightColor);
    s.Color("darkColor", &T::GetDarkColor, &T::SetDarkColor);
    E::FrameColor(s);
    E::FrameWidth(s);
    Section = &s.Set;
}

void TQDBargraph::BuildListing()
{
    using T = TQDBargraph;
    using R = TElementRows<T>;
    TEEListing::BuildOrReuse(Listing);
    TEEETitel::Add(Tr("Balkenanzeige"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QDCaption("Name"), QDCaption("Zeigen"), Bind<T, std::string>(&T::GetDenom, &T::SetDenom),
                             Bind<T, bool>(&T::GetShowName, &T::SetShowName));
    TEEEEingangUAuswahl::Add(Bind<T, std::string>(&T::GetSource, &T::SetSource),
                             Bind<T, bool>(&T::GetShowSource, &T::SetShowSource));
    TEEEAusgang::Add(Bind<T, std::string>(&T::GetOutSource, &T::SetOutSource));
    TEEEZeichenUAuswahl::Add(QDCaption("Einheit"), QDCaption("Zeigen"), Bind<T, std::string>(&T::GetUnit, &T::SetUnit),
                             Bind<T, bool>(&T::GetShowUnit, &T::SetShowUnit));
    TEEELinie::Add();
    TEEEAuswahlbox::Add(QDCaption("Modus"),
                        {QDCaption("Eingang"), QDCaption("Ausgang"), QDCaption("Ein- und Ausgang")},
                        Bind<T, int32_t>(&T::GetMode, &T::SetMode));
    TEEEAuswahlbox::Add(QDCaption("Ausrichtung"), {QDCaption("Horizontal"), QDCaption("Vertikal")},
                        Bind<T, int32_t>(&T::GetOrientation, &T::SetOrientation));
    TEEELinie::Add();
    R::Position();
    R::Size();
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr("Skalenbeschriftung"), QDCaption("Zeigen"), Bind<T, bool>(&T::GetShowMarks, &T::SetShowMarks));
    TEEELinie::Add();
    TEEERealPaar::Add(Tr("Skalenbereich"), Tr("Min"), Tr("Max"), Bind<T, double>(&T::GetMinScale, &T::SetMinScale),
                      Bind<T, double>(&T::GetMaxScale, &T::SetMaxScale));
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr("Anzahl Stufen"), Bind<T, int32_t>(&T::GetStepQty, &T::SetStepQty));
    TEEEIntFeld::Add(Tr("Stufenabstand"), Bind<T, int32_t>(&T::GetStepClearance, &T::SetStepClearance));
    TEEEIntPaar::Add(Tr("Randabstand"), Tr("X="), Tr("Y="), Bind<T, int32_t>(&T::GetClearanceX, &T::SetClearanceX),
                     Bind<T, int32_t>(&T::GetClearanceY, &T::SetClearanceY));
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr("Leuchteffekt"), Tr("Leuchtfarbe"), Bind<T, bool>(&T::GetEffectA, &T::SetEffectA));
    TEEEAuswahlFeld::Add(Tr("Leuchteffekt"), Tr("Schattenfarbe"), Bind<T, bool>(&T::GetEffectB, &T::SetEffectB));
    TEEELinie::Add();
    TEEEFarbe::Add(Tr("Leuchtfarbe"), Bind<T, uint32_t>(&T::GetLightColor, &T::SetLightColor));
    TEEEFarbe::Add(Tr("Schattenfarbe"), Bind<T, uint32_t>(&T::GetDarkColor, &T::SetDarkColor));
    TEEEFarbe::Add(Tr("Balkenhintergrund"), Bind<T, uint32_t>(&T::GetBarBackColor, &T::SetBarBackColor));
    R::BackColor();
    R::FrameColor();
    R::FrameWidth();
    TEEELinie::Add();
    TEEEBeschreibung::Add(140, Tr("Die Balkenanzeige ist je nach Modus Anzeige oder Ausgabe. Als Ausgabe sendet sie "
                                  "den Wert, wenn die Maustaste losgelassen wird. Sie verarbeitet und sendet "
                                  "numerische (\"F\") Werte."));
    TEEELinie::Add();
    TPropertyEditor::ArrangeCurrent();
}
