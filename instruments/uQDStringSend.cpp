/*
 * Sends a typed text as one framed command to the output channel. A click on the button and Enter
 * in the field both end in Send, which checks the connection, then the channel and the text, and
 * hands the finished frame to SendFrame. NameChanged works out the label line and its height, and
 * PanelResize places label, box, field and button from that height. The field itself holds the
 * text, so the settings table reads and writes it through the same getter and setter that Send
 * relies on.
 */
#include "instruments/uQDStringSend.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "core/uTerminal.h"
#include "instruments/uSendAnim.h"

template class TQDKind<TQDStringSend>;

namespace {
constexpr uint32_t BoxColor = 0x707070;
} // namespace


const TSettingsTable<TQDStringSend>& TQDStringSend::SettingsTable()
{
    using T = TQDStringSend;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDSTRINGSEND", "uqdstringsend");
        t.Title(QT_TRANSLATE_NOOP("uqdstringsend", "Zeichenausgabe"));
        t.Line();
        t.NameRows({"showName", t.Field(&T::ShowName, efRelabel)}, {"showSource", t.Field(&T::ShowSource, efRelabel)},
                   true);
        t.PlaceRows();
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.BackColor();
        t.Farbe(QT_TRANSLATE_NOOP("uqdstringsend", "Farbe Schriftfeld"),
                {"editBackColor", t.Access<uint32_t>(&T::GetEditBackColor, &T::SetEditBackColor)});
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(120, QT_TRANSLATE_NOOP("uqdstringsend", "Sendet eine beliebige, in das Textfeld eingegebene Zeichenkette an den als Ausgang "
                              "angegebenen Kanal.\nBeispiel: Text \"Test12\" und Ausgang #5 ergeben den Befehl "
                              "#5STest12;"));
        t.Line();
        // The typed text is stored under its own key, taken straight from the line edit; there is
        // no second copy to keep in step.
        t.FileOnly<std::string>({"edittext", t.Access<std::string>(&T::GetEditText, &T::SetEditText)});
        t.FileOrder({"denom", "source", "showName", "showSource", "position", "size", "font", "bckGndColor",
                     "editBackColor", "frameColor", "framewidth", "edittext"});
        return t;
    }();
    return table;
}

TQDStringSend::TQDStringSend() : TQDKind(nullptr, ioOutput)
{
    TextFont = TFont{QApplication::font().family().toStdString(), 9, 0x000000, {}};
    EditBox = new TShape(this);
    EditBox->SetBrushColor(BoxColor);
    EditBox->SetPenColor(BoxColor);
    EditBox->setGeometry(6, 6, 200 - 12, 50 - 12);
    ValueEdit = new QLineEdit(this);
    ValueEdit->setFrame(false);
    // The filter sees a key before the line edit does, which is how Enter can be caught in
    // eventFilter.
    ValueEdit->installEventFilter(this);
    ApplyFont(ValueEdit, TextFont);
    SendButton = new TSendButton(this);
    connect(SendButton, &QToolButton::clicked, this, [this] { Send(); });
    NameLabel = new QLabel(this);
    NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->hide();
    // Must be loaded before the PanelResize call below, which scales the button glyph from it.
    GlyphSource = BuiltinImage(QStringLiteral("ausgang4"));
    // The member's default alone does not colour the field; this call writes it into the palette.
    SetEditBackColor(EditBackColor);
    Resize(200, 50);
    PanelResize();
}

// Sizes are counted in bytes. Channel 5 with "Test12" gives 1 + 1 + 1 + 6 + 1 = 10, the length of
// #5STest12;. An empty text passes.
bool TQDStringSend::SendableText(int channel, const std::string& text)
{
    if (text.find_first_of(";#") != std::string::npos)
        return false;
    // "#", the channel, "S", the text, ";".
    return 1 + std::to_string(channel).size() + 1 + text.size() + 1 <= static_cast<std::size_t>(MaxFrameLength);
}

int TQDStringSend::Send()
{
    // Tested first, so without a connection the outcome is soNotSent even when the text would be
    // unusable too.
    if (!Terminal() || !Terminal()->Connected()) {
        ShowSendMarker(soNotSent);
        return soNotSent;
    }
    // Blanks go out as typed; only what would break the framing keeps the text from going.
    const std::string text = GetEditText();
    if (!CompiledOk || !SendableText(OutChannel, text)) {
        ShowSendMarker(soUnusable);
        return soUnusable;
    }
    return SendFrame(TextFrame(OutChannel, text));
}

bool TQDStringSend::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ValueEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Send();
            return true;
        }
    }
    return TQDElement::eventFilter(watched, event);
}

// With both flags set, the name "Pumpe" and the source "#5" give "Pumpe => #5". An empty part is
// left out together with its separator.
void TQDStringSend::NameChanged()
{
    std::string text;
    if (ShowName && !Denom.empty())
        text = Denom + " ";
    if (ShowSource && !Source.empty())
        text += "=> " + Source;
    NameLabel->setText(QString::fromStdString(text));
    // The flags reserve the line, not the text: a shown empty name keeps its room.
    if (ShowName || ShowSource) {
        // Measured with the label's own font; SetTextFont changes the font of the field, not this
        // one.
        NameHeight = TextHeightOf(NameLabel->font());
        NameLabel->show();
    } else {
        // PanelResize takes a height of 0 as the sign that there is no name line.
        NameHeight = 0;
        NameLabel->hide();
    }
    PanelResize();
}

void TQDStringSend::PanelResize()
{
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    NameLabel->setGeometry(f + 6, f + 3, std::max(0, W - 2 * f - 6), NameHeight);
    // With a frame of 2, a height of 50 and a name height of 15, the box starts at 22 and is 50 -
    // 22 - 2 = 26 high. Without a name line it starts at 2 and is 46 high.
    const int b = NameHeight > 0 ? f + NameHeight + 5 : f;
    const int h = NameHeight > 0 ? H - b - f : H - 2 * f;
    EditBox->setGeometry(f, b, std::max(0, W - 2 * f), std::max(0, h));
    // Leaves room for a square button at the right: width 200, frame 2 and h 26 give 196 - 26 - 1
    // = 169.
    const int editWidth = std::max(0, (W - 2 * f) - h - 1);
    ValueEdit->setGeometry(f + 1, b + 1, editWidth, std::max(0, h - 2));
    // Two more than the box height, so the button reaches one pixel past the box at the top and
    // the bottom.
    const int side = std::max(0, h + 2);
    SendButton->setGeometry(f + editWidth, b - 1, side, side);
    const int glyph = GlyphSideFor(side - 4, GlyphSource);
    // GlyphSide starts at -1, so a first result of 0 or more differs from it and the glyph is
    // built.
    if (glyph != GlyphSide) {
        GlyphSide = glyph;
        Glyph = MakeGlyph(GlyphSource, glyph);
        SendButton->setIcon(QIcon(Glyph));
        SendButton->setIconSize(QSize(glyph, glyph));
    }
}

void TQDStringSend::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(ValueEdit, font);
    Changed(efNone);
}

void TQDStringSend::SetEditBackColor(uint32_t color)
{
    EditBackColor = color;
    // Works on a copy of the current palette so that the other colour roles of the field are kept.
    QPalette pal = ValueEdit->palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    ValueEdit->setPalette(pal);
    Refit();
}

std::string TQDStringSend::GetEditText() const { return ValueEdit->text().toStdString(); }

void TQDStringSend::SetEditText(const std::string& text)
{
    ValueEdit->setText(QString::fromStdString(text));
    Refit();
}
