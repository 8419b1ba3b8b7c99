/*
 * Relays values and texts from an input instrument to the channel of an output and checks the
 * frames that reach a fake port. The forwarder sends only while the terminal is connected and the
 * input is compiled, and returns whether it sent. It is called directly in one test and from
 * within ProcessCommand in the other.
 */
#include <gtest/gtest.h>

#include "core/uForwarder.h"
#include "core/uTerminal.h"
#include "support/fakes.h"

namespace {

// A text instrument that relays what reaches it, as an in/out channel does.
class RelayElement : public FakeElement {
public:
    RelayElement(const TElementBase& output) : FakeElement(ioTextInput), Forward(*this, output) {}
    void SetText(std::string_view text) override
    {
        // The element takes the text first, then passes it on; Relayed keeps the result for the
        // test.
        TElementBase::SetText(text);
        Relayed = Forward.Text(text);
    }
    TForwarder Forward;
    bool Relayed = false;
};

class Forwarder : public testing::Test {
protected:
    Forwarder()
    {
        term.SetUi(&ui);
        term.SetConsole(&console);
        Output.OutChannel = 20;
        term.Adopt(&Output);
        Port = &ports.Add<FakePort>();
    }
    // Disconnects before the ports are destroyed, so the terminal is not connected to ports that
    // are gone.
    ~Forwarder() override
    {
        term.Disconnect();
        ports.Clear();
    }

    FakeTerminalUi ui;
    FakeConsole console;
    TTerminal term;
    ListDirectory dir{term};
    TPortList ports{term};
    FakeElement Output{ioOutput};
    // Owned by ports and valid until ports.Clear().
    FakePort* Port;
};

} // namespace

TEST_F(Forwarder, SendsOnlyWhileConnectedAndCompiled)
{
    FakeElement input;
    TForwarder forward(input, Output);
    struct {
        bool connected, compiled;
        bool sent;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "connected " << c.connected << " compiled " << c.compiled);
        // Sent collects across calls, so each case starts empty.
        Port->Sent.clear();
        if (c.connected)
            term.Connect();
        else
            term.Disconnect();
        input.CompiledOk = c.compiled;
        EXPECT_EQ(forward.Value(6), c.sent);
        EXPECT_EQ(forward.Text("Hallo"), c.sent);
        EXPECT_EQ(Port->Sent, c.sent ? (std::vector<std::string>{"#20F6;", "#20SHallo;"}) : std::vector<std::string>{});
    }
}

// Inside the receive path the lock is already held: the relay must not take it again (it
// would deadlock), and the frame still goes out.
TEST_F(Forwarder, RelaysFromInsideTheReceivePathWithoutRetakingTheLock)
{
    RelayElement relay(Output);
    // Sets by hand what a compile of "#5" would, so no source is needed.
    relay.CompiledOk = true;
    relay.IsInput = true;
    relay.Channels.Add(5);
    term.Channel(5).triggerList.AddUnique(&relay);
    dir.Elements.push_back(&relay);
    term.Connect();
    ASSERT_TRUE(term.Connected());
    EXPECT_TRUE(term.ProcessCommand("#5SHallo;", nullptr, true));
    EXPECT_TRUE(relay.Relayed);
    EXPECT_EQ(Port->Sent, std::vector<std::string>{"#20SHallo;"});
    term.Disconnect();
    // The relay is a local and ends before term does, so the channel must not keep its pointer.
    term.Channel(5).triggerList.Remove(&relay);
}
