/*
 * Runs the push-button instrument: a QPushButton lies on the frame, and its presses become numeric
 * frames for the output channel. Two paths lead to Send, the clicked signal while DoubleNotify is
 * off and the event filter while it is on; both test the flag when the event comes, so switching
 * the mode needs no reconnecting. The settings table ties each show flag to a relabel, which ends
 * in NameChanged, while size and frame width changes end in PanelResize.
 */
#include "instruments/uQDButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "base/uShape.h"
#include "painters/uToolkitBridge.h"

template class TQDKind<TQDButton>;

namespace {
constexpr uint32_t ButtonBackColor = 0x707070;
} // namespace


const TSettingsTable<TQDButton>& TQDButton::SettingsTable()
{
    using T = TQDButton;
    // Built on the first call and shared by all buttons. The effect given with a field says what
    // follows a write: efNone is enough for doubleNotify because nothing on screen depends on it.
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDBUTTON", "uqdbutton");
        t.Title(QT_TRANSLATE_NOOP("uqdbutton", "Taster"));
        t.Line();
        t.NameRows({"showDenom", t.Field(&T::ShowDenom, efRelabel)}, {"showSource", t.Field(&T::ShowSource, efRelabel)},
                   true);
        t.PlaceRows();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdbutton", "Ein-Aus-Signal"), Common(QT_TRANSLATE_NOOP("uqdcontrols", "Aktiv")), {"doubleNotify", t.Field(&T::DoubleNotify, efNone)});
        t.Line();
        // Bound through accessors and not as a plain field, because a new font must also be pushed
        // into the button widget.
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(140, QT_TRANSLATE_NOOP("uqdbutton", "Beim Drücken des Tasters wird der Wert 1 als numerischer (\"F\") Befehl "
                              "gesendet. Im Modus \"Ein-Aus-Signal\" sendet das Drücken 1 und das Loslassen 0.\n"
                              "Beispiel: Ausgang #5 ergibt #5F1;"));
        t.Line();
        t.FileOrder({"denom", "source", "showDenom", "showSource", "position", "size", "doubleNotify", "font",
                     "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDButton::TQDButton() : TQDKind(nullptr, ioOutput)
{
    TextFont = TFont{QApplication::font().family().toStdString(), 9, 0x000000, {}};
    Frame->SetBrushColor(ButtonBackColor);
    PushButton = new QPushButton(QStringLiteral("Start"), this);
    PushButton->setGeometry(6, 6, 100 - 12, 50 - 12);
    PushButton->raise();
    PushButton->installEventFilter(this);
    ApplyButtonFont();
    connect(PushButton, &QPushButton::clicked, this, [this] {
        if (!DoubleNotify)
            Send("1");
    });
    // Must stay last: the widget is still hidden, so Resize lays out at once, and PanelResize
    // needs PushButton to exist.
    Resize(100, 50);
}

// SendFrame decides whether the text goes out and shows the marker in either case, so callers need
// no connection check.
int TQDButton::Send(const char* value)
{
    return SendFrame("#" + std::to_string(OutChannel) + "F" + value + ";");
}

// The events are only observed: the base result lets the button handle them too, so it still looks
// pressed. Qt delivers the release to the widget that took the press, so the 0 follows even when
// the pointer has left the button.
bool TQDButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PushButton && DoubleNotify) {
        switch (event->type()) {
        // The second press of a double click arrives as a double-click event; it is a press
        // like the first, so every 1 is followed by its 0.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Send("1");
            break;
        case QEvent::MouseButtonRelease:
            Send("0");
            break;
        default:
            break;
        }
    }
    return TQDElement::eventFilter(watched, event);
}

// With name "Pump" and source "#3" the flags give "Pump =#3", "Pump" or "=#3"; with both off the
// fallback gives "=#3".
void TQDButton::NameChanged()
{
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + " =" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=" + Source;
    // Never a blank button in run mode: without a name it says what it sends to, and without
    // that what it is.
    if (caption.find_first_not_of(' ') == std::string::npos)
        caption = Source.empty() ? QCoreApplication::translate("uqdbutton", "Taster").toStdString() : "=" + Source;
    PushButton->setText(QString::fromStdString(caption));
}

// The button overlaps the frame by one pixel on each side: at 100 by 50 with a frame of 6 it lies
// at 5, 5 and measures 90 by 40.
void TQDButton::PanelResize()
{
    const int f = UsedFrameWidth();
    PushButton->setGeometry(f - 1, f - 1, std::max(0, width() - 2 * f + 2), std::max(0, height() - 2 * f + 2));
}

// ApplyButtonFont already updates the widget, so efNone suffices; Changed is still needed for its
// closing Refit.
void TQDButton::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyButtonFont();
    Changed(efNone);
}

void TQDButton::ApplyButtonFont()
{
    ApplyFont(PushButton, TextFont);
    // ApplyFont sets the text roles of labels and edit fields, but a button draws its caption with
    // ButtonText. The palette is read after that call so that its colours are kept.
    QPalette pal = PushButton->palette();
    pal.setColor(QPalette::ButtonText, ToQColor(TextFont.Color));
    PushButton->setPalette(pal);
}
