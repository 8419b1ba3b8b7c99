/*
 * Drives a TConnectionStatus and checks what comes out of it: the calls passed on to the
 * connection views, the lamp colour, the status line and the visibility of the alive indicator.
 * Each test gets a fresh fixture with a terminal, a port list, a top bar in a shown window and two
 * views that write into one shared log. The callbacks into the main window are replaced by
 * counters. Several checks read the status text straight after a change to the port list, with no
 * further call on the status.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

#include "app/uConnectionStatus.h"
#include "ports/uPortList.h"
#include "ports/uUDPPort.h"
#include "support/fakes.h"
#include "sheets/uTabBar.h"
#include "views/uColorPanel.h"
#include "views/uConnectionView.h"

namespace {

// Writes what it is told into a log shared with the other pages.
class LoggingView : public IConnectionView {
public:
    // Keeps only a reference to the log, so the log has to outlive the view; sharing it is what
    // makes the order between two views testable.
    LoggingView(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log) {}
    void ConnectionStarted() override { Log.push_back(Name + " started"); }
    void ConnectionStopped() override { Log.push_back(Name + " stopped"); }
    void ShowIndicator() override { Log.push_back(Name + " indicator"); }
    void Drain() override { Log.push_back(Name + " drained"); }

private:
    std::string Name;
    std::vector<std::string>& Log;
};

// Members are destroyed in reverse order of declaration: status goes first, while the ports, views
// and window it was given still exist. New members that status refers to belong above it.
class ConnectionStatusTest : public testing::Test {
protected:
    ConnectionStatusTest()
    {
        window.resize(954, 509);
        topBar = new QWidget(&window);
        tabs = new TTabBar(topBar, 5);
        status = std::make_unique<TConnectionStatus>(TConnectionStatus::TParts{
            terminal, ports, topBar, tabs, [this] { ++interfacePageShown; }, [this] { ++relayouts; }});
        // The order of these two calls is the order the first test expects in the log.
        status->Follow(console);
        status->Follow(term);
        window.show();
    }

    QWidget window;
    QWidget* topBar = nullptr;
    TTabBar* tabs = nullptr;
    TTerminal terminal;
    TPortList ports{terminal};
    std::vector<std::string> log;
    LoggingView console{"console", log};
    LoggingView term{"term", log};
    int interfacePageShown = 0;
    int relayouts = 0;
    std::unique_ptr<TConnectionStatus> status;
};

TEST_F(ConnectionStatusTest, PagesFollowTheConnectionInTheOrderTheyWereAdded)
{
    const struct {
        const char* name;
        void (ITerminalUi::*call)();
        std::vector<std::string> expected;
    } cases[] = {
        {"start", &ITerminalUi::StartConsoleRecording, {"console started", "term started"}},
        {"indicator", &ITerminalUi::UpdateTerminalIndicator, {"console indicator", "term indicator"}},
        {"drain", &ITerminalUi::DrainViews, {"console drained", "term drained"}},
        {"stop", &ITerminalUi::StopConsoleRecording, {"console stopped", "term stopped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the comparison also catches a call that reaches a view twice
        // or reaches the wrong method.
        log.clear();
        ITerminalUi& ui = *status;
        (ui.*c.call)();
        EXPECT_EQ(log, c.expected);
    }
    status->ShowInterfacePage();
    EXPECT_EQ(interfacePageShown, 1);
}

TEST_F(ConnectionStatusTest, LampAndStatusLineFollowTheState)
{
    const struct {
        TConnectionState state;
        uint32_t lamp;
        const char* text;
    } cases[] = {
        {TConnectionState::Connecting, 0x0000FFFF, "Verbinden..."},
        {TConnectionState::Connected, 0x00008000, "Verbunden"},
        {TConnectionState::Disconnected, TColorPanel::Silver, "Getrennt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Taken anew for each state, since building the fixture and the earlier cases may already
        // have raised the counter.
        const int before = relayouts;
        status->ShowConnectionState(c.state);
        EXPECT_EQ(status->LampColor(), c.lamp);
        EXPECT_EQ(status->StatusText(), c.text);
        EXPECT_EQ(window.findChild<QLabel*>("StatusLabel")->text(), c.text);
        // A new text may need a wider lamp: the window places its parts again.
        EXPECT_GT(relayouts, before);
    }
}

TEST_F(ConnectionStatusTest, TheStatusLineShowsWhatTheInterfacesAreNow)
{
    const TPortFailure inUse{TPortFailureKind::PortInUse, 0, "15005"};
    const QString failed = "Verbindung fehlgeschlagen: UDP 127.0.0.1/15005 – Port bereits belegt";
    auto& udp = ports.Add<TUDPPort>();
    auto& other = ports.Add<FakePort>(true);

    // The failed interface goes: so does its failure.
    udp.Failure = inUse;
    status->ShowConnectionState(TConnectionState::Disconnected);
    EXPECT_EQ(status->StatusText(), failed);
    // No ShowConnectionState follows: the text has to drop the failure through the removal alone.
    ports.Remove(udp);
    EXPECT_EQ(status->StatusText(), "Getrennt");

    // A connection test that opens every interface clears an old failure.
    other.Failure = inUse;
    status->ShowConnectionState(TConnectionState::Disconnected);
    // Only the presence of a failure text matters here, not its wording for the fake port.
    EXPECT_NE(status->StatusText(), "Getrennt");
    ports.TestConnections();
    EXPECT_EQ(status->StatusText(), "Getrennt");

    // The first datagrams turned away after a connect are told in the status line, once.
    auto& checked = ports.Add<TUDPPort>();
    const QString refused =
        "UDP 127.0.0.1/15005 – 1 Datagramme von 127.0.0.2:40123 abgewiesen (nicht die Gegenstelle)";
    status->ShowConnectionState(TConnectionState::Connected);
    status->SendersRefused(checked, 1, "127.0.0.2:40123");
    EXPECT_EQ(status->StatusText(), refused);
    status->SendersRefused(checked, 5, "127.0.0.2:40124");
    EXPECT_EQ(status->StatusText(), refused);
    // A new connect allows one notice again: the 5 datagrams from port 40124 left the text alone,
    // the 2 from port 40125 replace it.
    status->ShowConnectionState(TConnectionState::Disconnected);
    status->ShowConnectionState(TConnectionState::Connected);
    status->SendersRefused(checked, 2, "127.0.0.2:40125");
    EXPECT_EQ(status->StatusText(),
              "UDP 127.0.0.1/15005 – 2 Datagramme von 127.0.0.2:40125 abgewiesen (nicht die Gegenstelle)");
}

TEST_F(ConnectionStatusTest, TheAliveIndicatorGoesWithAFloatingBarAndBack)
{
    auto* bar = new QWidget(&window);
    bar->show();
    status->ShowAlive(true, true);
    EXPECT_TRUE(status->AliveVisible());
    // Not connected: moved, but hidden until the next blink shows it.
    status->MoveAliveTo(bar);
    EXPECT_FALSE(status->AliveVisible());
    // The second argument does not decide visibility: the indicator shows with true above and with
    // false here.
    status->ShowAlive(true, false);
    EXPECT_TRUE(status->AliveVisible());
    // Hidden with the top bar, it does not count as visible.
    status->MoveAliveTo(nullptr);
    // Null sent the indicator back to the top bar, which is why hiding that bar takes it out of
    // view.
    status->ShowAlive(true, true);
    topBar->hide();
    EXPECT_FALSE(status->AliveVisible());
}

} // namespace
