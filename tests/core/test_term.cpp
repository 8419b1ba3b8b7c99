#include <gtest/gtest.h>

#include <regex>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/uFraming.h"
#include "core/uRecordFile.h"
#include "core/uTerm.h"
#include "project/uFileHandling.h"
#include "support/fakes.h"
#include "support/filelimit.h"

namespace {

// The box as a list of cells ("c:x" or "s:hex symbol") and the list as rows.
class RecordingView : public ITermView {
public:
    void AddChar(unsigned char b) override { Cells.push_back("c:" + std::string(1, static_cast<char>(b))); }
    void AddSpecial(unsigned char b, char16_t symbol) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "s:%02X:%04X", b, static_cast<unsigned>(symbol));
        Cells.emplace_back(text);
    }
    void AddGlyph(unsigned char b, char32_t glyph) override
    {
        char text[24];
        std::snprintf(text, sizeof text, "g:%02X:%X", b, static_cast<unsigned>(glyph));
        Cells.emplace_back(text);
    }
    void AddCommandRow(const std::string& row, bool forwarded) override { Rows.push_back(row + (forwarded ? " x" : "")); }
    void ClearView() override
    {
        Cells.clear();
        Rows.clear();
        ++Clears;
    }
    void ShowNewest() override { ++Newest; }

    // The ordinary cells joined, special cells as '.'.
    std::string Plain() const
    {
        std::string s;
        for (const auto& c : Cells)
            s += c[0] == 'c' ? c[2] : '.';
        return s;
    }

    std::vector<std::string> Cells;
    std::vector<std::string> Rows;
    int Clears = 0;
    int Newest = 0;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

class TermTest : public testing::Test {
protected:
    TermTest()
    {
        dir = testing::TempDir() + "quendar-term-" + std::to_string(::getpid()) + "/";
        std::system(("mkdir -p " + dir).c_str());
        a = &ports.Add<FakePort>();
        b = &ports.Add<FakePort>();
        view.Rows.clear();
        tv.View = &view;
        tv.ProjectFolder = &dir;
    }
    ~TermTest() override
    {
        tv.StopCapture();
        ports.Clear();
    }
    // What a receive thread of `port` does with bytes read from the line.
    void Receive(TQDPort* port, const std::string& bytes)
    {
        port->FeedBytes(parsers[port == a ? 0 : 1], bytes.data(), bytes.size(), false);
    }

    std::string dir;
    TTerminal term;
    TPortList ports{term};
    TTerm tv{term};
    RecordingView view;
    FakePort* a = nullptr;
    FakePort* b = nullptr;
    TFrameParser parsers[2];
};

} // namespace

TEST(TermCells, EveryByteIsOneCellWithControlPictures)
{
    struct {
        unsigned char byte;
        const char* cell;
    } cases[] = {
        {'#', "c:#"},        {'A', "c:A"},          {' ', "c: "},          {0x00, "s:00:2400"},
        {'\r', "s:0D:240D"}, {'\n', "s:0A:240A"},   {0x1F, "s:1F:241F"},   {0x7F, "s:7F:2421"},
        {0x80, "c:\x80"},    {0xFF, "c:\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        RecordingView v;
        TTerm::ShowByte(v, c.byte);
        ASSERT_EQ(v.Cells.size(), 1u);
        EXPECT_EQ(v.Cells[0], c.cell);
    }
}

// Text in UTF-8 shows as its characters; every byte keeps its own cell (and hex value), and
// whatever is not well-formed UTF-8 shows byte by byte as before.
TEST_F(TermTest, Utf8CharactersShowOnTheirFirstByte)
{
    struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> cells;
    } cases[] = {
        {"two bytes", "L\xC3\xA4u", {"c:L", "g:C3:E4", "g:A4:0", "c:u"}},
        {"three bytes", "\xE2\x82\xAC", {"g:E2:20AC", "g:82:0", "g:AC:0"}},
        {"four bytes", "\xF0\x9F\x98\x80", {"g:F0:1F600", "g:9F:0", "g:98:0", "g:80:0"}},
        {"Chinese", "\xE4\xB8\xAD", {"g:E4:4E2D", "g:B8:0", "g:AD:0"}},
        {"broken off", "\xC3" "A", {"c:\xC3", "c:A"}},
        {"lead after lead", "\xC3\xC3\xA4", {"c:\xC3", "g:C3:E4", "g:A4:0"}},
        {"lone continuation", "\x80", {"c:\x80"}},
        {"overlong", "\xE0\x80\x80", {"c:\xE0", "c:\x80", "c:\x80"}},
        {"overlong two", "\xC0\xAF", {"c:\xC0", "c:\xAF"}},
        {"surrogate", "\xED\xA0\x80", {"c:\xED", "c:\xA0", "c:\x80"}},
        {"beyond range", "\xF4\x90\x80\x80", {"c:\xF4", "c:\x90", "c:\x80", "c:\x80"}},
        {"control inside", "\xC3\n", {"c:\xC3", "s:0A:240A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView v;
        tv.View = &v;
        tv.Clear();
        for (unsigned char b : c.bytes)
            tv.Show(b);
        tv.FlushPendingBytes();
        EXPECT_EQ(v.Cells, c.cells);
    }
    tv.View = &view;
}

TEST_F(TermTest, ACharacterSplitBetweenDrainsIsJoinedAndOneCutShortShowsAsBytes)
{
    tv.SetActive(true);
    Receive(a, "\xC3");
    tv.Update();
    EXPECT_TRUE(view.Cells.empty());
    Receive(a, "\xA4");
    tv.Update();
    EXPECT_EQ(view.Cells, (std::vector<std::string>{"g:C3:E4", "g:A4:0"}));

    Receive(a, "\xE2\x82");
    tv.Update();
    tv.Update(); // nothing more came within a drain
    EXPECT_EQ(view.Cells, (std::vector<std::string>{"g:C3:E4", "g:A4:0", "c:\xE2", "c:\x82"}));
}

TEST_F(TermTest, AFrameWithCrLfGivesSevenCellsAndOneMarkedRow)
{
    FakeElement user;
    user.CompiledOk = true;
    term.Channel(5).triggerList.Add(&user);
    tv.SetActive(true);
    EXPECT_TRUE(a->TerminalFeed);
    EXPECT_FALSE(b->TerminalFeed);
    Receive(a, "#5F1;\r\n");
    Receive(a, "#6F2;");
    tv.Update();
    term.Channel(5).triggerList.Remove(&user);
    EXPECT_EQ(view.Cells, (std::vector<std::string>{"c:#", "c:5", "c:F", "c:1", "c:;", "s:0D:240D", "s:0A:240A", "c:#",
                                                    "c:6", "c:F", "c:2", "c:;"}));
    // The mark tells which command reached an instrument.
    EXPECT_EQ(view.Rows, (std::vector<std::string>{"1 | '#5F1;' x", "2 | '#6F2;'"}));
}

// A datagram's frames reach the view in one hand-over; one with more frames than a hand-over
// holds still lists every frame, in order, and its bytes and mark once.
TEST_F(TermTest, ADatagramOfManyFramesListsThemAllInOrder)
{
    tv.SetActive(true);
    std::string datagram;
    for (int i = 0; i < 70; ++i)
        datagram += "#" + std::to_string(100 + i) + "F" + std::to_string(i) + ";";
    a->FeedDatagram(parsers[0], datagram.data(), datagram.size());
    tv.Update();
    EXPECT_EQ(tv.CommandCounter(), 70);
    ASSERT_EQ(view.Rows.size(), TTerm::HeldCommands);
    EXPECT_EQ(view.Rows.front(), "20 | '#119F19;'");
    EXPECT_EQ(view.Rows.back(), "70 | '#169F69;'");
    EXPECT_EQ(view.Plain(), datagram + "|");
}

TEST_F(TermTest, NumberingKeepsCountingPastTheListLength)
{
    tv.SetActive(true);
    for (int i = 1; i <= 53; ++i) {
        Receive(a, "#" + std::to_string(50 + i) + "F1;");
        // More commands than the frame buffer holds between two drains would be lost.
        if (i % 20 == 0)
            tv.Update();
    }
    tv.Update();
    ASSERT_EQ(view.Rows.size(), 53u);
    EXPECT_EQ(view.Rows[51], "52 | '#102F1;'");
    EXPECT_EQ(view.Rows[52], "53 | '#103F1;'");
    EXPECT_EQ(tv.CommandCounter(), 53);
}

TEST_F(TermTest, ChangingTheInterfaceClearsAndRenumbers)
{
    tv.SetActive(true);
    Receive(a, "#60F1;");
    tv.Update();
    Receive(a, "#61F1;"); // still waiting in the buffers at the change
    ASSERT_EQ(view.Rows.size(), 1u);

    tv.InterfaceChosen(1);
    EXPECT_EQ(view.Clears, 1);
    EXPECT_FALSE(a->TerminalFeed);
    EXPECT_TRUE(b->TerminalFeed);
    // A receive thread of the old interface that looked at its flag just before the change.
    a->TerminalFeed = true;
    Receive(a, "#62F1;");
    Receive(b, "#70F1;");
    tv.Update();
    EXPECT_EQ(view.Plain(), "#70F1;");
    EXPECT_EQ(view.Rows, std::vector<std::string>{"1 | '#70F1;'"});

    // Choosing the same interface again changes nothing.
    tv.InterfaceChosen(1);
    EXPECT_EQ(view.Clears, 1);
}

TEST_F(TermTest, ClearDropsWhatWaitsInTheBuffers)
{
    tv.SetActive(true);
    Receive(a, "#60F1;");
    tv.Update();
    Receive(a, "old");
    tv.Clear();
    Receive(a, "new");
    tv.Update();
    EXPECT_EQ(view.Plain(), "new");
    EXPECT_EQ(tv.CommandCounter(), 0);
}

TEST_F(TermTest, UntickingStopsTheFeedAndKeepsWhatWasBuffered)
{
    tv.SetActive(true);
    Receive(a, "kept");
    tv.SetActive(false);
    EXPECT_FALSE(a->TerminalFeed);
    EXPECT_FALSE(b->TerminalFeed);
    Receive(a, "lost");
    tv.Update(); // inactive: nothing is drained
    EXPECT_TRUE(view.Cells.empty());
    tv.SetActive(true);
    tv.Update();
    EXPECT_EQ(view.Plain(), "kept");
}

TEST_F(TermTest, InterfaceListShrinkingFallsBackToTheFirst)
{
    tv.SetActive(true);
    tv.InterfaceChosen(1);
    EXPECT_TRUE(b->TerminalFeed);
    ports.Remove(*b);
    b = nullptr;
    tv.InterfaceListChanged(1);
    EXPECT_EQ(tv.SelectedInterface(), 0);
    EXPECT_TRUE(a->TerminalFeed);
}

TEST_F(TermTest, PauseHoldsTheNewestAndShowsThemOnRelease)
{
    tv.SetActive(true);
    Receive(a, "before");
    tv.Update();
    tv.SetPaused(true);
    // More than the box keeps: only the newest bytes are held.
    const std::string flood(TTerm::HeldBytes + 500, 'z');
    for (std::size_t i = 0; i < flood.size(); i += 900) {
        Receive(a, flood.substr(i, 900));
        tv.Update();
    }
    Receive(a, "#60F1;");
    tv.Update();
    EXPECT_EQ(view.Plain(), "before");
    EXPECT_TRUE(view.Rows.empty());
    tv.SetPaused(false);
    EXPECT_EQ(view.Newest, 1);
    EXPECT_EQ(view.Cells.size(), 6 + TTerm::HeldBytes);
    EXPECT_EQ(view.Plain().substr(view.Cells.size() - 6), "#60F1;");
    EXPECT_EQ(view.Rows, std::vector<std::string>{"1 | '#60F1;'"});
}

TEST_F(TermTest, CaptureIsByteIdenticalAndIndependentOfTheDisplay)
{
    tv.SetCaptureFileName("cap.bin");
    tv.SetCapturing(true);
    // Capturing alone feeds from the chosen interface; the display stays off.
    EXPECT_TRUE(a->TerminalFeed);
    Receive(a, "before the file opens");
    tv.Connected = true;
    tv.StartCapture();
    ASSERT_TRUE(tv.CaptureOpen());
    std::string sent;
    for (int i = 0; i < 256; ++i)
        sent += static_cast<char>(i);
    sent += "#5F1;\r\n#6S\tx;";
    Receive(a, sent);
    Receive(b, "other interface");
    tv.Update();
    EXPECT_TRUE(view.Cells.empty());
    Receive(a, "tail");
    tv.StopCapture(); // drains before closing
    EXPECT_EQ(ReadFile(dir + "cap.bin"), sent + "tail");

    // The next capture of the same run appends, after a header line of its own: two
    // sessions never read as one stream.
    tv.CaptureSource = "UDP 127.0.0.1 /15006";
    tv.StartCapture();
    Receive(a, "again");
    tv.StopCapture();
    std::string second = ReadFile(dir + "cap.bin").substr(sent.size() + 4);
    EXPECT_TRUE(std::regex_match(second, std::regex("--- \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d UDP 127\\.0\\.0\\.1 /15006 ---\nagain")))
        << second;

    // A file chosen to go on: appended after a header; chosen to start anew: emptied.
    for (bool append : {true, false}) {
        SCOPED_TRACE(append ? "append" : "overwrite");
        WriteFile(dir + "old.bin", "earlier session");
        tv.SetCaptureFileName("old.bin", append);
        tv.StartCapture();
        Receive(a, "new");
        tv.StopCapture();
        const std::string text = ReadFile(dir + "old.bin");
        if (append)
            EXPECT_TRUE(text.starts_with("earlier session--- ") && text.ends_with(" ---\nnew")) << text;
        else
            EXPECT_EQ(text, "new");
    }

    // Unticking stops both capture and feed.
    tv.SetCapturing(false);
    EXPECT_FALSE(a->TerminalFeed);
}

TEST_F(TermTest, StaleWritersNeverReachTheBuffersAfterASwitch)
{
    tv.SetActive(true);
    std::atomic<bool> stop{false};
    // A receive thread of interface a that keeps writing, flag or not.
    TFeedFrames noFrames;
    std::thread writer([&] {
        while (!stop.load())
            term.Feed.WriteRead(a, noFrames, "A", 1, 1, 0);
    });
    while (!term.Feed.Chars.BeginRead())
        std::this_thread::yield();
    tv.InterfaceChosen(1);
    term.Feed.WriteRead(b, noFrames, "B", 1, 1, 0);
    stop = true;
    writer.join();
    tv.Update();
    EXPECT_EQ(view.Plain(), "B");
}

TEST_F(TermTest, ACaptureThatCannotOpenSaysWhyAndNeverBlocks)
{
    const std::string pipe = dir + "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink((dir + "nowhere/x").c_str(), (dir + "dangling").c_str()), 0);
    struct {
        const char* name;
        int error;
    } cases[] = {
        {"pipe", NotARegularFile}, // a named pipe without a reader would hold the window
        {"folder", NotARegularFile},
        {"dangling", ENOENT},
        {"nowhere/cap.bin", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tv.SetCaptureFileName(dir + c.name);
        tv.SetCapturing(true);
        tv.Connected = true;
        tv.StartCapture();
        EXPECT_FALSE(tv.CaptureOpen());
        EXPECT_EQ(tv.CaptureError(), c.error);
        tv.StopCapture();
        tv.SetCapturing(false);
    }
    // A good name clears the reason.
    tv.SetCaptureFileName("cap.bin");
    tv.SetCapturing(true);
    tv.StartCapture();
    EXPECT_TRUE(tv.CaptureOpen());
    EXPECT_EQ(tv.CaptureError(), 0);
}

TEST_F(TermTest, BytesTheCaptureCouldNotWriteAreCountedAndTheReasonKept)
{
    // A file size limit stands in for a full disk: writes beyond it fail.
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Set);
        tv.SetCaptureFileName("full.bin");
        tv.SetCapturing(true);
        tv.Connected = true;
        tv.StartCapture();
        ASSERT_TRUE(tv.CaptureOpen());
        Receive(a, std::string(600, 'x'));
        tv.Update();
        EXPECT_EQ(tv.CaptureError(), 0);
        Receive(a, std::string(900, 'y'));
        tv.Update();
    }
    EXPECT_EQ(tv.CaptureError(), EFBIG);
    EXPECT_EQ(tv.CaptureLost(), 500);
    tv.StopCapture();
    EXPECT_EQ(ReadFile(dir + "full.bin").size(), 1000u);
}
