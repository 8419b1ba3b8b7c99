/*
 * Sends channel 0 frames through a terminal into the console and checks both places they end up:
 * the lines on screen and the log file. ProcessCommand hands over the payload, and Update brings
 * it to the view, so a test calls Update before it looks at the lines. The log is open between
 * StartRecording and StopRecording and is read back only after the stop. Showing and recording are
 * switched separately, and a frame is taken if either is on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "core/uConsole.h"
#include "core/uRecordFile.h"

namespace {

// The text area as lines.
class LinesView : public IConsoleView {
public:
    // Needs at least one line to append to, which is why Lines starts with an empty string and is
    // reset to {""} rather than cleared.
    void AppendToLastLine(std::string_view piece) override { Lines.back() += piece; }
    void StartNewLine() override { Lines.emplace_back(); }
    std::vector<std::string> Lines{""};
};

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Drops the "--- date time ---" header lines, which carry the clock.
std::string WithoutHeaders(const std::string& text)
{
    // Every kept line gets a line break, including a last one that had none, so expected texts end
    // in "\n" either way.
    std::string out, line;
    std::istringstream in(text);
    while (std::getline(in, line))
        if (line.rfind("--- ", 0) != 0)
            out += line + "\n";
    return out;
}

class ConsoleTest : public testing::Test {
protected:
    ConsoleTest()
    {
        // The process id keeps test runs at the same time apart. The closing slash is needed
        // because the tests append file names directly.
        dir = testing::TempDir() + "quendar-console-" + std::to_string(::getpid()) + "/";
        std::system(("mkdir -p " + dir).c_str());
        cons.View = &view;
        cons.ProjectFolder = &dir;
        term.SetConsole(&cons);
    }

    std::string dir;
    TTerminal term;
    TCons cons;
    LinesView view;
};

} // namespace

// A break may arrive as a real line feed or as the two characters backslash and n; both start a
// new line. Numbers are appended without a separator, so "12,3" and "4" become "12,34".
TEST_F(ConsoleTest, LineBreaksAndNumbersOnScreen)
{
    struct {
        std::vector<const char*> frames;
        std::vector<std::string> lines;
    } cases[] = {
        {{"#0SHallo;", "#0S Welt\\n;"}, {"Hallo Welt", ""}},
        {{"#0F12,3;", "#0F4;"}, {"12,34"}},
        {{"#0SEins\nZwei;"}, {"Eins", "Zwei"}},
        {{"#0Sa\\nb\\n\\nc;"}, {"a", "b", "", "c"}},
    };
    cons.SetShown(true);
    for (const auto& c : cases) {
        view.Lines = {""};
        for (const char* f : c.frames)
            EXPECT_TRUE(term.ProcessCommand(f, nullptr, true));
        cons.Update();
        EXPECT_EQ(view.Lines, c.lines);
    }
    // Neither shown nor recording: not taken.
    cons.SetShown(false);
    EXPECT_FALSE(term.ProcessCommand("#0Sx;", nullptr, true));
}

TEST_F(ConsoleTest, RecordingAppendsAfterReconnectAndANewNameStartsANewFile)
{
    // Setting the name makes the next start create the file afresh; a start without setting it
    // again appends.
    cons.SetRecordFileName("log.txt");
    cons.SetRecording(true);
    EXPECT_FALSE(cons.FileOpen()); // opened on connect, not before
    cons.StartRecording();
    ASSERT_TRUE(cons.FileOpen());
    term.ProcessCommand("#0Sfirst\\n;", nullptr, true);
    cons.StopRecording();
    cons.StartRecording();
    term.ProcessCommand("#0F2,5;", nullptr, true);
    cons.StopRecording();
    const std::string text = ReadFile(dir + "log.txt");
    EXPECT_EQ(WithoutHeaders(text), "first\n\n2,5\n");
    // A header has three dashes on each side, so two sessions give 2*6 = 12.
    EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 12); // two header lines

    cons.SetRecordFileName("log.txt"); // chosen again: the next recording overwrites
    cons.StartRecording();
    term.ProcessCommand("#0Snew;", nullptr, true);
    cons.StopRecording();
    EXPECT_EQ(WithoutHeaders(ReadFile(dir + "log.txt")), "new\n");
}

TEST_F(ConsoleTest, LogThatCannotBeCreatedRecordsNothing)
{
    cons.SetRecordFileName(dir + "no/such/folder/log.txt");
    cons.SetRecording(true);
    cons.StartRecording();
    EXPECT_FALSE(cons.FileOpen());
    // Recording is still switched on, so the frame is taken although there is no file to write it
    // to.
    EXPECT_TRUE(term.ProcessCommand("#0Sx;", nullptr, true));
    cons.Update();
    cons.StopRecording();
}

TEST_F(ConsoleTest, ALogThatIsNoRegularFileLeavesRecordingOffAndSaysWhy)
{
    const std::string pipe = dir + "log-pipe";
    ::unlink(pipe.c_str());
    // mkfifo fails if the path exists, hence the unlink before it. Opening a pipe for writing
    // normally waits for a reader, and there is none here, so a console that simply opened it
    // would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {pipe, std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        cons.SetRecordFileName(name);
        cons.SetRecording(true);
        cons.StartRecording();
        EXPECT_FALSE(cons.FileOpen());
        EXPECT_EQ(cons.LastOpenError(), NotARegularFile);
        term.ProcessCommand("#0Sx;", nullptr, true);
        cons.Update();
        cons.StopRecording();
        cons.SetRecording(false);
    }
    // A regular file afterwards opens and clears the reason.
    cons.SetRecordFileName("log.txt");
    cons.SetRecording(true);
    cons.StartRecording();
    EXPECT_TRUE(cons.FileOpen());
    EXPECT_EQ(cons.LastOpenError(), 0);
    cons.StopRecording();
    ::unlink(pipe.c_str());
}

// Two threads send 50000 numbered lines each while this thread drains the screen. Lines of the two
// may mix in the log, but each sender's numbers must run from 0 without a gap.
TEST_F(ConsoleTest, LogLosesNothingUnderAFloodWhileTheScreenMayDrop)
{
    cons.SetShown(true);
    cons.SetRecordFileName("flood.txt");
    cons.SetRecording(true);
    cons.StartRecording();
    constexpr int PerThread = 50000;
    std::atomic<int> done{0};
    auto sender = [this, &done](int tag) {
        for (int i = 0; i < PerThread; ++i)
            term.ProcessCommand("#0S" + std::to_string(tag) + ":" + std::to_string(i) + "\\n;", nullptr, true);
        ++done;
    };
    std::thread a(sender, 1), b(sender, 2);
    // The window drains about every 10 ms while connected.
    while (done.load() < 2) {
        cons.Update();
        // Keeps the view small during the flood; its content is not checked, only the log is.
        if (view.Lines.size() > 1000)
            view.Lines.erase(view.Lines.begin(), view.Lines.end() - 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    a.join();
    b.join();
    cons.StopRecording();
    std::istringstream in(WithoutHeaders(ReadFile(dir + "flood.txt")));
    std::string line;
    // The next number expected per sender, indexed by tag, so element 0 is unused.
    int next[3] = {0, 0, 0};
    int count = 0;
    while (std::getline(in, line)) {
        const int tag = line[0] - '0';
        ASSERT_TRUE(tag == 1 || tag == 2) << line;
        EXPECT_EQ(std::stoi(line.substr(2)), next[tag]) << "order or loss in the log";
        // Continues from the number actually read, so one gap is reported once and not again for
        // every later line.
        next[tag] = std::stoi(line.substr(2)) + 1;
        ++count;
    }
    EXPECT_EQ(count, 2 * PerThread);
}
