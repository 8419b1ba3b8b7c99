/*
 * Shows a bar of switches and turns a click into a numeric command. ButtonClick lets States work
 * out the new pressed pattern and the value for the current mode, ShowStates copies the pattern to
 * the widgets, and SendFrame sends the command. All MaxSwitches widgets exist from construction
 * on; SwitchQty decides how many of them PanelResize places and shows. PanelResize also keeps
 * HeaderHeight and changes the bar's height when the name line comes, goes or changes size, except
 * while a stored size is being taken over.
 */
#include "instruments/uQDSwitch.h"

#include <QApplication>
#include <QLabel>

#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "instruments/uSendAnim.h"

template class TQDKind<TQDSwitch>;

namespace {
constexpr uint32_t SwitchBackColor = 0xEEEEEE;
} // namespace


const TSettingsTable<TQDSwitch>& TQDSwitch::SettingsTable()
{
    using T = TQDSwitch;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDSWITCH", "uqdswitch");
        t.Title(QT_TRANSLATE_NOOP("uqdswitch", "Schalterleiste"));
        t.Line();
        t.Name({"showDenom", t.Field(&T::ShowDenom, efRelabel)});
        t.AusgangUAuswahl({"source", t.SourceAccess()}, {"showSource", t.Field(&T::ShowSource, efRelabel)});
        t.Line();
        t.Auswahlbox(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ausrichtung")), {Common(QT_TRANSLATE_NOOP("uqdcontrols", "Horizontal")), Common(QT_TRANSLATE_NOOP("uqdcontrols", "Vertikal"))},
                     {"orientation", t.Access<int32_t>(&T::GetIsVert, &T::StoreIsVert)}, {"horz", "vert"})
            .Reshows();
        t.Auswahlbox(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Modus")), {QT_TRANSLATE_NOOP("uqdswitch", "XOR - Radioleiste"), QT_TRANSLATE_NOOP("uqdswitch", "Schalterleiste"), QT_TRANSLATE_NOOP("uqdswitch", "DIP-Schalter")},
                     {"mode", t.Field(&T::SwitchMode, efNone)}, {"xor", "switchbar", "dipSwitch"});
        t.Line();
        t.Position();
        t.Size();
        t.Line();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdswitch", "Schaltflächen"), {"switchQty", t.Access<int32_t>(&T::GetSwitchQty, &T::StoreSwitchQty)})
            .Reshows();
        // The lambdas outlive the loop, so they capture i by value. The keys built here must match
        // the caption names in the file order below.
        for (int i = 0; i < MaxSwitches; ++i)
            t.Zeichenfeld(TCaption("uqdswitch", QT_TRANSLATE_NOOP("uqdswitch", "Beschriftung (=%1)"), i),
                          {"caption" + std::to_string(i),
                           t.Access<std::string>([i](const T& o) { return o.GetCaption(i); },
                                                 [i](T& o, const std::string& c) { o.SetCaption(i, c); })})
                // Each bar stores and shows the captions of its own switches only.
                .When([i](const T& o) { return i < o.SwitchQty; });
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.BackColor();
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(450, QT_TRANSLATE_NOOP("uqdswitch", "Eine Leiste aus 1 bis 10 Schaltern, die beim Anklicken einen numerischen (\"F\") "
                              "Befehl an den Ausgangskanal sendet.\n\n"
                              "XOR - Radioleiste: genau ein Schalter ist gedrückt; gesendet wird seine Nummer "
                              "(ab 0). Beispiel: Ausgang #5, der dritte Schalter von links oder oben sendet #5F2;\n\n"
                              "Schalterleiste: jeder Schalter schaltet für sich; gesendet wird seine Nummer und "
                              "dahinter 1 (gedrückt) oder 0 (gelöst). Beispiel: der dritte Schalter sendet #5F20;, "
                              "wenn er vorher gedrückt war, sonst #5F21;\n\n"
                              "DIP-Schalter: jeder Schalter schaltet für sich; gesendet wird die Summe von 2 hoch "
                              "Nummer über alle gedrückten Schalter. Beispiel: Schalter 0 und 2 gedrückt ergeben "
                              "5 (= 1 + 4), also #5F5;"));
        t.Line();
        // The order suits the setters. StoreIsVert resizes the bar, so a size applied before the
        // orientation would be overwritten, and SetCaption ignores an index at or beyond
        // SwitchQty, so a caption applied before the count has grown would be lost.
        t.FileOrder({"denom", "source", "showDenom", "showSource", "orientation", "mode", "position", "size",
                     "switchQty", "caption0", "caption1", "caption2", "caption3", "caption4", "caption5", "caption6",
                     "caption7", "caption8", "caption9", "font", "bckGndColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDSwitch::TQDSwitch() : TQDKind(nullptr, ioOutput)
{
    TextFont = TFont{QApplication::font().family().toStdString(), 9, 0x000000, {}};
    Frame->SetBrushColor(SwitchBackColor);
    NameLabel = new QLabel(this);
    NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NameLabel->hide();
    ApplyFont(NameLabel, TextFont);
    for (int i = 0; i < MaxSwitches; ++i) {
        auto* s = new TSwitch(this);
        s->SetTextFont(ToQFont(TextFont), ToQColor(TextFont.Color));
        // Each widget's signal carries its index through the captured i, so one handler serves the
        // whole bar.
        connect(s, &TSwitch::Clicked, this, [this, i] { ButtonClick(i); });
        Switches[i] = s;
    }
    // A new bar speaks the interface language; a loaded one takes its stored captions after this.
    Switches[0]->SetCaption(QCoreApplication::translate("uqdswitch", "Aus"));
    Switches[1]->SetCaption(QCoreApplication::translate("uqdswitch", "Ein"));
    ShowStates();
    Resize(120, 50);
    PanelResize();
}

// On channel 5, pressing the third switch sends #5F2; in XOR mode and #5F21; in switch bar mode,
// where the last digit is the new state.
int TQDSwitch::ButtonClick(int index)
{
    std::string valueText;
    const bool send = States.Click(index, SwitchQty, SwitchMode, valueText);
    // Runs before the send check so that the widgets match States even when nothing goes out. All
    // of them are refreshed, since one click can release another switch.
    ShowStates();
    if (!send)
        return 0;
    return SendFrame("#" + std::to_string(OutChannel) + "F" + valueText + ";");
}

void TQDSwitch::ShowStates()
{
    for (int i = 0; i < MaxSwitches; ++i)
        Switches[i]->SetPressed(States.Pressed[i]);
}

std::string TQDSwitch::GetCaption(int i) const
{
    // Reads up to MaxSwitches, while SetCaption stops at SwitchQty. A switch hidden by a smaller
    // count therefore keeps its caption and shows it again when the count grows.
    return i >= 0 && i < MaxSwitches ? Switches[i]->Caption().toStdString() : std::string();
}

void TQDSwitch::SetCaption(int i, const std::string& caption)
{
    if (i < 0 || i >= SwitchQty)
        return;
    Switches[i]->SetCaption(QString::fromStdString(caption));
    Refit();
}

void TQDSwitch::StoreSwitchQty(int32_t n)
{
    // An unchanged count also ends here, without a new layout.
    if (n < 1 || n > MaxSwitches || n == SwitchQty)
        return;
    SwitchQty = n;
    PanelResize();
    Refit();
}

// Two switches of 60 by 50 without frame or header turn a 120 by 50 bar into one of 60 by 100. Any
// value other than 0 means vertical.
void TQDSwitch::StoreIsVert(int32_t v)
{
    const bool vertical = v != 0;
    if (vertical == Vertical)
        return;
    // Set before the resizing below so that the layout already runs in the new direction.
    Vertical = vertical;
    const int f = UsedFrameWidth();
    // Read before Resize, because the new layout changes the size of the first switch.
    const int sw = Switches[0]->width(), sh = Switches[0]->height();
    if (vertical)
        Resize(sw + 2 * f, SwitchQty * sh + 2 * f + HeaderHeight);
    else
        Resize(SwitchQty * sw + 2 * f, sh + 2 * f + HeaderHeight);
    PanelResize();
    Refit();
}

void TQDSwitch::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(NameLabel, font);
    const QFont q = ToQFont(font);
    for (TSwitch* s : Switches)
        s->SetTextFont(q, ToQColor(font.Color));
    // The header height is derived from this font, so a repaint alone would not be enough.
    Changed(efRelayout);
}

// The name "Licht" and the source "#5" give "Licht=#5"; the source alone gives "=#5".
void TQDSwitch::NameChanged()
{
    std::string text;
    if (ShowDenom && ShowSource)
        text = Denom + "=" + Source;
    else if (ShowDenom)
        text = Denom;
    else if (ShowSource)
        text = "=" + Source;
    NameLabel->setText(QString::fromStdString(text));
    PanelResize();
}

// Works in two steps: first the header, which may change the bar's own height, then the switches
// in the area that is left.
void TQDSwitch::PanelResize()
{
    const int f = UsedFrameWidth();
    int header = 0;
    if (ShowDenom || ShowSource) {
        // The extra 4 pixels are 2 above and 2 below the text.
        header = TextHeightOf(NameLabel->font()) + 4;
        NameLabel->setGeometry(f + 4, f + 2, std::max(0, width() - 2 * f - 8), header - 4);
        NameLabel->show();
    } else {
        NameLabel->hide();
    }
    if (header != HeaderHeight) {
        // Negative when the name line goes: from 20 to 0 the bar shrinks by 20.
        const int grow = header - HeaderHeight;
        // Stored before SetHeight, so a layout started by the height change finds the header
        // unchanged and does not grow the bar a second time.
        HeaderHeight = header;
        // The switches keep their height when the name comes or goes. A stored size (a file
        // being read, a copy being made) already holds the header of the stored font: growing
        // it again would make the bar taller with every save and load.
        if (!ProjectLoading() && !Restoring)
            SetHeight(height() + grow);
    }
    // Read only now because SetHeight above may have changed the size.
    const int W = width(), H = height();
    const int areaLeft = f, areaTop = f + HeaderHeight;
    // Height 70 with a frame of 2 and a header of 20 leaves 70 - 22 - 2 = 46 for the switches.
    const int areaWidth = W - 2 * f, areaHeight = H - (f + HeaderHeight) - f;
    const auto spans = SwitchBar::Spans(Vertical ? areaHeight : areaWidth, SwitchQty);
    // The spans divide the length of the bar; this is the size across it, kept at 1 or more on a
    // very small bar.
    const int across = std::max(1, Vertical ? areaWidth : areaHeight);
    for (int i = 0; i < MaxSwitches; ++i) {
        TSwitch* s = Switches[i];
        if (i >= SwitchQty) {
            s->hide();
            continue;
        }
        const SwitchBar::TSpan span = spans[i];
        if (Vertical)
            s->setGeometry(areaLeft, areaTop + span.Offset, across, span.Size);
        else
            s->setGeometry(areaLeft + span.Offset, areaTop, span.Size, across);
        s->show();
    }
}

TQDElement* TQDSwitch::Duplicate()
{
    TQDSwitch* copy = ElemCreate(Sheet ? Sheet->NewcomerHost() : nullptr);
    // Must be set before the settings are copied. If the header came in after the height, a 70
    // high bar with a header of 20 would otherwise end up 90 high.
    copy->Restoring = true;
    CopySettingsTo(copy);
    // Cleared again so that later changes of the copy's name line adjust its height as usual.
    copy->Restoring = false;
    return copy;
}
