/*
 * Paints the whole frame in the off colour or one of ten light colours, picked by the numeric
 * input, and lays a centred name label inside it. Settings are declared once in a table that
 * yields the property page, the file section and the named setters. Colour and count setters store
 * first and then report efRevalue. UpdateDisplay takes the value from the mailbox and keeps the
 * shown index between refreshes.
 */
#include "instruments/uQDled.h"

#include <QLabel>

#include "base/uShape.h"
#include "core/uOptics.h"

template class TQDKind<TQDled>;


const TSettingsTable<TQDled>& TQDled::SettingsTable()
{
    using T = TQDled;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDLED", "uqdled");
        t.Title(QT_TRANSLATE_NOOP("uqdled", "LED-Anzeige"));
        t.Line();
        t.Name({"showDenom", t.Field(&T::ShowDenom, efRelabel)});
        t.EingangUAuswahl({"source", t.SourceAccess()}, {"showSource", t.Field(&T::ShowSource, efRelabel)});
        t.Line();
        t.Position();
        t.Size();
        t.Line();
        // The count decides which colour rows below are visible, so an edit here has to load the
        // page again.
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdled", "Anzahl Farben"), {"colorQty", t.Access<int32_t>(&T::GetColorQty, &T::StoreColorQty)})
            .Reshows();
        t.Farbe(QT_TRANSLATE_NOOP("uqdled", "Nachtfarbe (=0)"), {"ledOff", t.Access<uint32_t>([](const T& o) { return o.GetLedColor(0); },
                                                                     [](T& o, uint32_t c) { o.SetLedColor(0, c); })});
        // The lambdas hold i by value because the table outlives the loop. With ColorQty 3,
        // ledColor1 to ledColor3 are shown and stored, while ledColor4 to ledColor10 are hidden
        // and left out of the file.
        for (int32_t i = 1; i <= MaxColors; ++i)
            t.Farbe(TCaption("uqdled", QT_TRANSLATE_NOOP("uqdled", "LeuchtFarbe (=%1)"), i),
                    {"ledColor" + std::to_string(i),
                     t.Access<uint32_t>([i](const T& o) { return o.GetLedColor(i); },
                                        [i](T& o, uint32_t c) { o.SetLedColor(i, c); })})
                .When([i](const T& o) { return i <= o.ColorQty; });
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetLabelFont, &T::SetLabelFont));
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(160, QT_TRANSLATE_NOOP("uqdled", "Eine einzelne LED mit bis zu 10 Leuchtfarben, jede über ihren Index am Eingang "
                              "wählbar: 0 zeigt die Nachtfarbe, 1 die erste Leuchtfarbe und so fort. Werte "
                              "dazwischen wählen die nächsthöhere Farbe."));
        t.Line();
        // Once an order is given, the section declares the listed keys alone, so a new setting
        // must be added here too or it is not stored.
        t.FileOrder({"denom", "source", "showDenom", "showSource", "position", "size", "colorQty", "ledOff",
                     "ledColor1", "ledColor2", "ledColor3", "ledColor4", "ledColor5", "ledColor6", "ledColor7",
                     "ledColor8", "ledColor9", "ledColor10", "font", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDled::TQDled() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    LabelFont = DefaultFont;
    LabelFont.Color = LabelColor;
    // NameChanged and PanelResize both use the label, so it must exist before size and text are
    // set.
    NameLabel = new QLabel(this);
    NameLabel->setAlignment(Qt::AlignCenter);
    ApplyFont(NameLabel, LabelFont);
    Frame->SetBrushColor(LedColors[0]);
    Resize(50, 50);
    NameChanged();
}

void TQDled::UpdateDisplay()
{
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    // Not a number keeps the colour shown (a changed colour of it is still taken).
    const int32_t index = SelectEntry(value, std::clamp(ColorQty, 1, MaxColors));
    if (index >= 0)
        Shown = index;
    Frame->SetBrushColor(LedColors[static_cast<std::size_t>(Shown)]);
}

uint32_t TQDled::FaceColor() const { return Frame->BrushColor(); }

uint32_t TQDled::GetLedColor(int32_t index) const
{
    // An index outside 0 to 10 reads as 0, which is also the value of black.
    return index >= 0 && index <= MaxColors ? LedColors[index] : 0;
}

void TQDled::SetLedColor(int32_t index, uint32_t color)
{
    if (index < 0 || index > MaxColors)
        return;
    LedColors[index] = color;
    Changed(efRevalue);
}

void TQDled::StoreColorQty(int32_t count)
{
    if (count < 1 || count > MaxColors || count == ColorQty)
        return;
    // Lowering the count leaves the higher entries of LedColors in place, so raising it again
    // brings those colours back.
    ColorQty = count;
    Changed(efRevalue);
}

void TQDled::NameChanged()
{
    NameLabel->setText(QString::fromStdString(OpticLabel(Denom, Source, ShowDenom, ShowSource)));
    // An empty label would only cost a paint on every refresh.
    NameLabel->setVisible(!NameLabel->text().isEmpty());
    PanelResize();
}

void TQDled::PanelResize()
{
    const int f = UsedFrameWidth();
    // A 50 by 50 panel with frame width 2 gives a 46 by 46 label at (2, 2). The floor at 0
    // prevents a negative size when the frame takes up more than the panel.
    NameLabel->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
}

void TQDled::SetLabelFont(const TFont& font)
{
    LabelFont = font;
    ApplyFont(NameLabel, font);
    Changed(efRelayout);
}
