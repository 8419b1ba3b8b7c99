#include "instruments/uQDNumericDisp.h"

#include <QApplication>
#include <QLabel>

#include "core/uValueText.h"
#include "sheets/uSheet.h"

TFLSet* TQDNumericDisp::Section = nullptr;
TEEListing* TQDNumericDisp::Listing = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("uqdnumericdisp", text); }
} // namespace

QString NameLabelText(const std::string& denom, bool showName, const std::string& source, bool showSource)
{
    std::string text;
    if (showName && !denom.empty())
        text = denom + "=";
    if (showSource && !source.empty())
        text += source + "=";
    return QString::fromStdString(text);
}

TQDNumericDisp::TQDNumericDisp(QWidget* owner) : TQDElement(owner, ioNumericInput)
{
    KindCode = 2;
    KindName = "QDNumericDisp";
    FileSection = Section;
    IsInput = true;
    TextFont = TFont{QApplication::font().family().toStdString(), 16, 0x000000, {}};
    NameLabel = new QLabel(this);
    NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ValueLabel = new QLabel(this);
    ValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ApplyFont(NameLabel, TextFont);
    ApplyFont(ValueLabel, TextFont);
    Resize(200, 50);
    NameChanged();
    SetValue(0.0);
    UpdateDisplay();
    ShowOnSheet();
}

TQDNumericDisp* TQDNumericDisp::ElemCreate() { return new TQDNumericDisp; }

void TQDNumericDisp::UpdateDisplay()
{
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    // Texts are never shown; the display keeps its last number.
    if (!numeric)
        return;
    bool ok = false;
    text = FloatToTextCheck(value, ok);
    if (!ok)
        return;
    text = FixDecimals(text, std::clamp(Decimals, 0, MaxShownDecimals), FixedDecimals);
    if (ShowUnit)
        text += UnitText;
    ValueLabel->setText(QString::fromStdString(text));
}

void TQDNumericDisp::ResetValue()
{
    SetValue(0.0);
    UpdateDisplay();
}

void TQDNumericDisp::NameChanged()
{
    NameLabel->setText(NameLabelText(Denom, ShowName, Source, ShowSource));
    // An empty name label would only cost a paint on every refresh.
    NameLabel->setVisible(!NameLabel->text().isEmpty());
    PanelResize();
}

void TQDNumericDisp::PanelResize()
{
    const int f = UsedFrameWidth();
    const int h = height() - 2 * f;
    const int w = TextWidthOf(NameLabel->text(), NameLabel->font());
    NameLabel->setGeometry(f + 3, f, w, h);
    ValueLabel->setGeometry(f + w - 3, f, std::max(0, width() - 2 * f - w), h);
}

TQDElement* TQDNumericDisp::Duplicate()
{
    return CopySettingsTo(ElemCreate());
}

void TQDNumericDisp::SetDecimals(int32_t decimals)
{
    Decimals = decimals;
    SetValue(Value());
    UpdateDisplay();
    Refit();
}

void TQDNumericDisp::SetFixedDecimals(bool fixed)
{
    FixedDecimals = fixed;
    UpdateDisplay();
    Refit();
}

void TQDNumericDisp::SetUnit(const std::string& unit)
{
    UnitText = unit.substr(0, MaxUnit);
    UpdateDisplay();
    Refit();
}

void TQDNumericDisp::SetShowName(bool show)
{
    ShowName = show;
    NameChanged();
    Refit();
}

void TQDNumericDisp::SetShowSource(bool show)
{
    ShowSource = show;
    NameChanged();
    Refit();
}

void TQDNumericDisp::SetShowUnit(bool show)
{
    ShowUnit = show;
    UpdateDisplay();
    Refit();
}

void TQDNumericDisp::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(NameLabel, font);
    ApplyFont(ValueLabel, font);
    PanelResize();
    Refit();
}

void TQDNumericDisp::DeclareFileSection()
{
    using T = TQDNumericDisp;
    using E = TElementEntries<T>;
    E::Section s("QDNUMERICDISP", &T::ElemCreate);
    E::Denom(s);
    E::Source(s);
    s.String("unit", &T::GetUnit, &T::SetUnit);
    E::Position(s);
    E::Size(s);
    s.Bool("showName", &T::GetShowName, &T::SetShowName);
    s.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    s.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    s.Integer("decimal", &T::GetDecimals, &T::SetDecimals);
    s.Bool("fixedDecimal", &T::GetFixedDecimals, &T::SetFixedDecimals);
    s.Font("font", &T::GetTextFont, &T::SetTextFont);
    E::BackColor(s);
    E::FrameColor(s);
    E::FrameWidth(s);
    Section = &s.Set;
}

void TQDNumericDisp::BuildListing()
{
    using T = TQDNumericDisp;
    using R = TElementRows<T>;
    TEEListing::BuildOrReuse(Listing);
    TEEETitel::Add(Tr("Numerische Digitalanzeige"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QDCaption("Name"), QDCaption("Zeigen"),
                             Bind<T, std::string>(&T::GetDenom, &T::SetDenom),
                             Bind<T, bool>(&T::GetShowName, &T::SetShowName));
    TEEEEingangUAuswahl::Add(Bind<T, std::string>(&T::GetSource, &T::SetSource),
                             Bind<T, bool>(&T::GetShowSource, &T::SetShowSource));
    TEEEZeichenUAuswahl::Add(QDCaption("Einheit"), QDCaption("Zeigen"),
                             Bind<T, std::string>(&T::GetUnit, &T::SetUnit),
                             Bind<T, bool>(&T::GetShowUnit, &T::SetShowUnit));
    TEEELinie::Add();
    R::Position();
    R::Size();
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr("Nachkommastellen"), Bind<T, int32_t>(&T::GetDecimals, &T::SetDecimals));
    TEEEAuswahlFeld::Add(Tr("Feste Kommastellen"), QString(), Bind<T, bool>(&T::GetFixedDecimals, &T::SetFixedDecimals));
    TEEELinie::Add();
    R::Font();
    R::BackColor();
    R::FrameColor();
    R::FrameWidth();
    TEEELinie::Add();
    TEEEBeschreibung::Add(140, Tr("Zeigt die vom Eingangsausdruck berechnete Zahl an. Die Eingangswerte müssen "
                                  "numerische (\"F\") Befehle sein.\nBeispiel: Eingang #5+1 und Befehl #5F12,3;"));
    TEEELinie::Add();
    TPropertyEditor::ArrangeCurrent();
}
