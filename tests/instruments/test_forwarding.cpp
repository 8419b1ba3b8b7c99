#include <gtest/gtest.h>

#include <QLabel>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "core/uCommandQueue.h"
#include "instruments/uQDFileRec.h"
#include "instruments/uQDInOut.h"
#include "ports/uUDPPort.h"
#include "support/guifixture.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

// Two UDP interfaces on loopback: values arrive on A from its device, forwarded frames go out
// to both devices (or only to those whose filter admits the channel).
class Forwarding : public GuiFixture {
protected:
    TUDPPort* AddPort(Peer& device)
    {
        auto* port = &Ports.Add<TUDPPort>();
        port->LocalPort = "0";
        port->ClientPort = device.PortText();
        return port;
    }
    void Connect()
    {
        CompileAll(Term);
        Term.Connect();
        ASSERT_TRUE(Term.Connected());
    }
    void FromDeviceA(const std::string& datagram) { DeviceA.SendTo(A->Thread->Self, datagram); }

    Peer DeviceA, DeviceB;
    TUDPPort* A = AddPort(DeviceA);
    TUDPPort* B = AddPort(DeviceB);
};

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> DataLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("--- ", 0) != 0)
            lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(Forwarding, ComputedValuesGoOutOnTheOutputChannel)
{
    B->FilterActive = true;
    B->FilterLow = 100;
    B->FilterHigh = 199;
    TQDInOut* io = TQDInOut::ElemCreate(Book->Current);
    io->SetSource("#5*2");
    io->SetOutSource("#20");
    TQDInOut* wide = TQDInOut::ElemCreate(Book->Current);
    wide->SetSource("#6");
    wide->SetOutSource("#150");
    Connect();

    FromDeviceA("#5F3;");
    EXPECT_EQ(DeviceA.Receive(), "#20F6;");
    EXPECT_EQ(DeviceB.Receive(), "#20F6;"); // channel 20 is a broadcast channel

    // A plain channel input relays texts as well; the other interface's filter admits 150.
    FromDeviceA("#6SHallo;");
    EXPECT_EQ(DeviceA.Receive(), "#150SHallo;");
    EXPECT_EQ(DeviceB.Receive(), "#150SHallo;");

    // A computed input does not relay texts; a suppressed trigger forwards nothing.
    FromDeviceA("#5SText;/#5F4;#6F7;");
    EXPECT_EQ(DeviceA.Receive(), "#150F7;");
    EXPECT_EQ(DeviceA.Receive(200), "");
}

TEST_F(Forwarding, AFrameLongerThanAnyReceiverTakesIsNotSentButCounted)
{
    TQDInOut* io = TQDInOut::ElemCreate(Book->Current);
    io->SetSource("#6");
    io->SetOutSource("#15");
    Connect();

    // 255 characters in: the longest frame a receiver takes. Relayed on channel 15 it is 256.
    const std::string longest(251, 'x');
    ASSERT_EQ(("#6S" + longest + ";").size(), 255u);
    FromDeviceA("#6S" + longest + ";");
    FromDeviceA("#6S" + longest.substr(1) + ";");
    // Only the second one fits; it arrives first and alone.
    EXPECT_EQ(DeviceA.Receive(), "#15S" + longest.substr(1) + ";");
    EXPECT_EQ(DeviceB.Receive(), "#15S" + longest.substr(1) + ";");
    EXPECT_EQ(io->TooLongFrames(), 1);
    EXPECT_EQ(DeviceA.Receive(200), "");
}

TEST_F(Forwarding, ValueResetSendsOnlyWhileConnectedAndEmptyOutputUsesChannelZero)
{
    TQDInOut* io = TQDInOut::ElemCreate(Book->Current);
    io->SetSource("#5*2");
    io->SetOutSource("#20");
    TQDInOut* noOutput = TQDInOut::ElemCreate(Book->Current);
    noOutput->SetSource("#7+1");
    CompileAll(Term);
    io->ResetValue(); // disconnected: nothing
    Connect();
    EXPECT_EQ(DeviceA.Receive(200), "");
    io->ResetValue();
    EXPECT_EQ(DeviceA.Receive(), "#20F0;");
    FromDeviceA("#7F1;");
    EXPECT_EQ(DeviceA.Receive(), "#0F2;");
}

TEST_F(Forwarding, HiddenInRunShownWhileEditing)
{
    TQDInOut* io = TQDInOut::ElemCreate(Book->Current);
    EXPECT_TRUE(io->HiddenInRun);
    ShowHiddenInstruments(Term, false);
    EXPECT_FALSE(io->isVisible());
    EXPECT_FALSE(io->Output.Element->isVisible());
    ShowHiddenInstruments(Term, true);
    EXPECT_TRUE(io->isVisible());
    EXPECT_FALSE(io->Output.Element->isVisible()); // the output part is never shown on its own
}

namespace {

class Recorder : public Forwarding {
protected:
    Recorder()
    {
        Dir = testing::TempDir() + "quendar-rec-" + std::to_string(::getpid()) + "/";
        std::system(("mkdir -p " + Dir).c_str());
        Project.SetFile(Dir + "panel.qndr");
        Rec = TQDFileRec::ElemCreate(Book->Current);
        Rec->SetSource("#5");
        Rec->SetFileName("values.dat");
    }
    ~Recorder() override { Project.SetFile(""); }

    // Sends the values on channel 5 and waits until the recorder has them all.
    void Record(const std::vector<std::string>& values)
    {
        {
            std::lock_guard<std::mutex> g(Term.Lock);
            Term.Channel(5).value = -1;
        }
        for (const auto& v : values)
            FromDeviceA("#5F" + v + ";");
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard<std::mutex> g(Term.Lock);
            return Term.ChannelValue(5) == std::stod(values.back());
        }));
        Term.RefreshDisplays();
    }
    std::vector<std::string> Lines() { return DataLines(ReadFile(Dir + "values.dat")); }

    std::string Dir;
    TQDFileRec* Rec;
};

} // namespace

TEST_F(Recorder, NumbersAppendsAndStartsAgainAfterReset)
{
    Connect();
    ASSERT_TRUE(Rec->FileOpen());
    Record({"1", "2.5"});
    Term.Disconnect();
    EXPECT_FALSE(Rec->FileOpen());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 1", "2 2.5"}));

    // Reconnecting appends under a new header and the numbering continues.
    Term.Connect();
    Record({"3"});
    Term.Disconnect();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 1", "2 2.5", "3 3"}));
    const std::string text = ReadFile(Dir + "values.dat");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5); // two headers, three values

    // After the value reset the next connection overwrites the file and counts from 1.
    Rec->ResetValue();
    Term.Connect();
    Record({"7"});
    Term.Disconnect();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 7"}));
}

// A run shows that it records: the recorder stays in sight (unless its own setting hides it)
// with a mark counting the lines written while the file is open.
TEST_F(Recorder, ShowsInRunModeWithTheLinesItWrote)
{
    Rec->show();
    ShowHiddenInstruments(Term, false);
    EXPECT_TRUE(Rec->isVisible());
    EXPECT_FALSE(Rec->RecordingMark()->isVisible());
    Connect();
    ASSERT_TRUE(Rec->FileOpen());
    EXPECT_TRUE(Rec->RecordingMark()->isVisible());
    Record({"1", "2", "3"});
    EXPECT_EQ(Rec->RecordingMark()->text(), QString::fromUtf8("\u25CF 3"));
    Term.Disconnect();
    EXPECT_FALSE(Rec->RecordingMark()->isVisible());

    // Its own setting hides it in run mode, as the input/output channel's does.
    TQDFileRec::SettingsTable().Put(*Rec, "hideInRun", true);
    ShowHiddenInstruments(Term, true);
    ShowHiddenInstruments(Term, false);
    EXPECT_FALSE(Rec->isVisible());
    ShowHiddenInstruments(Term, true);
    EXPECT_TRUE(Rec->isVisible());
}

TEST_F(Recorder, LineFormats)
{
    struct {
        bool ordinal, timestamp, csv;
        std::vector<std::string> lines; // the value 3.5; time stamps checked by shape
    } cases[] = {
        {false, false, false, {"3.5"}},
        {false, false, true, {"sep=;", "3.5;"}},
        {true, false, true, {"sep=;", "1;3.5;"}},
        {true, true, false, {"1 T 3.5"}},
        {true, true, true, {"sep=;", "1;T;3.5;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Rec->SetOrdinal(c.ordinal);
        Rec->SetTimestamp(c.timestamp);
        Rec->SetCsv(c.csv);
        Rec->ResetValue();
        Connect();
        Record({"3.5"});
        Term.Disconnect();
        std::vector<std::string> lines = Lines();
        for (std::string& l : lines) {
            // Elapsed seconds with exactly two decimals.
            const auto p = l.find_first_of(" ;");
            const auto q = p == std::string::npos ? p : l.find_first_of(" ;", p + 1);
            if (c.timestamp && q != std::string::npos) {
                const std::string stamp = l.substr(p + 1, q - p - 1);
                EXPECT_EQ(stamp.size() - stamp.find('.'), 3u) << stamp;
                l.replace(p + 1, q - p - 1, "T");
            }
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(RecorderLine, Formats)
{
    struct {
        bool ordinal, timestamp, csv;
        const char* line;
    } cases[] = {
        {true, true, false, "7 12.35 3.5\n"},
        {true, true, true, "7;12.35;3.5;\n"},
        {false, false, false, "3.5\n"},
        {false, false, true, "3.5;\n"},
        {true, false, false, "7 3.5\n"},
        {false, true, false, "12.35 3.5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TQDFileRec::FormatLine(7, 12345, 3.5, c.ordinal, c.timestamp, c.csv), c.line);
    }
}

TEST_F(Recorder, LosesNothingAtHighRates)
{
    // Values far faster than the refresh tick: every one reaches the file, in order.
    Connect();
    constexpr int Count = 200000;
    std::thread sender([this] {
        for (int i = 1; i <= Count; ++i)
            Term.ProcessCommand("#5F" + std::to_string(i) + ";", nullptr, true);
    });
    while (sender.joinable()) {
        Term.RefreshDisplays();
        if (WaitFor([&] { return Term.ChannelValue(5) == Count; }, std::chrono::milliseconds(50)))
            break;
    }
    sender.join();
    Term.Disconnect();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; i += 9973)
        EXPECT_EQ(lines[i], std::to_string(i + 1) + " " + std::to_string(i + 1));
    EXPECT_EQ(Rec->Lost(), 0);
}

TEST_F(Recorder, FileThatCannotBeCreatedRecordsNothing)
{
    Rec->SetFileName(Dir + "no/such/folder/values.dat");
    Connect();
    EXPECT_FALSE(Rec->FileOpen());
    Record({"1"});
    Term.Disconnect();
}

TEST_F(Recorder, APipeOrDeviceRecordsNothingAndTheFaceSaysWhy)
{
    const std::string pipe = Dir + "values.pipe";
    ::unlink(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {pipe, std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        Rec->SetFileName(name);
        EXPECT_TRUE(Rec->GetOpenProblem().isEmpty());
        // A pipe without a reader once held the connect for good.
        Connect();
        EXPECT_FALSE(Rec->FileOpen());
        EXPECT_FALSE(Rec->GetOpenProblem().isEmpty());
        bool shown = false;
        for (const QLabel* label : Rec->findChildren<QLabel*>())
            shown = shown || label->text().contains(Rec->GetOpenProblem());
        EXPECT_TRUE(shown);
        Record({"1"});
        Term.Disconnect();
    }
    // A regular file opens again and the reason goes.
    Rec->SetFileName("values.dat");
    Connect();
    EXPECT_TRUE(Rec->FileOpen());
    EXPECT_TRUE(Rec->GetOpenProblem().isEmpty());
    Term.Disconnect();
    ::unlink(pipe.c_str());
}
