// TCP interfaces against real loopback sockets: the client's stream framing, its failures and
// reconnection, and the server's peers, each framed on its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "support/fakes.h"
#include "support/portfixture.h"
#include "support/tcppeer.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

class TcpPortTest : public PortTestBase {
protected:
    TTCPPort& AddClient(uint16_t port)
    {
        auto& p = ports.Add<TTCPPort>();
        p.Port = std::to_string(port);
        return p;
    }
    TTCPPort& AddServer()
    {
        auto& p = ports.Add<TTCPPort>();
        p.Role = TTCPPort::roleServer;
        p.Port = "0";
        return p;
    }
};

} // namespace

TEST_F(TcpPortTest, DefaultsStayOnTheLocalMachine)
{
    TTCPPort fresh;
    EXPECT_EQ(fresh.Role, TTCPPort::roleClient);
    EXPECT_EQ(fresh.Host, "127.0.0.1");
    EXPECT_EQ(fresh.Port, "15007");
    EXPECT_EQ(fresh.MaxClients, 8);
    EXPECT_EQ(fresh.AcceptFrom, "");
    EXPECT_EQ(fresh.GetInfo(), "TCP 127.0.0.1:15007");
}

TEST_F(TcpPortTest, ClientFramesTheStreamWhereverItIsCut)
{
    TestFd device = ListenOn();
    ASSERT_TRUE(device.Valid());
    AddClient(LocalPort(device.Get()));
    term.Connect();
    ASSERT_TRUE(term.Connected());
    TestFd link = AcceptOne(device.Get());
    ASSERT_TRUE(link.Valid());

    // Every cut of two commands into two segments: no value is lost, none is cut short.
    for (std::size_t cut = 1; cut < 14; ++cut) {
        const std::string value = std::to_string(cut + 100);
        const std::string bytes = "#1F" + value + ";#2S" + value + "x;";
        SendAll(link.Get(), bytes.substr(0, cut));
        SendAll(link.Get(), bytes.substr(cut));
        ASSERT_TRUE(WaitFor([&] { return Text(2) == value + "x"; })) << "cut at " << cut;
        EXPECT_EQ(Value(1), static_cast<double>(cut + 100));
    }
    // Many commands in one segment, with garbage between that is only shown, never stored.
    std::string many;
    for (int c = 10; c < 210; ++c)
        many += "#" + std::to_string(c) + "F" + std::to_string(c) + ";noise";
    SendAll(link.Get(), many);
    ASSERT_TRUE(ValueBecomes(209, 209));
    for (int c = 10; c < 209; ++c)
        ASSERT_EQ(Value(c), c);
}

TEST_F(TcpPortTest, ClientSendsEveryCommandWhole)
{
    TestFd device = ListenOn();
    AddClient(LocalPort(device.Get()));
    term.Connect();
    ASSERT_TRUE(term.Connected());
    TestFd link = AcceptOne(device.Get());
    ASSERT_TRUE(link.Valid());
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string frame = "#20F" + std::to_string(i) + ";";
        bool sent = false;
        term.SendCommand(20, frame, sent);
        EXPECT_TRUE(sent);
        expected += frame;
    }
    std::string got;
    ASSERT_TRUE(WaitFor([&] {
        got += ReadFor(link.Get(), 10);
        return got.size() >= expected.size();
    }));
    EXPECT_EQ(got, expected);
}

TEST_F(TcpPortTest, ConnectFailuresSayWhy)
{
    // A port nobody listens on: take one from the system and give it back.
    uint16_t freePort = 0;
    {
        TestFd probe = ListenOn();
        freePort = LocalPort(probe.Get());
    }
    struct Case {
        const char* host;
        std::string port;
        TPortFailureKind kind;
        std::string subject;
    } cases[] = {
        {"127.0.0.1", std::to_string(freePort), TPortFailureKind::ConnectRefused, "127.0.0.1:" + std::to_string(freePort)},
        // Digits and dots that are no address: reported without asking any name service.
        {"999.1.2.3", "15007", TPortFailureKind::HostNotFound, "999.1.2.3"},
        {"no host", "15007", TPortFailureKind::HostNotFound, "no host"},
        {"127.0.0.1", "70000", TPortFailureKind::BadClientPort, "70000"},
        {"127.0.0.1", "", TPortFailureKind::BadClientPort, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.port);
        auto& port = ports.Add<TTCPPort>();
        port.Host = c.host;
        port.Port = c.port;
        term.Connect();
        EXPECT_FALSE(term.Connected());
        EXPECT_FALSE(port.Connected);
        EXPECT_EQ(port.Failure.Kind, c.kind);
        EXPECT_EQ(port.Failure.Subject, c.subject);
        EXPECT_EQ(portUi.Boxes.back()->Lamp, LampRed);
        ports.Remove(port);
    }
}

TEST_F(TcpPortTest, AHostThatNeverAnswersTimesOut)
{
    // A listener whose queue is full drops further connection requests unanswered.
    TestFd device = ListenOn(0, 0);
    const uint16_t port = LocalPort(device.Get());
    TestFd filler = ConnectTo(port);
    ASSERT_TRUE(filler.Valid());
    TestFd filler2(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_in sa = LoopbackAddress(port);
    connect(filler2.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    auto& client = AddClient(port);
    const auto start = std::chrono::steady_clock::now();
    term.Connect();
    EXPECT_FALSE(term.Connected());
    EXPECT_EQ(client.Failure.Kind, TPortFailureKind::ConnectTimedOut);
    // Liveness bound only: the attempt ends by its own time-out, not by the system's minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(TcpPortTest, FailureKindsOfErrors)
{
    struct {
        int error;
        TPortFailureKind kind;
    } cases[] = {
        {ECONNREFUSED, TPortFailureKind::ConnectRefused}, {HostNotFoundError, TPortFailureKind::HostNotFound},
        {EHOSTUNREACH, TPortFailureKind::NoRoute},        {ENETUNREACH, TPortFailureKind::NoRoute},
        {ETIMEDOUT, TPortFailureKind::ConnectTimedOut},   {PeerClosedError, TPortFailureKind::ClosedByPeer},
        {ECONNRESET, TPortFailureKind::ClosedByPeer},     {EMFILE, TPortFailureKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const TPortFailure f = TcpFailure(c.error, "h:1");
        EXPECT_EQ(f.Kind, c.kind);
        EXPECT_EQ(f.Error, c.error);
    }
    EXPECT_FALSE(TcpFailure(0, "h:1"));
}

TEST_F(TcpPortTest, APeerClosingMidFrameEndsTheConnectionWithoutTheHalfCommand)
{
    TestFd device = ListenOn();
    auto& client = AddClient(LocalPort(device.Get()));
    term.Connect();
    ASSERT_TRUE(term.Connected());
    {
        TestFd link = AcceptOne(device.Get());
        SendAll(link.Get(), "#3F1;#3F2");
        ASSERT_TRUE(ValueBecomes(3, 1));
    }
    ASSERT_TRUE(LoopUntil([&] { return !term.Connected(); }));
    EXPECT_EQ(Value(3), 1);
    EXPECT_EQ(client.Failure.Kind, TPortFailureKind::ClosedByPeer);
    EXPECT_FALSE(client.Reopening());
}

TEST_F(TcpPortTest, AClientReconnectsWhenThePeerComesBackWhileUdpKeepsReceiving)
{
    TestFd device = ListenOn();
    const uint16_t port = LocalPort(device.Get());
    auto& client = AddClient(port);
    client.AutoReconnect = true;
    Peer udpDevice;
    auto& udp = ports.Add<TUDPPort>();
    udp.LocalPort = "0";
    udp.ClientPort = udpDevice.PortText();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    TestFd link = AcceptOne(device.Get());
    SendAll(link.Get(), "#11F1;");
    ASSERT_TRUE(ValueBecomes(11, 1));

    // The device restarts: this interface alone waits, yellow, while UDP values keep coming.
    link.Reset();
    device.Reset();
    ASSERT_TRUE(LoopUntil([&] { return client.Reopening(); }));
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampAttention);
    for (int v = 1; v <= 3; ++v) {
        udpDevice.SendTo(udp.Thread->Self, "#12F" + std::to_string(v) + ";");
        ASSERT_TRUE(LoopUntil([&] { return Value(12) == v; }));
    }
    EXPECT_TRUE(term.Connected());
    EXPECT_TRUE(client.Reopening());

    device = ListenOn(port);
    ASSERT_TRUE(device.Valid());
    ASSERT_TRUE(LoopUntil([&] { return client.Connected.load() && !client.Reopening(); }));
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampGreen);
    link = AcceptOne(device.Get());
    ASSERT_TRUE(link.Valid());
    SendAll(link.Get(), "#11F2;");
    ASSERT_TRUE(LoopUntil([&] { return Value(11) == 2; }));
    EXPECT_TRUE(term.Connected());
}

TEST_F(TcpPortTest, ALineThatFailsBetweenTheLoopsTwoLooksStillOnlyReconnects)
{
    // The line's thread may see the peer go after TendLines has looked and before AnyFailed
    // does: the interface set to reconnect must still not end the whole connection.
    TestFd device = ListenOn();
    auto& client = AddClient(LocalPort(device.Get()));
    client.AutoReconnect = true;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    TestFd link = AcceptOne(device.Get());
    link.Reset();
    device.Reset();
    ASSERT_TRUE(WaitFor([&] { return client.FailureError() != 0; }));
    EXPECT_FALSE(ports.AnyFailed());
    ASSERT_TRUE(LoopUntil([&] { return client.Reopening(); }));
    EXPECT_TRUE(term.Connected());
}

TEST_F(TcpPortTest, ServerFramesEachPeerOnItsOwn)
{
    auto& server = AddServer();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0);
    TestFd a = ConnectTo(port), b = ConnectTo(port), c = ConnectTo(port);
    ASSERT_TRUE(a.Valid() && b.Valid() && c.Valid());
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 3; }));
    // Half commands of different peers interleave; each completes on its own stream.
    SendAll(a.Get(), "#1F1");
    SendAll(b.Get(), "#2F2");
    SendAll(c.Get(), "#3F3;");
    ASSERT_TRUE(ValueBecomes(3, 3));
    SendAll(a.Get(), "0;");
    SendAll(b.Get(), "2;");
    ASSERT_TRUE(ValueBecomes(1, 10));
    ASSERT_TRUE(ValueBecomes(2, 22));

    // A peer leaving mid-command takes its half command with it; the others go on.
    SendAll(b.Get(), "#4F9");
    b.Reset();
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 2; }));
    SendAll(a.Get(), "5;#4F1;");
    ASSERT_TRUE(ValueBecomes(4, 1));

    // Sent commands reach every peer.
    bool sent = false;
    term.SendCommand(30, "#30F7;", sent);
    EXPECT_TRUE(sent);
    for (int fd : {a.Get(), c.Get()}) {
        std::string got;
        ASSERT_TRUE(WaitFor([&] {
            got += ReadFor(fd, 10);
            return got.size() >= 6;
        }));
        EXPECT_EQ(got, "#30F7;");
    }
}

TEST_F(TcpPortTest, APeerThatNeverReadsHoldsUpNeitherTheOthersNorTheReceivePath)
{
    auto& server = AddServer();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    const uint16_t port = server.ListeningPort();
    TestFd reader = ConnectTo(port), deaf = ConnectTo(port), sender = ConnectTo(port);
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 3; }));

    // The reading peer keeps up (it is read after every few commands), so none of its
    // commands may be lost while the deaf peer's are dropped.
    std::string received;
    const std::string payload(200, 'p');
    std::string expected;
    const int frames = 100000;
    int lastSent = 0;
    for (int i = 0; i < frames; ++i) {
        const std::string frame = "#40S" + std::to_string(i) + payload + ";";
        bool sent = false;
        term.SendCommand(40, frame, sent);
        ASSERT_TRUE(sent);
        expected += frame;
        if (i % 50 == 49) {
            ASSERT_TRUE(WaitFor([&] {
                received += ReadFor(reader.Get(), 0);
                return received.size() >= expected.size();
            })) << "frame " << i << ": " << received.size() << " of " << expected.size() << " dropped " << server.DroppedFrames;
        }
        // The receive path keeps flowing meanwhile.
        if (i % 1000 == 0) {
            SendAll(sender.Get(), "#41F" + std::to_string(i) + ";");
            lastSent = i;
        }
    }
    ASSERT_TRUE(ValueBecomes(41, lastSent));
    EXPECT_EQ(received, expected);
    EXPECT_GT(server.DroppedFrames.load(), 0);

    // What the deaf peer gets when it reads again are whole commands only (a command begun
    // before it stopped is finished before the next one).
    // Its backlog reaches it at the system's pace; commands sent meanwhile may still drop.
    std::string late;
    ASSERT_TRUE(WaitFor(
        [&] {
            late += ReadFor(deaf.Get(), 50);
            bool sent = false;
            term.SendCommand(40, "#40Send;", sent);
            late += ReadFor(deaf.Get(), 50);
            return late.size() >= 8 && late.compare(late.size() - 8, 8, "#40Send;") == 0;
        },
        std::chrono::seconds(60)))
        << late.size() << " bytes, ending " << late.substr(late.size() > 40 ? late.size() - 40 : 0);
    std::size_t pos = 0;
    while (pos < late.size()) {
        const std::size_t end = late.find(';', pos);
        ASSERT_NE(end, std::string::npos) << "a command was cut";
        ASSERT_EQ(late.compare(pos, 4, "#40S"), 0) << "a command was cut at " << pos;
        pos = end + 1;
    }
}

TEST_F(TcpPortTest, ServerTakesNoMorePeersThanAllowedAndOnlyFromTheNamedHost)
{
    auto& server = AddServer();
    server.MaxClients = 2;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    const uint16_t port = server.ListeningPort();
    TestFd a = ConnectTo(port), b = ConnectTo(port);
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 2; }));
    TestFd third = ConnectTo(port);
    ASSERT_TRUE(third.Valid());
    EXPECT_TRUE(ClosedByOtherEnd(third.Get()));
    EXPECT_EQ(server.RefusedPeers, 1);
    EXPECT_EQ(server.PeerCount, 2);
    term.Disconnect();

    server.MaxClients = 8;
    server.AcceptFrom = "127.0.0.2";
    term.Connect();
    ASSERT_TRUE(term.Connected());
    const uint16_t port2 = server.ListeningPort();
    TestFd stranger = ConnectTo(port2, "127.0.0.1");
    ASSERT_TRUE(stranger.Valid());
    EXPECT_TRUE(ClosedByOtherEnd(stranger.Get()));
    EXPECT_EQ(server.RefusedPeers, 1);
    TestFd known = ConnectTo(port2, "127.0.0.2");
    ASSERT_TRUE(known.Valid());
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 1; }));
    SendAll(known.Get(), "#8F8;");
    ASSERT_TRUE(ValueBecomes(8, 8));
}

TEST_F(TcpPortTest, ServerListenFailuresSayWhy)
{
    TestFd taken = ListenOn();
    struct Case {
        const char* host;
        std::string port;
        TPortFailureKind kind;
    } cases[] = {
        {"127.0.0.1", std::to_string(LocalPort(taken.Get())), TPortFailureKind::PortInUse},
        // A documentation address: never one of this machine's, and binding sends nothing.
        {"192.0.2.1", "0", TPortFailureKind::AddressNotLocal},
        {"not an address", "0", TPortFailureKind::BadLocalAddress},
        {"127.0.0.1", "x", TPortFailureKind::BadLocalPort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.port);
        auto& server = AddServer();
        server.Host = c.host;
        server.Port = c.port;
        term.Connect();
        EXPECT_FALSE(term.Connected());
        EXPECT_EQ(server.Failure.Kind, c.kind);
        ports.Remove(server);
    }
}
