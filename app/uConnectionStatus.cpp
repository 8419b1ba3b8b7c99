/*
 * Turns the terminal's calls into what the window's top row shows: a coloured lamp with a status
 * line and a small alive mark. The last reported state is kept. While it is disconnected, the text
 * is taken from the failures in the port list, so removals, clearing and tests work it out again.
 * Each text passes through one setter, which sizes the lamp and asks the window for a new layout.
 * Indicator, recording and drain calls are handed on to the pages that follow the connection.
 */
#include "app/uConnectionStatus.h"

#include <QLabel>
#include <algorithm>

#include "ports/uPortList.h"
#include "sheets/uTabBar.h"
#include "views/uColorPanel.h"
#include "views/uConnectionView.h"
#include "views/uInterfaceSheet.h"
#include "views/uPortFailureText.h"

namespace {
constexpr uint32_t LampYellow = 0x0000FFFF;
constexpr uint32_t LampGreenColor = 0x00008000;
constexpr int StatusLampWidth = 100;
constexpr uint32_t AliveWhite = 0x00FFFFFF;
} // namespace

TConnectionStatus::TConnectionStatus(TParts parts)
    : Parts(std::move(parts)), Lamp(TColorPanel::Silver), StatusWidth(StatusLampWidth)
{
    ConnectStatus3 = new TColorPanel(Parts.TopBar, TColorPanel::Silver);
    ConnectStatus3->setObjectName("ConnectStatus3");
    StatusLabel = new QLabel(tr("Getrennt"), ConnectStatus3);
    StatusLabel->setObjectName("StatusLabel");
    FullStatus = StatusLabel->text();
    StatusLabel->setAlignment(Qt::AlignCenter);
    Alive = new TColorPanel(Parts.TopBar, AliveWhite);
    Alive->hide();

    Parts.Ports.AddObserver(this);
    LoopTimer.setInterval(10);
    // The timer is a member, so it cannot tick after this object is gone. A step that returns
    // false ends the ticking until RunTimers(true) starts it again.
    QObject::connect(&LoopTimer, &QTimer::timeout, [this] {
        if (!Parts.Terminal.ConnectionLoopStep())
            LoopTimer.stop();
    });
}

// The list holds a bare pointer to this observer, so the ports must still exist here.
TConnectionStatus::~TConnectionStatus() { Parts.Ports.RemoveObserver(this); }

void TConnectionStatus::Place(int windowWidth)
{
    // The right edge stays 30 pixels from the window's. At a window width of 1000, a 100 wide lamp
    // starts at 870 and a 300 wide one at 670, both ending at 970.
    ConnectStatus3->setGeometry(windowWidth - 30 - StatusWidth, 4, StatusWidth, 22);
    StatusLabel->setGeometry(0, 0, StatusWidth, 22);
    if (Alive->parentWidget() == Parts.TopBar)
        Alive->setGeometry(windowWidth - 36, 6, 4, 4);
}

void TConnectionStatus::MoveAliveTo(QWidget* bar)
{
    if (bar) {
        Alive->setParent(bar);
        Alive->setGeometry(22, 2, 4, 4);
    } else {
        Alive->setParent(Parts.TopBar);
    }
    // setParent hides a widget, so visibility is set again from the connection. Back in the top
    // row, the mark gets its position from the next Place.
    Alive->setVisible(Parts.Terminal.Connected());
}

void TConnectionStatus::Retranslate()
{
    // The status shows the state it showed, in the new words (a failure's reason too).
    ShowConnectionState(ConnectionState);
}

void TConnectionStatus::ShowConnectionState(TConnectionState state)
{
    // Kept, so that a language switch shows the same state in the new words.
    ConnectionState = state;
    switch (state) {
    case TConnectionState::Connecting:
        Lamp = LampYellow;
        SetStatusText(tr("Verbinden..."));
        break;
    case TConnectionState::Connected:
        Lamp = LampGreenColor;
        RefusalShown = false;
        SetStatusText(tr("Verbunden"));
        break;
    case TConnectionState::Disconnected:
        Lamp = TColorPanel::Silver;
        ShowDisconnected();
        break;
    }
    ConnectStatus3->SetColor(Lamp);
}

void TConnectionStatus::ShowDisconnected(const TQDPort* leaving)
{
    // After a failed connect or a line that ended the connection: which one, and why.
    QString failure;
    // The first failure in list order wins. A port being removed may still be listed, so it is
    // passed over by address.
    for (const auto& p : Parts.Ports)
        if (p.get() != leaving && p->Failure) {
            failure = FailureStatusText(*p);
            break;
        }
    SetStatusText(failure.isEmpty() ? tr("Getrennt") : failure);
}

void TConnectionStatus::PortRemoving(TQDPort& port)
{
    // Only the disconnected text depends on the ports' failures; in the other states a removal
    // must not overwrite the line.
    if (ConnectionState == TConnectionState::Disconnected)
        ShowDisconnected(&port);
}

void TConnectionStatus::PortsCleared()
{
    if (ConnectionState == TConnectionState::Disconnected)
        ShowDisconnected();
}

void TConnectionStatus::ConnectionsTested()
{
    if (ConnectionState == TConnectionState::Disconnected)
        ShowDisconnected();
}

void TConnectionStatus::SendersRefused(TQDPort& port, long long count, const std::string& latest)
{
    // The boxes keep counting; the status line tells once per connection, while connected.
    if (RefusalShown || count <= 0 || ConnectionState != TConnectionState::Connected)
        return;
    RefusalShown = true;
    SetStatusText(RefusedSendersStatusText(port, count, latest));
}

void TConnectionStatus::SetStatusText(const QString& text)
{
    FullStatus = text;
    const QFontMetrics fm(StatusLabel->font());
    // Grows to the left over the free part of the tab row, never over a tab.
    const TTabBar* tabs = Parts.Tabs;
    int tabsRight = 0;
    for (QWidget* tab : tabs->TabElements)
        if (tab->isVisibleTo(tabs))
            tabsRight = std::max(tabsRight, tab->geometry().right());
    // With a window 1000 wide, the tab row at x 10 and the last tab ending at 600, room is 1000 -
    // 30 - 618 = 352. A 250 pixel text then gives a width of 262; a 500 pixel text is held at 352
    // and shortened to fit 346.
    const int room = std::max(StatusLampWidth, Parts.TopBar->window()->width() - 30 - (tabs->x() + tabsRight + 8));
    StatusWidth = std::min(room, std::max(StatusLampWidth, fm.horizontalAdvance(text) + 12));
    StatusLabel->setText(fm.elidedText(text, Qt::ElideRight, StatusWidth - 6));
    // The tooltip carries the full text only when the label had to shorten it.
    StatusLabel->setToolTip(text == StatusLabel->text() ? QString() : text);
    // The new width reaches the widgets only through Place.
    Parts.Relayout();
}

void TConnectionStatus::ProcessEvents()
{
    // Shows the lamp at once without running a nested event loop.
    if (ConnectStatus3->window()->isVisible())
        ConnectStatus3->repaint();
}

void TConnectionStatus::ShowAlive(bool visible, bool white)
{
    Alive->SetColor(white ? AliveWhite : 0x00000000);
    Alive->setVisible(visible);
}

bool TConnectionStatus::AliveVisible() const
{
    QWidget* holder = Alive->parentWidget();
    return Alive->isVisibleTo(holder) && holder->isVisibleTo(holder->window());
}

void TConnectionStatus::ShowInterfacePage()
{
    // The interface page shows which interface failed, with its red lamp and the reason.
    Parts.ShowInterfacePage();
}

void TConnectionStatus::UpdateTerminalIndicator()
{
    Tell(&IConnectionView::ShowIndicator);
}

void TConnectionStatus::StartConsoleRecording()
{
    Tell(&IConnectionView::ConnectionStarted);
}

void TConnectionStatus::StopConsoleRecording()
{
    Tell(&IConnectionView::ConnectionStopped);
}

void TConnectionStatus::DrainViews()
{
    Tell(&IConnectionView::Drain);
}

void TConnectionStatus::Tell(void (IConnectionView::*what)())
{
    // Pages are told in the order they were added. The pointers are not owned, so a page must
    // outlive the last call.
    for (IConnectionView* view : Views)
        (view->*what)();
}

void TConnectionStatus::RunTimers(bool running)
{
    if (running)
        LoopTimer.start();
    else
        LoopTimer.stop();
}
