/*
 * Drives a TTerminal through its public calls and checks what each leaves behind in channels,
 * fakes and lists. Frames enter as plain strings through ProcessCommand, where a null port stands
 * for the simulated receive, so parsing is tested without a line or a thread. Connection tests add
 * fake ports first and then call Connect, ConnectionLoopStep and Disconnect in turn, since
 * opening, failing and closing all happen inside those calls. Instruments see a delivery only if
 * they were put in a channel's trigger list beforehand, which is what the fixture's helper does.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/uTerminal.h"
#include "support/fakes.h"

namespace {

class TerminalTest : public testing::Test {
protected:
    TerminalTest()
    {
        term.SetUi(&ui);
        term.SetConsole(&console);
    }
    // Runs before any member is destroyed, so the ports go while the terminal, the window fake and
    // the instruments still exist.
    ~TerminalTest() override { ports.Clear(); }

    // A text instrument on a channel, as the compile pass leaves it.
    FakeElement& TextInstrument(int channel)
    {
        // The reference e is good only until the vector grows again. What the helper returns is
        // the element itself, which stays where it is when later instruments are added.
        auto& e = owned.emplace_back(std::make_unique<FakeElement>(ioTextInput));
        e->CompiledOk = true;
        e->IsInput = true;
        e->Channels.Add(channel);
        term.Adopt(e.get());
        term.Channel(channel).triggerList.AddUnique(e.get());
        term.InputList.Add(e.get());
        dir.Elements.push_back(e.get());
        return *e;
    }

    FakeTerminalUi ui;
    FakeConsole console;
    // Member order matters: dir and ports are built with a reference to term, so they must follow
    // it, and ui and console stand before it so that they outlive the terminal that was given
    // their addresses.
    TTerminal term;
    ListDirectory dir{term};
    TPortList ports{term};
    // Declared last and therefore destroyed first: an instrument takes itself out of the
    // terminal's lists when it dies, so term must still be alive then.
    std::vector<std::unique_ptr<FakeElement>> owned;
};

} // namespace

TEST_F(TerminalTest, ProcessCommandChecksAndStoresNumbers)
{
    // For a refused frame, value is ignored and channel is merely where a stray write would be
    // looked for: "#F1;" names no channel, so 5 is watched.
    struct {
        const char* frame;
        int channel;
        bool stored;
        double value;
    } cases[] = {
        {"#5F12,3;", 5, true, 12.3},
        {"#5F12.3;", 5, true, 12.3},
        {"#5F1,2.3;", 5, false, 0},
        {"#5F1E3;", 5, true, 1000},
        {"#5F-2,5e-1;", 5, true, -0.25},
        {"#5F;", 5, false, 0},
        {"#999F1;", 999, true, 1},
        {"#007F4;", 7, true, 4},
        {"#5f1;", 5, false, 0},
        {"#F1;", 5, false, 0},
        {"#5F1", 5, false, 0},
        {"5F1;", 5, false, 0},
        {"#;", 5, false, 0},
        {"#-5F1;", 5, false, 0},
        {"# 5F1;", 5, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // The rows share one terminal, so channel 5 still holds the previous row's number.
        // Presetting -99, which no row sends, tells a refused frame from one stored as 0.
        term.Channel(c.channel).value = -99;
        term.ProcessCommand(c.frame, nullptr, true);
        // The comparison is exact. Comma and point both mark decimals, so "#5F-2,5e-1;" must give
        // -2.5 times 0.1, which is -0.25, while "#5F1,2.3;" with both marks leaves -99.
        EXPECT_EQ(term.ChannelValue(c.channel), c.stored ? c.value : -99);
    }
}

TEST_F(TerminalTest, ChannelsOutOfRangeAndConsole)
{
    EXPECT_FALSE(term.ProcessCommand("#1000F1;", nullptr, true));
    // Channel 0 is the console however many zeros spell it, and here the result tells whether the
    // console took the text.
    EXPECT_TRUE(term.ProcessCommand("#00F1;", nullptr, true));
    EXPECT_TRUE(term.ProcessCommand("#000SHallo;", nullptr, true));
    EXPECT_TRUE(term.ProcessCommand("#0F12,3;", nullptr, true));
    EXPECT_TRUE(term.ProcessCommand("#0SEins\\n;", nullptr, true));
    // The console gets everything between the channel number and the semicolon, type letter
    // included and unconverted: the comma in "F12,3" stays, and so do the backslash and the n as
    // two characters.
    EXPECT_EQ(console.Texts, (std::vector<std::string>{"F1", "SHallo", "F12,3", "SEins\\n"}));
    console.Taking = false;
    EXPECT_FALSE(term.ProcessCommand("#0Sx;", nullptr, true));
    term.SetConsole(nullptr);
    EXPECT_FALSE(term.ProcessCommand("#0Sx;", nullptr, true));
}

TEST_F(TerminalTest, TextsTriggerAndForwarded)
{
    FakeElement& label = TextInstrument(5);
    EXPECT_TRUE(term.ProcessCommand("#5SHallo;", nullptr, true));
    EXPECT_EQ(term.ChannelText(5), "Hallo");
    EXPECT_EQ(label.TextValue(), "Hallo");
    EXPECT_TRUE(label.Dirty);

    // "/" before the "#": stored, nothing recalculated, not forwarded.
    label.Dirty = false;
    EXPECT_FALSE(term.ProcessCommand("#5SStill;", nullptr, false));
    EXPECT_EQ(term.ChannelText(5), "Still");
    EXPECT_FALSE(label.Dirty);

    // An empty text is a valid value and erases the old one, unlike an empty number: "#5F;" is
    // refused.
    EXPECT_TRUE(term.ProcessCommand("#5S;", nullptr, true));
    EXPECT_EQ(term.ChannelText(5), "");
    // A channel nobody reads is stored but not forwarded.
    EXPECT_FALSE(term.ProcessCommand("#6SX;", nullptr, true));
    EXPECT_EQ(term.ChannelText(6), "X");
}

TEST_F(TerminalTest, ReceiveFilterOfTheInterface)
{
    auto* port = &ports.Add<FakePort>();
    port->FilterActive = true;
    port->FilterLow = 100;
    port->FilterHigh = 199;
    struct {
        const char* frame;
        int channel;
        bool accepted;
    } cases[] = {{"#150F1;", 150, true}, {"#250F1;", 250, false}, {"#20F1;", 20, true}, {"#100F1;", 100, true}, {"#199F1;", 199, true}, {"#99F1;", 99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        term.Channel(c.channel).value = 0;
        term.ProcessCommand(c.frame, port, true);
        EXPECT_EQ(term.ChannelValue(c.channel), c.accepted ? 1 : 0);
    }
    // The simulated receive carries no interface and is never filtered.
    term.ProcessCommand("#250F2;", nullptr, true);
    EXPECT_EQ(term.ChannelValue(250), 2);
}

TEST_F(TerminalTest, ConnectWithNoInterfacesAndDisconnect)
{
    FakeElement recorder;
    recorder.StartStop = true;
    // The recorder is put in the directory alone, on no channel and not adopted, so its start and
    // stop counts show that Connect and Disconnect find it there.
    dir.Elements.push_back(&recorder);

    term.Connect();
    EXPECT_TRUE(term.Connected());
    EXPECT_TRUE(ui.TimersRunning);
    EXPECT_TRUE(ui.AliveVisible);
    EXPECT_TRUE(ui.ConsoleRecording);
    EXPECT_EQ(recorder.Starts, 1);
    EXPECT_EQ(ui.States, (std::vector<TConnectionState>{TConnectionState::Connecting, TConnectionState::Connected}));
    EXPECT_TRUE(term.ConnectionLoopStep());

    term.Connect(); // already connected: nothing happens
    EXPECT_EQ(recorder.Starts, 1);

    term.Disconnect();
    EXPECT_FALSE(term.Connected());
    EXPECT_FALSE(term.ConnectionLoopStep());
    EXPECT_FALSE(ui.TimersRunning);
    EXPECT_FALSE(ui.AliveVisible);
    EXPECT_FALSE(ui.ConsoleRecording);
    EXPECT_EQ(recorder.Stops, 1);
    EXPECT_EQ(ui.States.back(), TConnectionState::Disconnected);
}

TEST_F(TerminalTest, FailedConnectClosesEverythingAndShowsInterfacePage)
{
    auto* a = &ports.Add<FakePort>(true);
    // The failing port sits in the middle, so the test covers both a port opened before the
    // failure and one tried after it.
    auto* b = &ports.Add<FakePort>(false);
    auto* c = &ports.Add<FakePort>(true);
    term.Connect();
    EXPECT_FALSE(term.Connected());
    // Every interface was tried, and the opened ones were closed again.
    EXPECT_EQ(a->ConnectCalls + b->ConnectCalls + c->ConnectCalls, 3);
    EXPECT_FALSE(a->Connected || b->Connected || c->Connected);
    // Opening and starting are separate steps: a was already open when b failed, yet nothing may
    // be started until all ports are open.
    EXPECT_EQ(a->Starts + c->Starts, 0);
    EXPECT_EQ(ui.InterfacePageShown, 1);
    EXPECT_EQ(ui.States.back(), TConnectionState::Disconnected);
}

TEST_F(TerminalTest, FailingInterfaceEndsConnectionInOneLoopPass)
{
    auto* a = &ports.Add<FakePort>();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    EXPECT_EQ(a->Starts, 1);
    a->Failed = true;
    // The port merely raises its flag; this call notices it, closes the connection and reports the
    // end, all in the same pass.
    EXPECT_FALSE(term.ConnectionLoopStep());
    EXPECT_FALSE(term.Connected());
    EXPECT_GE(a->DisconnectCalls, 1);
}

// What the terminal asks of its refresh clock; interval 0: stopped.
class FakeRefreshClock : public IRefreshClock {
public:
    void Start(int intervalMs) override
    {
        Interval = intervalMs;
        // Counted apart from the interval, so that a second start with an unchanged interval still
        // shows.
        ++Starts;
    }
    void Stop() override { Interval = 0; }
    int Interval = 0;
    int Starts = 0;
};

TEST_F(TerminalTest, TheRefreshClockRunsWhileConnectedAtTheTerminalsInterval)
{
    FakeRefreshClock clock;
    term.SetRefreshClock(&clock);
    EXPECT_EQ(term.RefreshInterval(), 400);

    term.Connect();
    EXPECT_EQ(clock.Interval, 400);
    term.Connect(); // already connected: not started again
    EXPECT_EQ(clock.Starts, 1);
    // A new interval takes effect at once; zero would spin the event loop.
    const struct {
        int set;
        int used;
    } intervals[] = {{100, 100}, {0, 1}, {-5, 1}, {16, 16}};
    // Anything below 1 is raised to 1, so 0 and -5 both run at 1 ms, and the getter returns the
    // corrected number, not the one passed in.
    for (const auto& i : intervals) {
        SCOPED_TRACE(i.set);
        term.SetRefreshInterval(i.set);
        EXPECT_EQ(term.RefreshInterval(), i.used);
        EXPECT_EQ(clock.Interval, i.used);
    }
    term.Disconnect();
    EXPECT_EQ(clock.Interval, 0);

    // Set while disconnected: kept for the next connection, nothing runs meanwhile.
    const int starts = clock.Starts;
    term.SetRefreshInterval(250);
    EXPECT_EQ(clock.Starts, starts);
    term.Connect();
    EXPECT_EQ(clock.Interval, 250);

    // A line that fails ends the connection and the tick with it.
    term.Disconnect();
    auto* a = &ports.Add<FakePort>();
    term.Connect();
    EXPECT_EQ(clock.Interval, 250);
    a->Failed = true;
    EXPECT_FALSE(term.ConnectionLoopStep());
    EXPECT_EQ(clock.Interval, 0);

    // A connect that fails starts nothing.
    ports.Add<FakePort>(false);
    // Set back to zero so that the check below sees this attempt alone, not the starts of the
    // earlier connections.
    clock.Starts = 0;
    term.Connect();
    EXPECT_EQ(clock.Starts, 0);
    EXPECT_EQ(clock.Interval, 0);
    // The clock is local to the test and dies before the fixture's terminal, which must let go of
    // the pointer first.
    term.SetRefreshClock(nullptr);
}

TEST_F(TerminalTest, SendOnlyWhileConnected)
{
    auto* a = &ports.Add<FakePort>();
    bool sent = false;
    term.SendCommand(10, "#10F1;", sent);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(a->Sent.empty());

    term.Connect();
    term.SendCommand(10, NumericFrame(10, 1.5), sent);
    EXPECT_TRUE(sent);
    term.SendCommand(11, TextFrame(11, "Hallo Welt"), sent);
    EXPECT_EQ(a->Sent, (std::vector<std::string>{"#10F1.5;", "#11SHallo Welt;"}));
    term.Disconnect();

    // Disconnected, the sent flag is left as it was.
    sent = true;
    term.SendCommand(10, "#10F1;", sent);
    EXPECT_TRUE(sent);
    EXPECT_EQ(a->Sent.size(), 2u);
}

TEST_F(TerminalTest, FramesLongerThanAnyReceiverTakesAreNotSent)
{
    auto* a = &ports.Add<FakePort>();
    term.Connect();
    // The limit counts the whole frame: "#11S" plus 250 characters plus ";" is 255 and passes. The
    // same text on channel 110 needs one more digit, makes 256 and is refused.
    const std::string longest = TextFrame(11, std::string(250, 'x'));
    ASSERT_EQ(longest.size(), 255u);
    const std::string tooLong = TextFrame(110, std::string(250, 'x'));
    bool sent = true;
    term.SendCommand(110, tooLong, sent);
    EXPECT_FALSE(sent);
    // Raised again so that the false below can only come from the second call. A refusal while
    // connected clears the flag, whereas a send while disconnected leaves it alone.
    sent = true;
    {
        // The caller holds the lock for this variant. The inner scope releases it before the next
        // SendCommand, as a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> g(term.Lock);
        term.SendCommandNoLock(110, tooLong, sent);
    }
    EXPECT_FALSE(sent);
    term.SendCommand(11, longest, sent);
    EXPECT_TRUE(sent);
    EXPECT_EQ(a->Sent, (std::vector<std::string>{longest}));
    term.Disconnect();
}

TEST_F(TerminalTest, RefreshShowsLatestDeliveryAndValuesSurviveDisconnect)
{
    FakeElement& label = TextInstrument(7);
    term.Connect();
    term.ProcessCommand("#7Sfirst;", nullptr, true);
    term.ProcessCommand("#7Ssecond;", nullptr, true);
    term.RefreshDisplays();
    // Two deliveries between refreshes are drawn once, with the later text; the earlier one is
    // never shown.
    EXPECT_EQ(label.Shown, std::vector<std::string>{"S:second"});
    term.RefreshDisplays(); // nothing new: nothing drawn
    EXPECT_EQ(label.Shown.size(), 1u);

    // A numeric delivery after a text shows the number.
    label.SetValue(3);
    // Channel 8 has no instrument, so this frame changes just the stored value and leaves the
    // label's pending 3 alone.
    term.ProcessCommand("#8F42;", nullptr, true);
    term.Disconnect(); // refreshes once more
    EXPECT_EQ(label.Shown.back(), std::to_string(3.0));
    EXPECT_EQ(term.ChannelValue(8), 42);
    term.Connect();
    EXPECT_EQ(term.ChannelValue(8), 42);
    term.Disconnect();
}

TEST_F(TerminalTest, DeletedInstrumentLeavesEveryList)
{
    // Built by hand instead of with the helper, because the test itself has to destroy the element
    // while the lists still point to it.
    auto e = std::make_unique<FakeElement>(ioTextInput);
    e->CompiledOk = true;
    e->Channels.Add(3);
    term.Adopt(e.get());
    term.Channel(3).triggerList.Add(e.get());
    term.Channel(3).outputList.Add(e.get());
    term.InputList.Add(e.get());
    e.reset();
    EXPECT_EQ(term.Channel(3).triggerList.Count(), 0u);
    EXPECT_EQ(term.Channel(3).outputList.Count(), 0u);
    EXPECT_EQ(term.InputList.Count(), 0u);
    // With the reader gone the frame is not forwarded, and the delivery must not reach the
    // destroyed element.
    EXPECT_FALSE(term.ProcessCommand("#3Sx;", nullptr, true));
}

TEST_F(TerminalTest, TerminalFeedQuotesFramesOfItsSourceOnly)
{
    FakePort a, b;
    term.Feed.SetSource(&a);
    auto writeFrame = [&](const TFrameSource* from, std::string_view frame, bool forwarded) {
        // A fresh batch for each call keeps frames of one writer from travelling with the next; no
        // raw bytes are passed along.
        TFeedFrames frames;
        frames.Add(frame, forwarded);
        term.Feed.WriteRead(from, frames, nullptr, 0, 0, 0);
    };
    writeFrame(&a, "#5F1;", true);
    writeFrame(&b, "#6F1;", false); // a stale writer of another interface
    writeFrame(nullptr, "#7F1;", false);
    // BeginRead comes before Read and tells whether anything waits. Read then yields one frame per
    // call, quoted, with its forwarded mark, and false once the batch is used up.
    ASSERT_TRUE(term.Feed.Frames.BeginRead());
    std::string t;
    bool f = false;
    ASSERT_TRUE(term.Feed.Frames.Read(t, f));
    EXPECT_EQ(t, "'#5F1;'");
    EXPECT_TRUE(f);
    EXPECT_FALSE(term.Feed.Frames.Read(t, f));
}

TEST_F(TerminalTest, ChannelsThatReceivedAValueSinceTheConnectAreKnown)
{
    term.ProcessCommand("#3F1;", nullptr, true);
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // An earlier connection's channels are forgotten at the connect.
    EXPECT_TRUE(term.ChannelsReceived().empty());
    // Channel 12 arrives first and twice, yet the expected list is 5, 12, 999: ascending, not in
    // order of arrival.
    for (const char* frame : {"#12F1;", "#5F2,5;", "#12F3;", "#7STexte;", "#8Fx;", "#0SHallo;", "#999F1;"})
        term.ProcessCommand(frame, nullptr, true);
    // Numbers only, each channel once, in order; texts, bad numbers and the console are none.
    EXPECT_EQ(term.ChannelsReceived(), (std::vector<int>{5, 12, 999}));
    // Kept after the connection ends, for the channel list.
    term.Disconnect();
    EXPECT_EQ(term.ChannelsReceived(), (std::vector<int>{5, 12, 999}));
    term.Connect();
    EXPECT_TRUE(term.ChannelsReceived().empty());
}
