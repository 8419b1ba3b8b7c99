/*
 * Exercises the interface list with fake interfaces and a fake window, so no real connection is
 * opened. Each test adds interfaces to a TPortList tied to a terminal, drives the list or the
 * terminal, and reads the outcome from the fakes: what was sent, how often connecting was tried,
 * and which lamp each box shows. The last test adds an observer and checks ownership, order and
 * the events it is told of.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace {

class PortsTest : public testing::Test {
protected:
    // Clears the list while the members are all still alive. They are destroyed in reverse order,
    // the fake window first, so by then the list must have nothing left to report to it.
    ~PortsTest() override { ports.Clear(); }
    // The order of these three matters: the list is built on the terminal and the fake window on
    // the list.
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
};

FakePort* Filtered(TPortList& ports, int low, int high)
{
    auto* p = &ports.Add<FakePort>();
    p->FilterActive = true;
    p->FilterLow = low;
    p->FilterHigh = high;
    return p;
}

} // namespace

TEST_F(PortsTest, SendAllFollowsTheFilters)
{
    auto* a = &ports.Add<FakePort>();
    auto* b = Filtered(ports, 100, 199);
    // Channels 0 to 49 pass every filter, so b gets 49 but not 50, although its own range is 100
    // to 199. Interface a has no active filter and gets them all.
    struct {
        int channel;
        bool toA, toB;
    } cases[] = {{10, true, true}, {150, true, true}, {250, true, false}, {0, true, true}, {49, true, true}, {50, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        a->Sent.clear();
        b->Sent.clear();
        EXPECT_TRUE(ports.SendAll(c.channel, "x"));
        EXPECT_EQ(a->Sent.size(), c.toA ? 1u : 0u);
        EXPECT_EQ(b->Sent.size(), c.toB ? 1u : 0u);
    }
}

TEST_F(PortsTest, SentFlagAndAdmits)
{
    // The result says whether at least one interface took the command, so an empty list gives
    // false, and so does 250 when the only filter admits 100 to 199.
    EXPECT_FALSE(ports.SendAll(10, "x")); // no interfaces
    auto* only = Filtered(ports, 100, 199);
    EXPECT_FALSE(ports.SendAll(250, "x"));
    EXPECT_TRUE(ports.SendAll(150, "x"));

    // Both bounds belong to the range. With the bounds reversed, 200 to 100, no channel from 50 up
    // can fit, yet 20 still passes. An inactive filter ignores its bounds.
    struct {
        bool active;
        int low, high, channel;
        bool admits;
    } cases[] = {
        {true, 50, 999, 0, true},   {true, 50, 999, 999, true}, {true, 200, 100, 20, true},
        {true, 200, 100, 150, false}, {true, 200, 100, 200, false}, {false, 200, 100, 150, true},
        {true, 100, 199, 99, false}, {true, 100, 199, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        only->FilterActive = c.active;
        only->FilterLow = c.low;
        only->FilterHigh = c.high;
        EXPECT_EQ(only->Admits(c.channel), c.admits);
    }
}

TEST_F(PortsTest, ConnectAllTriesEveryInterfaceAndShowsLamps)
{
    EXPECT_TRUE(ports.Empty());
    ports.ConnectAll();
    // An empty list counts as connected, as no interface in it has failed.
    EXPECT_TRUE(ports.AllConnected());

    // The argument decides whether the fake can be opened.
    auto* a = &ports.Add<FakePort>(true);
    auto* b = &ports.Add<FakePort>(false);
    auto* c = &ports.Add<FakePort>(true);
    ports.ConnectAll();
    EXPECT_FALSE(ports.AllConnected());
    EXPECT_EQ(c->ConnectCalls, 1);
    // One failure closes the others again, yet their lamps stay green to show that they could be
    // opened. Interface c was tried even though b had failed before it.
    EXPECT_FALSE(a->Connected || b->Connected || c->Connected);
    ASSERT_EQ(portUi.Boxes.size(), 3u);
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampGreen);
    EXPECT_EQ(portUi.Boxes[1]->Lamp, LampRed);
    EXPECT_EQ(portUi.Boxes[2]->Lamp, LampGreen);
    ports.HideLamps();
    EXPECT_EQ(portUi.Boxes[0]->Lamp, -1);
}

TEST_F(PortsTest, SelectTerminalPort)
{
    auto* a = &ports.Add<FakePort>();
    // Interfaces are numbered from 1 here and 0 selects none. A number beyond the end also clears
    // the feed: 2 does so while only a exists and picks b once it has been added.
    ports.SelectTerminalPort(1);
    EXPECT_TRUE(a->TerminalFeed);
    ports.SelectTerminalPort(2);
    EXPECT_FALSE(a->TerminalFeed);
    auto* b = &ports.Add<FakePort>();
    ports.SelectTerminalPort(2);
    EXPECT_FALSE(a->TerminalFeed);
    EXPECT_TRUE(b->TerminalFeed);
    ports.SelectTerminalPort(0);
    EXPECT_FALSE(b->TerminalFeed);
}

TEST_F(PortsTest, TestConnectionsLeavesLampsAndNothingOpen)
{
    auto* a = &ports.Add<FakePort>(true);
    auto* b = &ports.Add<FakePort>(false);
    ports.TestConnections();
    EXPECT_FALSE(a->Connected || b->Connected);
    EXPECT_FALSE(ports.TestRunning());
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampGreen);
    EXPECT_EQ(portUi.Boxes[1]->Lamp, LampRed);
    // Each tried interface let the window show its lamp at once.
    EXPECT_GE(portUi.EventPasses, 3);

    // While the terminal is connected the test does nothing.
    b->Opens = true;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // Taken after Connect, which tries the interfaces itself.
    const int calls = a->ConnectCalls;
    ports.TestConnections();
    EXPECT_EQ(a->ConnectCalls, calls);
    term.Disconnect();
}

TEST_F(PortsTest, FreeAllEmptiesTheList)
{
    ports.Add<FakePort>();
    ports.Add<FakePort>();
    ports.Clear();
    EXPECT_TRUE(ports.Empty());
    // The window is told once for the whole list, not once for each interface.
    EXPECT_EQ(portUi.Cleared, 1);
    EXPECT_EQ(portUi.Restacked, 1);
}

// A page that writes down what the list told it.
class RecordingObserver : public IPortListObserver {
public:
    void PortAdded(TQDPort& port) override { Events.push_back("added " + port.GetInfo()); }
    // Called while the interface still exists, so an observer may ask it for its text.
    void PortRemoving(TQDPort& port) override { Events.push_back("removing " + port.GetInfo()); }
    void PortsReordered() override { Events.push_back("reordered"); }
    std::vector<std::string> Events;
};

class NamedPort : public FakePort {
public:
    explicit NamedPort(std::string name) : Name(std::move(name)) {}
    std::string GetInfo() override { return Name; }
    std::string Name;
};

TEST_F(PortsTest, TheListOwnsOrdersAndFindsItsInterfacesAndTellsItsObservers)
{
    RecordingObserver page;
    ports.AddObserver(&page);
    auto& a = ports.Add<NamedPort>("a");
    auto& b = ports.Add<NamedPort>("b");
    auto& c = ports.Add<NamedPort>("c");
    // Every interface delivers to the list's sink and carries no section of a kind not declared.
    EXPECT_EQ(a.Sink, &term);
    EXPECT_EQ(a.FileSection, nullptr);

    // The second index is the place in the finished order: moving 0 to 2 puts a last. A move onto
    // itself or from an index beyond the end changes nothing and sends no event, so four calls
    // leave only two "reordered" entries.
    struct {
        std::size_t from, to;
        std::vector<TQDPort*> order;
    } moves[] = {{0, 2, {&b, &c, &a}}, {2, 0, {&a, &b, &c}}, {1, 1, {&a, &b, &c}}, {5, 0, {&a, &b, &c}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        ports.Move(m.from, m.to);
        std::vector<TQDPort*> order;
        for (const auto& p : ports)
            order.push_back(p.get());
        EXPECT_EQ(order, m.order);
    }
    EXPECT_EQ(ports.Find("b"), &b);
    EXPECT_EQ(ports.Find("x"), nullptr);
    EXPECT_EQ(ports.IndexOf(&c), 2);

    // The terminal view's source goes with its interface.
    ports.SelectTerminalPort(2);
    EXPECT_EQ(term.Feed.Source(), &b);
    ports.Remove(b);
    EXPECT_EQ(term.Feed.Source(), nullptr);
    EXPECT_EQ(ports.IndexOf(&c), 1);
    FakePort stranger;
    // An interface that is not in the list is ignored: the count stays at 2 and no removal is
    // reported.
    ports.Remove(stranger);
    EXPECT_EQ(ports.Count(), 2u);
    EXPECT_EQ(page.Events, (std::vector<std::string>{"added a", "added b", "added c", "reordered", "reordered", "removing b"}));
    // The observer is local to this test, but the fixture clears the list afterwards, so it must
    // be taken off first.
    ports.RemoveObserver(&page);
}
