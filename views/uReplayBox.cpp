/*
 * Puts a replay's controls into its interface box and keeps the two in step. Speed or loop changes
 * made there rewrite the settings line and are passed to the column, and a seek resets the
 * column's values. Refreshes, language switches and lamp changes run the base class first, then
 * the controls.
 */
#include "views/uReplayBox.h"

#include <QLabel>

#include "ports/uReplayPort.h"
#include "views/uReplayControls.h"

TPBReplay::TPBReplay(IPortBoxColumn& column, TReplayPort& port) : TPortBox(column, port, 5)
{
    Controls = new TReplayControls(this);
    TitleLabel->setText(Title());
    Icon->setText("▶");
    Icon->setAlignment(Qt::AlignCenter);
    Controls->Bind(&port);
    Controls->Seeked = [this] { Column.ResetValues(); };
    Controls->SettingChanged = [this] {
        InfoLabel->setText(Info());
        Column.BoxSettingChanged();
    };
    LangUpdate();
    Resized();
}

// The cast relies on the constructor, which takes a TReplayPort and hands it to the base.
TReplayPort& TPBReplay::Replay() const { return *static_cast<TReplayPort*>(Port); }

int TPBReplay::ControlsHeight() const { return TReplayControls::Height + 4; }

// With 48 + 4 reserved, the controls start 52 above the bottom edge.
void TPBReplay::Resized() { Controls->move(55, height() - ControlsHeight()); }

void TPBReplay::LangUpdate()
{
    TPortBox::LangUpdate();
    Controls->LangUpdate();
}

void TPBReplay::Refresh()
{
    TPortBox::Refresh();
    Controls->ShowSettings();
}

void TPBReplay::ShowLamp(uint32_t color)
{
    TPortBox::ShowLamp(color);
    // Lamps come with every connect and disconnect: the position follows while it plays.
    Controls->ShowRunning();
}

QString TPBReplay::Title() const { return tr("Wiedergabe"); }

QString TPBReplay::Info() const
{
    const TReplayPort& r = Replay();
    QString info = QString::fromStdString(r.File).section('/', -1) + " | " + QString::fromStdString(r.Speed) + " |";
    if (r.Loop)
        info += " " + tr("Schleife");
    if (r.Connected && r.SentNowhere > 0)
        info += " " + tr("%1 gesendet (verworfen)").arg(r.SentNowhere.load());
    return info;
}
