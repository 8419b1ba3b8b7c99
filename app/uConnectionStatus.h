#pragma once
// What the terminal shows itself through in the window: the connection lamp with the status
// line, the blinking alive indicator, the connection-loop timer, and the pages that follow the
// connection (console log, terminal capture). The refresh tick is the session's
// (uRefreshTicker).

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/uTerminal.h"
#include "ports/uPortList.h"

class IConnectionView;
class QLabel;
class QWidget;
class TColorPanel;
class TPortList;
class TTabBar;

class TConnectionStatus : public ITerminalUi, public IPortListObserver {
    Q_DECLARE_TR_FUNCTIONS(TConnectionStatus)

public:
    struct TParts {
        TTerminal& Terminal;
        // Watched while the status lives: removals, tests and turned-away senders.
        TPortList& Ports;
        // The top row the lamp and the alive indicator sit in, beside the page tabs.
        QWidget* TopBar;
        const TTabBar* Tabs;
        std::function<void()> ShowInterfacePage;
        // Places the window's parts again (the lamp grows with its text).
        std::function<void()> Relayout;
    };
    explicit TConnectionStatus(TParts parts);
    ~TConnectionStatus() override;

    // A page that follows the connection, after those added before.
    void Follow(IConnectionView& view) { Views.push_back(&view); }

    // Lamp, status line and alive indicator at the right of the top row of a window this wide.
    void Place(int windowWidth);
    // The alive indicator goes with a floating bar while one is shown (null: back to the top row).
    void MoveAliveTo(QWidget* bar);
    // The state shown, again in the words of the moment.
    void Retranslate();

    // A note in place of the state's text until the state is shown again.
    void ShowNote(const QString& text) { SetStatusText(text); }

    // The full status text (the label may show it shortened).
    QString StatusText() const { return FullStatus; }
    uint32_t LampColor() const { return Lamp; }
    bool AliveVisible() const;

    // ITerminalUi
    void ShowConnectionState(TConnectionState state) override;
    void ProcessEvents() override;
    void ShowAlive(bool visible, bool white) override;
    void ShowInterfacePage() override;
    void UpdateTerminalIndicator() override;
    void StartConsoleRecording() override;
    void StopConsoleRecording() override;
    void RunTimers(bool running) override;
    void DrainViews() override;

    // IPortListObserver: the status line follows what the interfaces are now.
    void PortAdded(TQDPort&) override {}
    void PortRemoving(TQDPort& port) override;
    void PortsCleared() override;
    void ConnectionsTested() override;
    void SendersRefused(TQDPort& port, long long count, const std::string& latest) override;

private:
    // "Getrennt", or the first interface's failure (leaving out one that is being freed).
    void ShowDisconnected(const TQDPort* leaving = nullptr);
    // The status label's text; the lamp grows to the left for a longer one.
    void SetStatusText(const QString& text);
    // Every following page in turn.
    void Tell(void (IConnectionView::*what)());

    TParts Parts;
    std::vector<IConnectionView*> Views;
    TColorPanel* ConnectStatus3 = nullptr;
    QLabel* StatusLabel = nullptr;
    TColorPanel* Alive = nullptr;
    QTimer LoopTimer;
    uint32_t Lamp;
    TConnectionState ConnectionState = TConnectionState::Disconnected;
    QString FullStatus;
    // The first refusal of a connection is shown in the status line, later ones in the boxes.
    bool RefusalShown = false;
    int StatusWidth;
};
