#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "app/uRefreshTicker.h"
#include "app/uSession.h"
#include "support/fakes.h"

TEST(RefreshTicker, RunsTheRefreshPassWhileTheTerminalIsConnected)
{
    TTerminal terminal;
    ListDirectory dir{terminal};
    FakeElement display;
    display.IsInput = true;
    dir.Elements.push_back(&display);
    terminal.RebuildInputList();
    TRefreshTicker ticker(terminal);
    EXPECT_FALSE(ticker.Running());

    terminal.Connect();
    ASSERT_TRUE(ticker.Running());
    EXPECT_EQ(ticker.Interval(), 400);
    // A value that arrives is shown by the next tick, with nobody calling the pass.
    display.SetValue(2.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display.Shown.empty(); }, 5000));
    EXPECT_EQ(display.Shown.back(), std::to_string(2.5));
    terminal.SetRefreshInterval(16);
    EXPECT_EQ(ticker.Interval(), 16);

    terminal.Disconnect();
    EXPECT_FALSE(ticker.Running());
}

TEST(RefreshTicker, TheSessionsTickerIsItsTerminalsClockAndLeavesItWhenGone)
{
    TSession session;
    session.Terminal.Connect();
    EXPECT_TRUE(session.Refresh.Running());
    session.Terminal.Disconnect();

    TTerminal terminal;
    { TRefreshTicker gone(terminal); }
    // Connecting must not reach the ticker that went (AddressSanitizer would see it).
    terminal.Connect();
    EXPECT_TRUE(terminal.Connected());
    terminal.Disconnect();
}
