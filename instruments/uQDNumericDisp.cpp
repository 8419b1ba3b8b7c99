#include "instruments/uQDNumericDisp.h"

#include <QApplication>
#include <QLabel>

#include "core/uValueText.h"

template class TQDKind<TQDNumericDisp>;

#define TR(text) QT_TRANSLATE_NOOP("uqdnumericdisp", text)

const TSettingsTable<TQDNumericDisp>& TQDNumericDisp::SettingsTable()
{
    using T = TQDNumericDisp;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDNUMERICDISP", "uqdnumericdisp");
        t.Title(TR("Numerische Digitalanzeige"));
        t.Line();
        TCaptionPart::Rows(t, &T::Caption, false, efRedraw);
        t.Line();
        t.Position();
        t.Size();
        t.Line();
        t.Feld<int32_t>(TR("Nachkommastellen"), {"decimal", t.Field(&T::Decimals, efRevalue)});
        t.AuswahlFeld(TR("Feste Kommastellen"), {}, {"fixedDecimal", t.Field(&T::FixedDecimals, efRedraw)});
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.BackColor();
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(140, TR("Zeigt die vom Eingangsausdruck berechnete Zahl an. Die Eingangswerte müssen "
                              "numerische (\"F\") Befehle sein.\nBeispiel: Eingang #5+1 und Befehl #5F12,3;"));
        t.Line();
        t.FileOrder({"denom", "source", "unit", "position", "size", "showName", "showSource", "showUnit", "decimal",
                     "fixedDecimal", "font", "bckGndColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDNumericDisp::TQDNumericDisp() : TQDKind(nullptr, ioNumericInput)
{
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
}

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
    text = FixDecimals(text, std::clamp(Decimals, 0, MaxShownDecimals), FixedDecimals) + Caption.ShownUnit();
    ValueLabel->setText(QString::fromStdString(text));
}

void TQDNumericDisp::ResetValue()
{
    SetValue(0.0);
    UpdateDisplay();
}

void TQDNumericDisp::NameChanged()
{
    NameLabel->setText(QString::fromStdString(Caption.NameText(Denom, Source)));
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

void TQDNumericDisp::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(NameLabel, font);
    ApplyFont(ValueLabel, font);
    Changed(efRelayout);
}
