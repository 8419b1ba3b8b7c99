/*
 * Shows the last text message of one channel in a TTextFace child. UpdateDisplay copies the
 * mailbox and passes a text on to the face, which stores and paints it. The constructor and
 * ResetValue give the translated placeholder to SetText and then call UpdateDisplay. The settings
 * table ties the properties to their file keys.
 */
#include "instruments/uQDRemoteLabel.h"

#include <QApplication>
#include <QPainter>

template class TQDKind<TQDRemoteLabel>;


void TTextFace::SetText(const QString& text)
{
    // An unchanged text asks for no repaint, so repeated display updates cost little.
    if (text == Shown)
        return;
    Shown = text;
    update();
}

void TTextFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, Shown);
}

const TSettingsTable<TQDRemoteLabel>& TQDRemoteLabel::SettingsTable()
{
    using T = TQDRemoteLabel;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDREMOTELABEL", "uqdremotelabel");
        t.Title(QT_TRANSLATE_NOOP("uqdremotelabel", "Fernanzeige"));
        t.Line();
        t.Zeichenfeld(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Name")), {"denom", t.DenomAccess()});
        t.Eingang({"source", t.SourceAccess()});
        t.PlaceRows();
        t.FaceRows(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Line();
        t.Description(100, QT_TRANSLATE_NOOP("uqdremotelabel", "Zeigt die Zeichenkette (\"S\"), die auf dem im Eingang angegebenen Kanal ankommt.\n"
                              "Beispiel: Eingang #5 und Befehl #5SEins; zeigen \"Eins\"."));
        t.Line();
        t.FileOrder({"denom", "source", "position", "size", "font", "bckGndColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDRemoteLabel::TQDRemoteLabel() : TQDKind(nullptr, ioTextInput)
{
    IsInput = true;
    TextFont = TFont{QApplication::font().family().toStdString(), 12, 0x000000, {}};
    TextLabel = new TTextFace(this);
    // Leaves 8 pixels on each side of the 200 by 50 element: 184 by 34.
    TextLabel->setGeometry(8, 8, 200 - 16, 50 - 16);
    ApplyFont(TextLabel, TextFont);
    Resize(200, 50);
    SetText(QCoreApplication::translate("uqdremotelabel", EmptyText).toStdString());
    UpdateDisplay();
}

void TQDRemoteLabel::UpdateDisplay()
{
    // The mailbox is filled under the terminal lock by the receive threads and copied here
    // whole under its own lock, so a text is never read while it is being written.
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    // A numeric message changes nothing here, so the last text stays visible.
    if (!numeric)
        TextLabel->SetText(QString::fromStdString(text));
}

void TQDRemoteLabel::ResetValue()
{
    SetText(QCoreApplication::translate("uqdremotelabel", EmptyText).toStdString());
    UpdateDisplay();
}

void TQDRemoteLabel::PanelResize()
{
    const int f = UsedFrameWidth();
    // The lower bound of 0 matters when the frames use up the element: width 10 with a frame of 6
    // would give -2.
    TextLabel->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
}

void TQDRemoteLabel::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(TextLabel, font);
    TextLabel->update();
    Changed(efNone);
}
