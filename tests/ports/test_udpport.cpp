#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>

#include "ports/uUDPPort.h"
#include "support/fakes.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

class UdpPortTest : public testing::Test {
protected:
    UdpPortTest()
    {
        term.SetUi(&ui);
        port = &ports.Add<TUDPPort>();
        port->LocalIp = "127.0.0.1";
        port->LocalPort = "0";
        port->ClientIp = "127.0.0.1";
        port->ClientPort = peer.PortText();
    }
    ~UdpPortTest() override
    {
        term.Disconnect();
        ports.Clear();
    }
    TUdpAddress PortAddress() const { return port->Thread->Self; }
    double Value(int channel)
    {
        std::lock_guard<std::mutex> g(term.Lock);
        return term.ChannelValue(channel);
    }
    bool ValueBecomes(int channel, double v)
    {
        return WaitFor([&] { return Value(channel) == v; });
    }
    FakeTerminalUi ui;
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
    Peer peer;
    TUDPPort* port = nullptr;
};

} // namespace

TEST_F(UdpPortTest, DefaultsStayOnTheLocalMachine)
{
    TUDPPort fresh;
    EXPECT_EQ(fresh.LocalIp, "127.0.0.1");
    EXPECT_EQ(fresh.ClientIp, "127.0.0.1");
    EXPECT_EQ(fresh.LocalPort, "15005");
    // Sends to what the bundled simulator listens on, never to itself.
    EXPECT_EQ(fresh.ClientPort, "15006");
    EXPECT_FALSE(fresh.AcceptAnySender);
    EXPECT_EQ(fresh.GetInfo(), "UDP 127.0.0.1 /15006");
}

TEST_F(UdpPortTest, DatagramFraming)
{
    ports.SelectTerminalPort(1);
    term.Connect();
    ASSERT_TRUE(term.Connected());
    peer.SendTo(PortAddress(), "#5F1;#6F2;");
    peer.SendTo(PortAddress(), "#7F3;#8F");
    peer.SendTo(PortAddress(), "4;");
    peer.SendTo(PortAddress(), "#9S" + std::string(300, 'x') + ";#10F5;");
    peer.SendTo(PortAddress(), "/#11F6;#12F7;");
    ASSERT_TRUE(ValueBecomes(12, 7));
    EXPECT_EQ(Value(5), 1);
    EXPECT_EQ(Value(6), 2);
    EXPECT_EQ(Value(7), 3);
    EXPECT_EQ(Value(8), 0);  // cut by the datagram's end
    EXPECT_EQ(Value(10), 0); // after an over-long frame the datagram is abandoned
    EXPECT_EQ(Value(11), 6); // stored even without trigger

    // The terminal view gets every character and one boundary mark per datagram.
    std::string chars;
    char c;
    if (term.Feed.Chars.BeginRead())
        while (term.Feed.Chars.Read(c))
            chars += c;
    EXPECT_EQ(chars.substr(0, 22), "#5F1;#6F2;|#7F3;#8F|4;");
    EXPECT_EQ(std::count(chars.begin(), chars.end(), '|'), 5);
    std::string frames, t;
    bool forwarded = true;
    if (term.Feed.Frames.BeginRead())
        while (term.Feed.Frames.Read(t, forwarded))
            frames += t;
    EXPECT_EQ(frames, "'#5F1;''#6F2;''#7F3;''#11F6;''#12F7;'");
}

TEST_F(UdpPortTest, SendersOtherThanTheClientHostAreRefused)
{
    Peer otherHost("127.0.0.2");
    Peer sameHostOtherPort("127.0.0.1");
    term.Connect();
    ASSERT_TRUE(term.Connected());
    otherHost.SendTo(PortAddress(), "#20F1;");
    otherHost.SendTo(PortAddress(), "#20F2;");
    sameHostOtherPort.SendTo(PortAddress(), "#21F1;");
    ASSERT_TRUE(ValueBecomes(21, 1));
    peer.SendTo(PortAddress(), "#22F1;"); // processed after the other two
    ASSERT_TRUE(ValueBecomes(22, 1));
    EXPECT_EQ(Value(20), 0);

    // Never silent: counted, with the latest sender, for the box and the window.
    const std::string other = "127.0.0.2:" + otherHost.PortText();
    long long refused = 0;
    std::string latest;
    ASSERT_TRUE(port->RefusedSenders(refused, latest));
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(latest, other);
    ports.TendLines();
    auto* box = static_cast<FakeBox*>(port->Box.get());
    EXPECT_EQ(box->Refused, 2);
    EXPECT_EQ(box->RefusedFrom, other);
    ASSERT_EQ(portUi.RefusalNotes, std::vector<std::string>{"2 " + other});
    // Told again only when the count moves.
    ports.TendLines();
    EXPECT_EQ(portUi.RefusalNotes.size(), 1u);

    // Replies still go to the configured client, not to the last sender.
    bool sent = false;
    term.SendCommand(30, NumericFrame(30, 2.5), sent);
    EXPECT_EQ(peer.Receive(), "#30F2.5;");
    term.Disconnect();

    // The note stays after disconnecting, so the user can read it; a new connection begins
    // a new count.
    EXPECT_EQ(box->Refused, 2);
    port->AcceptAnySender = true;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    EXPECT_EQ(box->Refused, 0);
    otherHost.SendTo(PortAddress(), "#20F9;");
    EXPECT_TRUE(ValueBecomes(20, 9));
    ASSERT_TRUE(port->RefusedSenders(refused, latest));
    EXPECT_EQ(refused, 0);
}

TEST_F(UdpPortTest, ARemoteAddressThatIsTheInterfaceItselfIsRefused)
{
    struct {
        const char* localIp;
        const char* clientIp;
        bool samePort;
        bool refused;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", true, true},
        {"127.0.0.1", "localhost", true, true},
        // Bound to every address: any loopback address reaches it.
        {"0.0.0.0", "127.0.0.2", true, true},
        {"127.0.0.1", "127.0.0.2", true, false},
        {"127.0.0.1", "127.0.0.1", false, false},
    };
    const std::string own = peer.PortText();
    peer.Socket.Close();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.localIp) + " -> " + c.clientIp + (c.samePort ? " same port" : ""));
        EXPECT_EQ(TUDPPort::SendsToItself(c.localIp, own, c.clientIp, c.samePort ? own : "15006"), c.refused);
        port->LocalIp = c.localIp;
        port->LocalPort = own;
        port->ClientIp = c.clientIp;
        port->ClientPort = c.samePort ? own : "15006";
        port->Connect();
        EXPECT_EQ(port->Connected.load(), !c.refused);
        EXPECT_EQ(port->Failure.Kind, c.refused ? TPortFailureKind::SendsToItself : TPortFailureKind::None);
        port->Disconnect();
    }
    // Port 0 takes a free port: never the remote one.
    EXPECT_FALSE(TUDPPort::SendsToItself("127.0.0.1", "0", "127.0.0.1", "0"));
}

TEST_F(UdpPortTest, OwnDatagramsAreNeitherTakenNorCountedAsRefused)
{
    port->AcceptAnySender = false;
    port->ClientIp = "127.0.0.2";
    term.Connect();
    ASSERT_TRUE(term.Connected());
    EXPECT_FALSE(port->AcceptsSender(PortAddress()));
    EXPECT_FALSE(port->RefusesSender(PortAddress()));
    port->AcceptAnySender = true;
    EXPECT_FALSE(port->AcceptsSender(PortAddress()));
}

TEST_F(UdpPortTest, BindFailuresLeaveNothingConnected)
{
    struct {
        const char* name;
        std::string ip, localPort, clientIp, clientPort;
        TPortFailureKind kind;
        std::string subject;
    } cases[] = {
        {"port in use", "127.0.0.1", peer.PortText(), "127.0.0.1", "9", TPortFailureKind::PortInUse, peer.PortText()},
        {"malformed address", "127.0.0.x", "0", "127.0.0.1", "9", TPortFailureKind::BadLocalAddress, "127.0.0.x"},
        {"malformed port", "127.0.0.1", "15a", "127.0.0.1", "9", TPortFailureKind::BadLocalPort, "15a"},
        {"port out of range", "127.0.0.1", "70000", "127.0.0.1", "9", TPortFailureKind::BadLocalPort, "70000"},
        // A documentation address: never one of this machine's, and binding sends nothing.
        {"address not local", "192.0.2.1", "0", "127.0.0.1", "9", TPortFailureKind::AddressNotLocal, "192.0.2.1"},
        {"unresolvable client", "127.0.0.1", "0", "no such host", "9", TPortFailureKind::BadClientAddress, "no such host"},
        {"malformed client port", "127.0.0.1", "0", "127.0.0.1", "x1", TPortFailureKind::BadClientPort, "x1"},
    };
    auto* second = &ports.Add<TUDPPort>();
    second->LocalPort = "0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port->LocalIp = c.ip;
        port->LocalPort = c.localPort;
        port->ClientIp = c.clientIp;
        port->ClientPort = c.clientPort;
        term.Connect();
        EXPECT_FALSE(term.Connected());
        EXPECT_FALSE(port->Connected);
        EXPECT_EQ(port->Failure.Kind, c.kind);
        EXPECT_EQ(port->Failure.Subject, c.subject);
        EXPECT_FALSE(second->Failure);
        EXPECT_FALSE(second->Connected);
        EXPECT_EQ(portUi.Boxes[0]->Lamp, LampRed);
        EXPECT_EQ(portUi.Boxes[1]->Lamp, LampGreen);
        EXPECT_EQ(port->Thread, nullptr);
        EXPECT_EQ(ui.InterfacePageShown > 0, true);
    }
}

TEST_F(UdpPortTest, ForwardingBetweenInterfacesUnderTheLock)
{
    // A second interface whose receive thread sends through the first while the first is
    // being disconnected must neither crash nor send after the close.
    Peer relayTarget;
    port->ClientPort = relayTarget.PortText();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    std::atomic<bool> stop{false};
    std::thread forwarder([&] {
        while (!stop) {
            bool sent = false;
            std::lock_guard<std::mutex> g(term.Lock);
            term.SendCommandNoLock(60, "#60F1;", sent);
        }
    });
    // Forwarding is under way (a loaded machine may start the thread late) when the
    // interface closes.
    EXPECT_EQ(relayTarget.Receive(), "#60F1;");
    term.Disconnect();
    stop = true;
    forwarder.join();
    EXPECT_FALSE(port->Connected);
}
