// Lines that misbehave while connected: a far end that stops reading, and a device that goes
// away and comes back. One line's trouble must never hold up the other interfaces.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "support/fakes.h"
#include "support/udppeer.h"
#include "support/wait.h"

extern char** environ;

namespace {

// Relays every text of channel 5 onto channel 6, inside the receive path as an in/out
// channel does.
class Relay : public TElementBase {
public:
    Relay() : TElementBase(ioTextInput)
    {
        CompiledOk = true;
        Channels.Add(5);
    }
    void SetText(std::string_view text) override
    {
        TElementBase::SetText(text);
        bool sent = false;
        Terminal()->SendCommandNoLock(6, TextFrame(6, text), sent);
    }
};

class LineProblems : public testing::Test {
protected:
    LineProblems()
    {
        term.SetUi(&ui);
        term.Adopt(&relay);
        term.Channel(5).triggerList.AddUnique(&relay);
    }
    ~LineProblems() override
    {
        term.Disconnect();
        ports.Clear();
    }
    TUDPPort* AddUdp()
    {
        auto* udp = &ports.Add<TUDPPort>();
        udp->LocalPort = "0";
        udp->ClientPort = device.PortText();
        return udp;
    }
    double Value(int channel)
    {
        std::lock_guard<std::mutex> g(term.Lock);
        return term.ChannelValue(channel);
    }
    // Runs the connection loop as the window's 10 ms timer does while waiting.
    template <class Pred>
    bool LoopUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        return WaitFor(
            [&] {
                term.ConnectionLoopStep();
                return pred();
            },
            limit);
    }
    int64_t Lamp(std::size_t box) const { return portUi.Boxes[box]->Lamp; }
    FakeTerminalUi ui;
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
    Relay relay;
    Peer device;
};

// Reads what is waiting without blocking.
std::size_t Drain(int fd)
{
    std::size_t total = 0;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return total;
        total += static_cast<std::size_t>(n);
    }
}

} // namespace

TEST_F(LineProblems, AStalledSerialLineDropsItsFramesWhileTheRelayKeepsFlowing)
{
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    fcntl(master, F_SETFL, O_NONBLOCK);
    auto* line = &ports.Add<TComPort>();
    line->PortName = name;
    TUDPPort* udp = AddUdp();
    term.Connect();
    ASSERT_TRUE(term.Connected());

    // The far end of the line never reads: far more than any line buffer holds goes out
    // through it, and the UDP device must still get every relayed frame back, in step.
    constexpr int Datagrams = 200, PerDatagram = 5;
    const std::string pad(200, 'p');
    for (int d = 0; d < Datagrams; ++d) {
        std::string datagram;
        for (int k = 0; k < PerDatagram; ++k)
            datagram += "#5S" + std::to_string(d * PerDatagram + k) + pad + ";";
        device.SendTo(udp->Thread->Self, datagram);
        for (int k = 0; k < PerDatagram; ++k)
            ASSERT_EQ(device.Receive(), "#6S" + std::to_string(d * PerDatagram + k) + pad + ";") << d;
    }
    EXPECT_GT(line->DroppedFrames.load(), 0);
    EXPECT_TRUE(line->Stalled.load());
    EXPECT_EQ(udp->DroppedFrames.load(), 0);
    term.ConnectionLoopStep();
    EXPECT_EQ(Lamp(0), LampAttention);
    EXPECT_EQ(Lamp(1), -1);
    EXPECT_TRUE(term.Connected());

    // The stalled line still receives.
    ASSERT_EQ(write(master, "#7F3;", 5), 5);
    EXPECT_TRUE(WaitFor([&] { return Value(7) == 3; }));

    // Once the far end reads again, frames go through and the lamp turns green.
    Drain(master);
    bool sent = false;
    term.SendCommand(6, "#6Sagain;", sent);
    EXPECT_FALSE(line->Stalled.load());
    term.ConnectionLoopStep();
    EXPECT_EQ(Lamp(0), LampGreen);
    std::string tail;
    ASSERT_TRUE(WaitFor([&] {
        char buf[512];
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            tail.append(buf, static_cast<std::size_t>(n));
        return tail.find("#6Sagain;") != std::string::npos;
    }));
    term.Disconnect();
    close(master);
}

namespace {

// A pseudo-terminal pair under two fixed link names, as a USB adapter's stable device name:
// the interface opens one end, the test plays the device on the other.
class SocatPair {
public:
    SocatPair(std::string line, std::string far) : Line(std::move(line)), Far(std::move(far)) {}
    ~SocatPair() { Stop(); }

    bool Start()
    {
        const std::string a = "pty,raw,echo=0,link=" + Line;
        const std::string b = "pty,raw,echo=0,link=" + Far;
        char* argv[] = {const_cast<char*>("socat"), const_cast<char*>(a.c_str()), const_cast<char*>(b.c_str()), nullptr};
        if (posix_spawnp(&Pid, "socat", nullptr, nullptr, argv, environ) != 0) {
            Pid = -1;
            return false;
        }
        if (!WaitFor([&] { return std::filesystem::exists(Line) && std::filesystem::exists(Far); },
                     std::chrono::milliseconds(20000)))
            return false;
        FarFd = open(Far.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return FarFd >= 0;
    }
    // The device goes away: its end closes and the links vanish.
    void Stop()
    {
        if (FarFd >= 0)
            close(FarFd);
        FarFd = -1;
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
        Pid = -1;
        std::error_code ignored;
        std::filesystem::remove(Line, ignored);
        std::filesystem::remove(Far, ignored);
    }
    void Write(const std::string& bytes) const
    {
        ASSERT_EQ(write(FarFd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    const std::string Line;
    const std::string Far;

private:
    pid_t Pid = -1;
    int FarFd = -1;
};

} // namespace

TEST_F(LineProblems, ALineWithAutoReconnectComesBackAloneWhileTheOthersRun)
{
    char pattern[] = "/tmp/quendar-reconnect-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    SocatPair pair(dir + "/line", dir + "/far");
    ASSERT_TRUE(pair.Start()) << "socat is needed for this test";

    auto* line = &ports.Add<TComPort>();
    line->PortName = pair.Line;
    line->AutoReconnect = true;
    TUDPPort* udp = AddUdp();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    pair.Write("#11F1;");
    ASSERT_TRUE(LoopUntil([&] { return Value(11) == 1; }));

    // The device goes away: this interface alone closes and waits with a yellow lamp.
    pair.Stop();
    ASSERT_TRUE(LoopUntil([&] { return line->Reopening(); }));
    EXPECT_TRUE(term.Connected());
    EXPECT_FALSE(line->Connected);
    EXPECT_EQ(Lamp(0), LampAttention);
    // Tries to reopen the missing device for a while: still waiting, the UDP side receives.
    for (int v = 1; v <= 3; ++v) {
        device.SendTo(udp->Thread->Self, "#12F" + std::to_string(v) + ";");
        ASSERT_TRUE(LoopUntil([&] { return Value(12) == v; }));
    }
    EXPECT_TRUE(line->Reopening());
    EXPECT_TRUE(term.Connected());

    // Its name leads nowhere for a while (a link left behind): still waiting, saying why.
    std::filesystem::create_symlink(dir + "/gone", pair.Line);
    ASSERT_TRUE(LoopUntil([&] { return line->Failure.Kind == TPortFailureKind::DeviceMissing; }));
    EXPECT_TRUE(line->Reopening());
    EXPECT_EQ(Lamp(0), LampAttention);
    EXPECT_EQ(line->PortName, pair.Line);
    std::filesystem::remove(pair.Line);

    // The device comes back under the same name: the line opens again and frames flow.
    ASSERT_TRUE(pair.Start());
    ASSERT_TRUE(LoopUntil([&] { return !line->Reopening() && line->Connected; }));
    EXPECT_EQ(Lamp(0), LampGreen);
    int tries = 0;
    ASSERT_TRUE(LoopUntil([&] {
        // Bytes written before the line was read again may be flushed by its setup.
        if (tries++ % 50 == 0)
            pair.Write("#11F2;");
        return Value(11) == 2;
    }));
    device.SendTo(udp->Thread->Self, "#12F4;");
    ASSERT_TRUE(LoopUntil([&] { return Value(12) == 4; }));
    EXPECT_TRUE(term.Connected());

    // Commands go out on the reopened line as well.
    bool sent = false;
    term.SendCommand(20, "#20F5;", sent);
    EXPECT_TRUE(sent);

    term.Disconnect();
    EXPECT_FALSE(line->Reopening());
    pair.Stop();
    std::filesystem::remove_all(dir);
}

TEST_F(LineProblems, WithoutAutoReconnectAFailedLineStillEndsTheConnection)
{
    char pattern[] = "/tmp/quendar-reconnect-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    SocatPair pair(dir + "/line", dir + "/far");
    ASSERT_TRUE(pair.Start()) << "socat is needed for this test";
    auto* line = &ports.Add<TComPort>();
    line->PortName = pair.Line;
    AddUdp();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    pair.Stop();
    EXPECT_TRUE(LoopUntil([&] { return !term.Connected(); }));
    EXPECT_FALSE(line->Reopening());
    std::filesystem::remove_all(dir);
}

// A device replugged gets a new kernel name behind its stable link: the line reopens the stored
// link, which now leads to another pseudo-terminal, and values resume.
TEST_F(LineProblems, ReconnectFollowsTheLinkToTheDevicesNewName)
{
    char pattern[] = "/tmp/quendar-follow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string link = dir + "/usb-Quendar_Bench-if00";
    struct Pty {
        int master = -1, slave = -1;
        char name[128] = {};
        ~Pty() { Close(); }
        void Close()
        {
            for (int* fd : {&master, &slave})
                if (*fd >= 0)
                    close(*fd), *fd = -1;
        }
    } first, second;
    ASSERT_EQ(openpty(&first.master, &first.slave, first.name, nullptr, nullptr), 0);
    std::filesystem::create_symlink(first.name, link);

    auto* line = &ports.Add<TComPort>();
    line->PortName = link;
    line->AutoReconnect = true;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // Only the interface holds the line from here on.
    close(first.slave), first.slave = -1;
    ASSERT_TRUE(LoopUntil([&] {
        (void)!write(first.master, "#11F1;", 6);
        return Value(11) == 1;
    }));

    // Unplugged: the new device exists before the old one is gone, so their names differ.
    ASSERT_EQ(openpty(&second.master, &second.slave, second.name, nullptr, nullptr), 0);
    ASSERT_STRNE(first.name, second.name);
    std::filesystem::create_symlink(second.name, link + ".new");
    std::filesystem::rename(link + ".new", link);
    first.Close();
    ASSERT_TRUE(LoopUntil([&] { return line->Reopening(); }));
    ASSERT_TRUE(LoopUntil([&] { return !line->Reopening() && line->Connected; }));
    EXPECT_EQ(line->PortName, link) << "the stored name is what is reopened";
    close(second.slave), second.slave = -1;
    int tries = 0;
    ASSERT_TRUE(LoopUntil([&] {
        // Bytes written before the line was read again may be flushed by its setup.
        if (tries++ % 50 == 0)
            (void)!write(second.master, "#11F2;", 6);
        return Value(11) == 2;
    }));
    EXPECT_EQ(Lamp(0), LampGreen);
    term.Disconnect();
    std::filesystem::remove_all(dir);
}
