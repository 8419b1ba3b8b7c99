/*
 * Drives the serial interface over pseudo-terminals: a test writes raw bytes on the controlling
 * side and checks the channels, feeds, lamps and failures that result. The fixture puts one port
 * into a port list and a terminal and gives it the pseudo-terminal's name, and each test that
 * needs a line connects it itself. Received data turns up asynchronously, so the tests poll for it
 * and take the terminal's lock to look at channels. A lost line is only noticed once the
 * connection loop is stepped, which the test does by hand. The last two tests need no line: they
 * check how error numbers become failures and how stable link names are matched to devices.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "ports/uComPort.h"
#include "ports/uSerialLine.h"
#include "support/fakes.h"
#include "support/wait.h"

namespace {

// A pseudo-terminal pair: the interface opens the device side, the test plays the remote
// device on the controlling side.
class PtyPair {
public:
    // If openpty fails, Master stays -1 and DeviceName stays empty, which a test can check before
    // connecting.
    PtyPair()
    {
        int device = -1;
        char name[256] = {};
        if (openpty(&Master, &device, name, nullptr, nullptr) == 0) {
            DeviceName = name;
            // The interface opens the device side by name, so this descriptor is not needed.
            // Closing it leaves the interface as the only holder of that side.
            close(device);
        }
    }
    ~PtyPair() { HangUp(); }

    // A short write counts as a failure. ASSERT_EQ leaves only this function, so the calling test
    // runs on after it.
    void Write(const std::string& bytes) const { ASSERT_EQ(write(Master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // Reads what the interface wrote until `count` bytes arrived or a time limit passed.
    std::string Read(std::size_t count) const
    {
        std::string out;
        char buf[512];
        while (out.size() < count) {
            pollfd p{Master, POLLIN, 0};
            // The five seconds apply to each wait, not to the whole call. On a timeout the caller
            // gets what has arrived so far, so it must check the length or content.
            if (poll(&p, 1, 5000) <= 0)
                break;
            ssize_t n = read(Master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, n);
        }
        return out;
    }
    // Resetting Master makes a second call harmless: the destructor calls this again after a test
    // has already hung up, and must not close a descriptor number that may since belong to
    // something else.
    void HangUp()
    {
        if (Master >= 0)
            close(Master);
        Master = -1;
    }

    int Master = -1;
    std::string DeviceName;
};

class ComPortTest : public testing::Test {
protected:
    ComPortTest()
    {
        term.SetUi(&ui);
        port = &ports.Add<TComPort>();
        port->PortName = pty.DeviceName;
    }
    // Disconnects while all members still exist. Members are destroyed in reverse order, so the
    // pseudo-terminal would otherwise go before the port list and the terminal.
    ~ComPortTest() override
    {
        term.Disconnect();
        ports.Clear();
    }

    // Takes the lock anew for each look and frees it between looks, so that reception can go on
    // while the test waits.
    bool Text(int channel, const std::string& text)
    {
        return WaitFor([&] {
            std::lock_guard<std::mutex> g(term.Lock);
            return term.ChannelText(channel) == text;
        });
    }
    // Declared before the terminal, which is given its address, and so destroyed after it.
    FakeTerminalUi ui;
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
    PtyPair pty;
    TComPort* port = nullptr;
};

} // namespace

TEST_F(ComPortTest, DefaultsAndInfo)
{
    TComPort fresh;
    EXPECT_EQ(fresh.PortName, "COM5");
    EXPECT_EQ(fresh.Parity, 'N');
    EXPECT_EQ(fresh.BaudRate, 115200);
    EXPECT_EQ(fresh.DataBits, 8);
    // A code, not a count: 1 means one and a half stop bits, as the refused settings further down
    // show.
    EXPECT_EQ(fresh.StopBits, 0);
    EXPECT_FALSE(fresh.FilterActive);
    fresh.PortName = "/dev/ttyS0";
    fresh.BaudRate = 9600;
    EXPECT_EQ(fresh.GetInfo(), "/dev/ttyS0 | 9600");
    fresh.Disconnect(); // never opened: nothing happens
    EXPECT_FALSE(fresh.Connected);
}

TEST_F(ComPortTest, FramesArriveInPiecesOverARealLine)
{
    ASSERT_FALSE(pty.DeviceName.empty());
    term.Connect();
    ASSERT_TRUE(term.Connected());
    EXPECT_EQ(portUi.Boxes[0]->Lamp, -1); // lamps hidden after a good connect

    // The pause makes it likely that the frame is read in two pieces, so its start must be
    // remembered. The line feed is dropped from the text and the carriage return is kept.
    pty.Write("#5S");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pty.Write("Zeile\r\n;");
    EXPECT_TRUE(Text(5, "Zeile\r"));

    // Bytes before '#' are skipped, the tab inside the text is dropped, and a decimal comma is
    // accepted: "1,5" is stored as 1.5.
    pty.Write("garbage#6Sa\tb;#7F1,5;");
    EXPECT_TRUE(Text(6, "ab"));
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> g(term.Lock);
        return term.ChannelValue(7) == 1.5;
    }));
}

TEST_F(ComPortTest, TerminalViewGetsBytesAndFrames)
{
    ports.SelectTerminalPort(1);
    term.Connect();
    ASSERT_TRUE(term.Connected());
    pty.Write("x#8F2;");
    // Both strings live outside the polled function, so pieces read in different rounds add up.
    // The characters include the stray 'x', while the frame feed holds only the complete frame, in
    // quotes.
    std::string chars, frames;
    ASSERT_TRUE(WaitFor([&] {
        char c;
        if (term.Feed.Chars.BeginRead())
            while (term.Feed.Chars.Read(c))
                chars += c;
        std::string t;
        bool f;
        if (term.Feed.Frames.BeginRead())
            while (term.Feed.Frames.Read(t, f))
                frames += t;
        // The feed takes the bytes and the frame in its own order: wait for both.
        return frames == "'#8F2;'" && chars == "x#8F2;";
    }));
    EXPECT_EQ(chars, "x#8F2;");
    EXPECT_EQ(frames, "'#8F2;'");
}

TEST_F(ComPortTest, WriteDuringAnArrivingFrame)
{
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // The first half of a frame that ends with "23;" below. The command sent in between must not
    // disturb the half-received number: "1" and "23" still give 123.
    pty.Write("#9F1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bool sent = false;
    term.SendCommand(20, NumericFrame(20, 5), sent);
    EXPECT_TRUE(sent);
    EXPECT_EQ(pty.Read(6), "#20F5;");
    pty.Write("23;");
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> g(term.Lock);
        return term.ChannelValue(9) == 123;
    }));
}

TEST_F(ComPortTest, ConcurrentWritersNeverInterleave)
{
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // Both frames are 4 + 200 + 1 = 205 bytes long, so the received stream can be checked in steps
    // of one length.
    const std::string a = "#60S" + std::string(200, 'a') + ";";
    const std::string b = "#61S" + std::string(200, 'b') + ";";
    constexpr int Rounds = 50;
    std::thread other([&] {
        for (int i = 0; i < Rounds; ++i) {
            // Only this thread takes the lock; the main thread sends without it. Whole frames
            // therefore depend on Send() itself keeping writers apart.
            std::lock_guard<std::mutex> g(term.Lock); // forwarding senders hold the lock too
            port->Send(b);
        }
    });
    std::string got;
    // Reads while the writers are busy: 50 rounds of 410 bytes make 20500 bytes, and with nobody
    // reading the line could fill up.
    std::thread reader([&] { got = pty.Read(Rounds * (a.size() + b.size())); });
    for (int i = 0; i < Rounds; ++i)
        port->Send(a);
    other.join();
    reader.join();
    ASSERT_EQ(got.size(), Rounds * (a.size() + b.size()));
    for (std::size_t pos = 0; pos < got.size(); pos += a.size()) {
        std::string frame = got.substr(pos, a.size());
        EXPECT_TRUE(frame == a || frame == b) << "interleaved at " << pos;
    }
}

TEST_F(ComPortTest, HangUpEndsTheConnectionAndDropsTheCutFrame)
{
    term.Connect();
    ASSERT_TRUE(term.Connected());
    pty.Write("#11F12");
    // Gives the cut frame time to arrive before the line closes, so that the port holds an
    // unfinished number when the failure comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pty.HangUp();
    // The window's loop timer calls this every 10 ms.
    EXPECT_TRUE(WaitFor([&] {
        term.ConnectionLoopStep();
        return !term.Connected();
    }));
    // The port's thread is gone by now, so the channel value below is read without the lock.
    EXPECT_EQ(port->Thread, nullptr);
    EXPECT_FALSE(port->Connected);
    // The line that ended the connection says so, with its lamp.
    EXPECT_EQ(port->Failure.Kind, TPortFailureKind::LineLost);
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampRed);
    // "#11F12" was cut by the failure: not stored as 12.
    EXPECT_EQ(term.ChannelValue(11), 0);
}

TEST_F(ComPortTest, DevicesThatCannotBeOpenedOrConfigured)
{
    struct {
        const char* name;
        std::string device;
        char parity;
        int stopBits;
        TPortFailureKind kind;
    } cases[] = {
        {"missing device", "/nonexistent/quendar-tty", 'N', 0, TPortFailureKind::DeviceMissing},
        {"not a terminal", "/dev/null", 'N', 0, TPortFailureKind::NotSerial},
        {"unknown parity", pty.DeviceName, 'X', 0, TPortFailureKind::SettingsRefused},
        {"one and a half stop bits", pty.DeviceName, 'N', 1, TPortFailureKind::SettingsRefused},
    };
    // One port serves all rows, so each row sets name, parity and stop bits anew. It is the only
    // interface, so its failure leaves the terminal unconnected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port->PortName = c.device;
        port->Parity = c.parity;
        port->StopBits = c.stopBits;
        term.Connect();
        EXPECT_FALSE(term.Connected());
        EXPECT_FALSE(port->Connected);
        EXPECT_EQ(portUi.Boxes[0]->Lamp, LampRed);
        EXPECT_EQ(port->Thread, nullptr);
        EXPECT_EQ(port->Failure.Kind, c.kind);
        // The subject is the device name even where the settings were refused, not the device.
        EXPECT_EQ(port->Failure.Subject, c.device);
    }
    // Other settings of a pseudo-terminal are taken.
    port->PortName = pty.DeviceName;
    port->Parity = 'E';
    port->StopBits = 2;
    port->BaudRate = 9600;
    port->DataBits = 7;
    term.Connect();
    EXPECT_TRUE(term.Connected());
    // The failure left by the last refused row must be gone after a good connect.
    EXPECT_FALSE(port->Failure);
}

// An error without a kind of its own, here EMFILE, becomes Other, but the number is kept.
TEST(SerialFailure, ErrorsInTheUsersTerms)
{
    struct {
        int error;
        TPortFailureKind kind;
    } cases[] = {
        {ENOENT, TPortFailureKind::DeviceMissing}, {EACCES, TPortFailureKind::NoPermission},
        {EBUSY, TPortFailureKind::DeviceBusy},     {EIO, TPortFailureKind::LineLost},
        {EMFILE, TPortFailureKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const TPortFailure f = SerialFailure(c.error, "/dev/ttyUSB0");
        EXPECT_EQ(f.Kind, c.kind);
        EXPECT_EQ(f.Error, c.error);
        EXPECT_EQ(f.Subject, "/dev/ttyUSB0");
    }
    // Error 0 gives a failure that tests as false, meaning none.
    EXPECT_FALSE(SerialFailure(0, "/dev/ttyUSB0"));
    EXPECT_EQ(DefaultSerialDevice({}), "/dev/ttyUSB0");
    EXPECT_EQ(DefaultSerialDevice({"/dev/ttyACM0", "/dev/ttyS0"}), "/dev/ttyACM0");
}

TEST(SerialDevices, StableNamesAreTheLinksThatLeadToEachDevice)
{
    // Stand-ins: two "devices" as plain files and a by-id folder of links, relative and
    // absolute, beside a dangling link and a link to something not listed.
    char pattern[] = "/tmp/quendar-byid-XXXXXX";
    // mkdtemp writes the chosen name into the array, so it has to be writable and not a string
    // literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "dev" / "serial" / "by-id");
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "other"})
        std::ofstream(root / "dev" / name) << "";
    const auto byId = root / "dev" / "serial" / "by-id";
    std::filesystem::create_symlink("../../ttyUSB1", byId / "usb-Maker_Adapter_B-if00-port0");
    std::filesystem::create_symlink(root / "dev" / "ttyUSB0", byId / "usb-Maker_Adapter_A-if00-port0");
    std::filesystem::create_symlink("../../gone", byId / "usb-Unplugged-if00");
    std::filesystem::create_symlink("../../other", byId / "usb-Not_Listed-if00");

    std::vector<TSerialDevice> devices = {{(root / "dev" / "ttyUSB0").string(), {}, {}},
                                          {(root / "dev" / "ttyUSB1").string(), {}, {}},
                                          {(root / "dev" / "ttyACM0").string(), {}, {}},
                                          {(root / "dev" / "missing").string(), {}, {}}};
    // Fills in the names in place, going by where each link leads: the link to ttyUSB1 was made
    // first, yet it belongs to the second entry. An entry without a link keeps an empty name,
    // whether or not its file exists.
    TSerialLine::FindStableNames(devices, byId.string());
    EXPECT_EQ(devices[0].StableName, (byId / "usb-Maker_Adapter_A-if00-port0").string());
    EXPECT_EQ(devices[1].StableName, (byId / "usb-Maker_Adapter_B-if00-port0").string());
    EXPECT_EQ(devices[2].StableName, "");
    EXPECT_EQ(devices[3].StableName, "");

    // Without a by-id folder (no adapter plugged in) nothing changes.
    std::vector<TSerialDevice> none = {{(root / "dev" / "ttyUSB0").string(), {}, {}}};
    TSerialLine::FindStableNames(none, (root / "absent").string());
    EXPECT_EQ(none[0].StableName, "");
    std::filesystem::remove_all(root);
}
