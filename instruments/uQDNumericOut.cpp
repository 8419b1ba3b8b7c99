#include "instruments/uQDNumericOut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/uTerminal.h"
#include "core/uValueText.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uSendAnim.h"

TFLSet* TQDNumericOut::Section = nullptr;
TEEListing* TQDNumericOut::Listing = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("uqdnumericout", text); }
constexpr uint32_t OutBackColor = 0xF0F0F0;
} // namespace

TQDNumericOut::TQDNumericOut(QWidget* owner) : TQDElement(owner, ioOutput)
{
    KindCode = 14;
    KindName = "QDNumericOut";
    FileSection = Section;
    TextFont = TFont{QApplication::font().family().toStdString(), 9, 0x000000, {}};
    Frame->SetBrushColor(OutBackColor);
    UnitLabel = new QLabel(this);
    UnitLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    NameLabel = new QLabel(this);
    NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ValueEdit = new QLineEdit(QStringLiteral("0"), this);
    ValueEdit->setAlignment(Qt::AlignRight);
    ValueEdit->installEventFilter(this);
    SendButton = new QToolButton(this);
    SendButton->setFocusPolicy(Qt::NoFocus);
    connect(SendButton, &QToolButton::clicked, this, [this] { Send(); });
    GlyphSource = BuiltinImage(QStringLiteral("ausgang4"));
    for (QWidget* w : {static_cast<QWidget*>(UnitLabel), static_cast<QWidget*>(NameLabel),
                       static_cast<QWidget*>(ValueEdit)})
        ApplyFont(w, TextFont);
    Resize(200, 40);
    SetValue(0.0);
    NameChanged();
    ShowOnSheet();
}

TQDNumericOut* TQDNumericOut::ElemCreate() { return new TQDNumericOut; }

void TQDNumericOut::ResetValue()
{
    SetValue(0.0);
    TQDElement::UpdateDisplay();
}

int TQDNumericOut::Send()
{
    if (!Terminal || !Terminal->Connected()) {
        ShowSendMarker(soNotSent);
        return soNotSent;
    }
    const std::string text = ValueEdit->text().toStdString();
    bool valid = false;
    StrToFloatCheck(text, valid);
    // The number goes out as typed; a command longer than any receiver takes is not sent.
    const std::string frame = "#" + std::to_string(OutChannel) + "F" + text + ";";
    if (!CompiledOk || !valid || frame.size() > static_cast<std::size_t>(MaxFrameLength)) {
        ShowSendMarker(soUnusable);
        return soUnusable;
    }
    return SendFrame(frame);
}

bool TQDNumericOut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ValueEdit || event->type() != QEvent::KeyPress)
        return TQDElement::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Send();
        return true;
    }
    // Only typed characters are filtered; editing keys and shortcuts keep working.
    const QString text = key->text();
    if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QChar c = text.front();
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return false;
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
        return false;
    if (!IntOnly && (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')))
        return false;
    return true;
}

void TQDNumericOut::NameChanged()
{
    NameLabel->setText(NameLabelText(Denom, ShowName, Source, ShowSource));
    if (ShowUnit) {
        UnitWidth = TextWidthOf(QString::fromStdString(UnitText), UnitLabel->font());
        UnitLabel->setText(QString::fromStdString(UnitText));
    } else {
        UnitWidth = 0;
        UnitLabel->clear();
    }
    PanelResize();
}

void TQDNumericOut::PanelResize()
{
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    const int n = NameLabel->text().isEmpty() ? 0 : TextWidthOf(NameLabel->text(), NameLabel->font());
    NameLabel->setGeometry(f + 3, f + 3, n, std::max(0, H - 2 * f - 3));
    const int b = std::max(0, H - 2 * f);
    SendButton->setGeometry(W - f - b, f, b, b);
    UnitLabel->setGeometry(W - f - 3 - UnitWidth - b, f + 3, UnitWidth, std::max(0, H - 2 * f - 3));
    const int editLeft = n > 0 ? NameLabel->x() + n + 5 : f;
    const int editWidth = UnitWidth > 0 ? UnitLabel->x() - editLeft - 5 : W - f - b - editLeft;
    ValueEdit->setGeometry(editLeft, f, std::max(0, editWidth), b);
    const int side = b - 4;
    if (side != GlyphSide) {
        GlyphSide = side;
        Glyph = MakeGlyph(GlyphSource, side);
        SendButton->setIcon(QIcon(Glyph));
        SendButton->setIconSize(QSize(std::max(0, side), std::max(0, side)));
    }
}

TQDElement* TQDNumericOut::Duplicate()
{
    return CopySettingsTo(ElemCreate());
}

void TQDNumericOut::SetUnit(const std::string& unit)
{
    UnitText = unit.substr(0, MaxUnit);
    NameChanged();
    Refit();
}

void TQDNumericOut::SetShowName(bool show)
{
    ShowName = show;
    NameChanged();
    Refit();
}

void TQDNumericOut::SetShowSource(bool show)
{
    ShowSource = show;
    NameChanged();
    Refit();
}

void TQDNumericOut::SetShowUnit(bool show)
{
    ShowUnit = show;
    NameChanged();
    Refit();
}

void TQDNumericOut::SetTextFont(const TFont& font)
{
    TextFont = font;
    for (QWidget* w : {static_cast<QWidget*>(UnitLabel), static_cast<QWidget*>(NameLabel),
                       static_cast<QWidget*>(ValueEdit)})
        ApplyFont(w, font);
    NameChanged();
    Refit();
}

std::string TQDNumericOut::GetEditText() const { return ValueEdit->text().toStdString(); }

void TQDNumericOut::SetEditText(const std::string& text)
{
    ValueEdit->setText(QString::fromStdString(text));
    Refit();
}

void TQDNumericOut::DeclareFileSection()
{
    using T = TQDNumericOut;
    using E = TElementEntries<T>;
    E::Section s("QDNUMERICOUT", &T::ElemCreate);
    E::Denom(s);
    E::Source(s);
    s.String("unit", &T::GetUnit, &T::SetUnit);
    E::Position(s);
    E::Size(s);
    s.Bool("showName", &T::GetShowName, &T::SetShowName);
    s.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    s.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    s.Bool("intOnly", &T::GetIntOnly, &T::SetIntOnly);
    s.Font("font", &T::GetTextFont, &T::SetTextFont);
    E::BackColor(s);
    E::FrameColor(s);
    E::FrameWidth(s);
    s.String("edittext", &T::GetEditText, &T::SetEditText);
    Section = &s.Set;
}

void TQDNumericOut::BuildListing()
{
    using T = TQDNumericOut;
    using R = TElementRows<T>;
    TEEListing::BuildOrReuse(Listing);
    TEEETitel::Add(Tr("Numerische Ausgabe"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QDCaption("Name"), QDCaption("Zeigen"),
                             Bind<T, std::string>(&T::GetDenom, &T::SetDenom),
                             Bind<T, bool>(&T::GetShowName, &T::SetShowName));
    TEEEAusgangUAuswahl::Add(Bind<T, std::string>(&T::GetSource, &T::SetSource),
                             Bind<T, bool>(&T::GetShowSource, &T::SetShowSource));
    TEEEZeichenUAuswahl::Add(QDCaption("Einheit"), QDCaption("Zeigen"),
                             Bind<T, std::string>(&T::GetUnit, &T::SetUnit),
                             Bind<T, bool>(&T::GetShowUnit, &T::SetShowUnit));
    TEEELinie::Add();
    R::Position();
    R::Size();
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr("Nur Ganzzahlen"), QString(), Bind<T, bool>(&T::GetIntOnly, &T::SetIntOnly));
    TEEELinie::Add();
    R::Font();
    R::BackColor();
    R::FrameColor();
    R::FrameWidth();
    TEEELinie::Add();
    TEEEBeschreibung::Add(100, Tr("Sendet Zahlen als numerische (\"F\") Befehle an den angegebenen Kanal.\n"
                                  "Beispiel: Ausgang #5 und Eingabe 12,3 ergeben den Befehl #5F12,3;"));
    TEEELinie::Add();
    TPropertyEditor::ArrangeCurrent();
}
