/*
 * Drives a replay port with capture files, either hand-written with chosen times or recorded from
 * live UDP and TCP interfaces, and checks what comes out against what went in. Some tests put the
 * port in a terminal's port list and read channel values. Others connect it straight to a sink
 * that stamps each frame on arrival, so order, count and timing can be compared with the records.
 * Playback runs alongside the test, so results are polled under a lock, and a test waits for the
 * end of the replay or for the last expected value before it compares. The simulator tests run an
 * external program on the same kind of file and are built just when QUENDAR_SIM is defined.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/uCaptureReader.h"
#include "core/uSessionCapture.h"
#include "ports/uReplayPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "support/fakes.h"
#include "support/tcppeer.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One record to be written by WriteCapture. Time is in microseconds from the start of the capture;
// Stream tells apart the connections that share one interface, and stays 0 where there is a single
// one.
struct TRec {
    uint64_t Time;
    unsigned Interface;
    bool Datagram;
    std::string Bytes;
    unsigned Stream = 0;
};

// A capture written with chosen times, so timing can be checked against known offsets.
void WriteCapture(const std::string& path, const std::vector<TRec>& records, std::size_t interfaces = 3)
{
    // A record's Interface is an index into this table, so the table must be longer than the
    // highest index used. The default of three covers 0 to 2.
    std::vector<TCaptureInterface> table;
    for (std::size_t i = 0; i < interfaces; ++i)
        table.push_back({"QDUDPPORT", "UDP " + std::to_string(i)});
    std::string bytes = EncodeCaptureHeader(1'700'000'000'000'000, 0, table);
    for (const TRec& r : records) {
        // The stream number sits above the lowest bit: stream 1 without the datagram flag gives 2.
        // The cast to one byte leaves room for streams up to 127.
        const auto flags = static_cast<unsigned char>((r.Datagram ? QCap::FlagDatagram : 0) | (r.Stream << 1));
        // The head carries the length of the bytes that follow it, so a record with empty Bytes is
        // a head alone, with length 0.
        QCap::PutHead(bytes, {r.Time, r.Interface, flags, r.Bytes.size()});
        bytes += r.Bytes;
    }
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before a caller opens or shortens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Records every frame with the moment it arrived.
class TimedSink : public IFrameSink {
public:
    bool DeliverFrame(std::string_view frame, const TFrameSource*, bool) override
    {
        // Frames arrive while the test polls Count, so both sides take this lock. The time is read
        // under it too, which keeps the stored times in the order of the list.
        std::lock_guard<std::mutex> g(Lock);
        Frames.push_back({std::string(frame), Clock::now()});
        return true;
    }
    void FeedRead(const TFrameSource*, const TFeedFrames&, const char*, std::size_t, std::size_t, char) override {}
    void SelectFeed(const TFrameSource*) override {}
    void Forget(const TFrameSource*) override {}
    // A mutex of its own, so whoever holds the send lock does not block DeliverFrame or the test's
    // polling.
    std::mutex& SendLock() override { return Send; }
    bool Connected() const override { return true; }
    void AttachInterfaces(IInterfaces*) override {}

    // Hands out a copy made under the lock, so a test can walk it while more frames arrive. Such a
    // copy is final only once the replay has finished or been disconnected.
    std::vector<std::pair<std::string, Clock::time_point>> Taken()
    {
        std::lock_guard<std::mutex> g(Lock);
        return Frames;
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> g(Lock);
        return Frames.size();
    }

private:
    std::mutex Lock;
    std::mutex Send;
    std::vector<std::pair<std::string, Clock::time_point>> Frames;
};

// Records every step microseconds, each setting channel 60 to its number.
std::vector<TRec> Ticks(int count, uint64_t step = 10'000);

// Gives each test a terminal, its port list and an empty directory of its own. Members are
// destroyed in reverse order, so the list goes before the terminal it was built with.
class ReplayTest : public testing::Test {
protected:
    ReplayTest()
    {
        term.SetUi(&ui);
        // Process id and test name keep tests that run at the same time out of each other's files.
        // The directory is emptied first, because an aborted run may have left one of the same
        // name.
        Dir = testing::TempDir() + "quendar-replay-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    ~ReplayTest() override
    {
        // The connection ends before the ports are destroyed, and the directory goes last, after
        // the ports that may still have a capture in it open.
        term.Disconnect();
        ports.Clear();
        fs::remove_all(Dir);
    }
    double Value(int channel)
    {
        // Receiving changes channel values while a test polls them, so the read needs the
        // terminal's lock. A caller must not already hold it: a plain mutex locked twice by one
        // thread never returns.
        std::lock_guard<std::mutex> g(term.Lock);
        return term.ChannelValue(channel);
    }
    // The port belongs to the list, so the reference is good until ports.Clear() or the end of the
    // test.
    TReplayPort& AddReplay(const std::string& file, const std::string& speed)
    {
        auto& r = ports.Add<TReplayPort>();
        r.File = file;
        r.Speed = speed;
        return r;
    }
    // A replay of ten ticks at "max" that delivers to sink alone.
    static void PlayTicksAtMax(const std::string& path, TReplayPort& replay, IFrameSink& sink, bool loop)
    {
        WriteCapture(path, Ticks(10, 100));
        replay.File = path;
        replay.Speed = "max";
        replay.Loop = loop;
        Play(replay, sink);
    }
    // A replay that delivers to sink alone, outside any terminal.
    static void Play(TReplayPort& replay, IFrameSink& sink)
    {
        // The port is given just the sink's address, so the sink must outlive it. Tests declare
        // the sink before the replay, and reverse destruction then ends the replay first.
        replay.Sink = &sink;
        replay.Connect();
        ASSERT_TRUE(replay.Connected);
        replay.StartReceiving();
    }

    FakeTerminalUi ui;
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
    std::string Dir;
};

// The first tick is at time 0, so count ticks span count - 1 steps: 201 ticks of 10,000 end at
// 2,000,000, two seconds.
std::vector<TRec> Ticks(int count, uint64_t step)
{
    std::vector<TRec> out;
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<uint64_t>(i) * step, 0, true, "#60F" + std::to_string(i) + ";"});
    return out;
}

} // namespace

TEST_F(ReplayTest, ALiveCaptureReplaysToTheValuesReceivedLive)
{
    Peer peer;
    auto& udp = ports.Add<TUDPPort>();
    // Port 0 lets the system pick a free one, so tests running side by side do not collide.
    udp.LocalPort = "0";
    udp.ClientPort = peer.PortText();
    const std::string path = Dir + "live.qcap";
    int error = 0;
    // Capturing starts before the connection, so the first datagram is already in the file.
    ASSERT_TRUE(ports.StartCapture(path, error));
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // Frames split over datagrams too: the datagram's end cuts them live and in the replay.
    for (int i = 0; i < 300; ++i) {
        std::string dg;
        for (int c = 0; c < 10; ++c)
            dg += "#" + std::to_string(60 + c) + "F" + std::to_string(i * 10 + c) + ";";
        // Every fiftieth datagram ends in a command for channel 99 without its semicolon. The next
        // datagram must not complete it.
        if (i % 50 == 0)
            dg += "#99F" + std::to_string(i);
        peer.SendTo(udp.Thread->Self, dg);
    }
    // The last datagram has i = 299, and its command for channel 69 carries 299 * 10 + 9 = 2999.
    // That is the final command sent, so the values before it are in place too.
    ASSERT_TRUE(WaitFor([&] { return Value(69) == 2999; }));
    term.Disconnect();
    ports.StopCapture();
    // A record lost while capturing would make the comparison below meaningless, so this is
    // checked first.
    EXPECT_EQ(ports.Capture().Lost(), 0);
    std::vector<double> live;
    for (int c = 60; c <= 70; ++c)
        live.push_back(Value(c));
    live.push_back(Value(99));

    // The UDP interface goes, leaving the replay as the one source of values. Channels 60 to 69
    // are then set to -1, so a value left from the live run cannot pass for a replayed one.
    ports.Clear();
    {
        std::lock_guard<std::mutex> g(term.Lock);
        for (int c = 60; c <= 69; ++c)
            term.Channel(c).value = -1;
    }
    auto& replay = AddReplay(path, "1");
    term.Connect();
    ASSERT_TRUE(term.Connected());
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }, std::chrono::seconds(30)));
    std::vector<double> replayed;
    for (int c = 60; c <= 70; ++c)
        replayed.push_back(Value(c));
    replayed.push_back(Value(99));
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(Value(99), 0); // never completed live, so never in the replay either
}

// Interface 0 joins "#61F1" and ".5;" into 1.5, while interface 1 joins "#62F2" and "5;" into 25
// with records of interface 0 in between. On interface 2 the "6;" opens a new datagram, so it
// cannot complete "#65F", and channel 65 stays 0.
TEST_F(ReplayTest, EachRecordedInterfaceIsFramedOnItsOwnAndDatagramsKeepTheirEnds)
{
    const std::string path = Dir + "mixed.qcap";
    WriteCapture(path, {
                           {0, 0, false, "#61F1"},
                           {1, 1, false, "#62F2"},
                           {2, 0, false, ".5;"},
                           {3, 1, false, "5;#63F"},
                           {4, 2, true, "#64F4;#65F"}, // the datagram's end drops the unfinished frame
                           {5, 2, true, "6;#66F7;"},
                           {6, 1, false, "3;"},
                       });
    AddReplay(path, "max");
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // Channel 63 is completed by the last record, so once it holds 3 the earlier records have been
    // played.
    ASSERT_TRUE(WaitFor([&] { return Value(63) == 3; }));
    EXPECT_EQ(Value(61), 1.5);
    EXPECT_EQ(Value(62), 25);
    EXPECT_EQ(Value(64), 4);
    EXPECT_EQ(Value(65), 0);
    EXPECT_EQ(Value(66), 7);
}

// An empty record that is no datagram marks the end of its stream. Here it drops "#61F2" of stream
// 1; without that, the following "5;" would make the frame "#61F25;". Stream 0 is untouched by it
// and still completes "#60F10;".
TEST_F(ReplayTest, TheStreamsOfOneInterfaceAreFramedApartAndAStreamsEndDropsItsHalfCommand)
{
    const std::string path = Dir + "peers.qcap";
    WriteCapture(path,
                 {
                     {0, 0, false, "#60F1", 0},
                     {1, 0, false, "#61F2", 1},
                     {2, 0, false, "0;", 0},
                     {3, 0, false, "", 1},         // the second peer went mid-command
                     {4, 0, false, "5;#61F3;", 1}, // a new peer in its place
                 },
                 1);
    TimedSink sink;
    TReplayPort replay;
    replay.File = path;
    replay.Speed = "max";
    Play(replay, sink);
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    std::vector<std::string> frames;
    for (const auto& f : sink.Taken())
        frames.push_back(f.first);
    EXPECT_EQ(frames, (std::vector<std::string>{"#60F10;", "#61F3;"}));
}

TEST_F(ReplayTest, ATcpServersPeersAreCapturedApartAndReplayToTheirLiveValues)
{
    auto& server = ports.Add<TTCPPort>();
    server.Role = TTCPPort::roleServer;
    server.Port = "0";
    const std::string path = Dir + "server.qcap";
    int error = 0;
    ASSERT_TRUE(ports.StartCapture(path, error));
    term.Connect();
    ASSERT_TRUE(term.Connected());
    TestFd a = ConnectTo(server.ListeningPort()), b = ConnectTo(server.ListeningPort());
    ASSERT_TRUE(a.Valid() && b.Valid());
    // Both peers must be accepted before the first bytes go out, so that two streams are open side
    // by side throughout the loop.
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 2; }));
    // Half commands of the two peers interleave; each completes on its own stream.
    for (int i = 1; i <= 50; ++i) {
        SendAll(a.Get(), "#70F" + std::to_string(i));
        SendAll(b.Get(), "#71F" + std::to_string(i));
        SendAll(a.Get(), "0;");
        SendAll(b.Get(), "1;");
        // Waiting for both values finishes a round before the next begins. Round 50 leaves 500 in
        // channel 70 and 501 in channel 71.
        ASSERT_TRUE(WaitFor([&] { return Value(70) == i * 10 && Value(71) == i * 10 + 1; }));
    }
    // One peer leaves mid-command; a new one takes its number and starts afresh.
    SendAll(b.Get(), "#71F9");
    b.Reset();
    // The server must have noticed the departure before the next peer connects; otherwise the old
    // stream number would still be taken.
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 1; }));
    TestFd c = ConnectTo(server.ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return server.PeerCount == 2; }));
    // Had "#71F9" survived its peer, this "7;" would complete it and set channel 71 to 97. Channel
    // 72 shows when the bytes have been handled, and channel 71 must then still be 501.
    SendAll(c.Get(), "7;#72F1;");
    ASSERT_TRUE(WaitFor([&] { return Value(72) == 1; }));
    term.Disconnect();
    ports.StopCapture();
    EXPECT_EQ(Value(71), 501);

    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Three peers connected, yet the file may name just streams 0 and 1: the third took over the
    // number of the one that left.
    std::vector<unsigned> streams;
    TCaptureRecord r;
    while (reader.Next(r))
        if (std::find(streams.begin(), streams.end(), r.Stream) == streams.end())
            streams.push_back(r.Stream);
    std::sort(streams.begin(), streams.end());
    EXPECT_EQ(streams, (std::vector<unsigned>{0, 1}));

    ports.Clear();
    {
        std::lock_guard<std::mutex> g(term.Lock);
        for (int ch = 70; ch <= 72; ++ch)
            term.Channel(ch).value = 0;
    }
    auto& replay = AddReplay(path, "max");
    term.Connect();
    ASSERT_TRUE(term.Connected());
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    EXPECT_EQ(Value(70), 500);
    EXPECT_EQ(Value(71), 501);
    EXPECT_EQ(Value(72), 1);
}

TEST_F(ReplayTest, TenTimesFasterEndsInATenthOfTheRecordedTime)
{
    const std::string path = Dir + "ten.qcap";
    const auto records = Ticks(201, 10'000); // two seconds
    WriteCapture(path, records);
    TimedSink sink;
    TReplayPort replay;
    replay.File = path;
    replay.Speed = "10";
    const auto start = Clock::now();
    Play(replay, sink);
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }, std::chrono::seconds(30)));
    const auto taken = sink.Taken();
    ASSERT_EQ(taken.size(), records.size());
    // Measured from first to last frame, so the time to open and start does not count. Two
    // recorded seconds at ten times the speed are 200,000 microseconds; the bounds work out at
    // 196,000 and 504,000.
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(taken.back().second - taken.front().second).count();
    // Never early; late only by what a loaded machine costs.
    EXPECT_GE(span, 200'000 * 98 / 100);
    EXPECT_LE(span, 200'000 * 102 / 100 + 300'000);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ReplayTest, AtOneTimesEachRecordArrivesAtItsRecordedOffset)
{
    const std::string path = Dir + "one.qcap";
    std::vector<TRec> records;
    // Uneven gaps, as a real device has them.
    uint64_t t = 0;
    for (int i = 0; i < 40; ++i) {
        records.push_back({t, 0, true, "#60F" + std::to_string(i) + ";"});
        // The gaps run from 5 to 59 milliseconds in a cycle of seven, which puts the last of the
        // 40 records at 1.194 seconds.
        t += 5'000 + static_cast<uint64_t>(i % 7) * 9'000;
    }
    WriteCapture(path, records);
    TimedSink sink;
    TReplayPort replay;
    replay.File = path;
    Play(replay, sink);
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }, std::chrono::seconds(30)));
    const auto taken = sink.Taken();
    ASSERT_EQ(taken.size(), records.size());
    std::vector<int64_t> lateness;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        // Offsets count from the arrival of the first frame. If that one is late, the others look
        // early by as much, which is why the lower bound below allows a millisecond.
        const auto offset = std::chrono::duration_cast<std::chrono::microseconds>(taken[i].second - taken[0].second).count();
        lateness.push_back(offset - static_cast<int64_t>(records[i].Time));
    }
    // Sorted, the list gives the earliest at the front, the median at index 20 and the ninth tenth
    // at index 36 of 40. A few stragglers on a busy machine do not fail the test.
    std::sort(lateness.begin(), lateness.end());
    // No record plays before its time; most play within a few milliseconds of it.
    EXPECT_GE(lateness.front(), -1'000);
    EXPECT_LE(lateness[lateness.size() / 2], 20'000);
    EXPECT_LE(lateness[lateness.size() * 9 / 10], 100'000);
}

TEST_F(ReplayTest, ACaptureCutMidRecordPlaysUpToItsLastCompleteRecord)
{
    const std::string path = Dir + "cut.qcap";
    WriteCapture(path, Ticks(20, 100));
    // The last record holds the seven bytes "#60F19;", so three bytes less leave its head whole
    // and its body short. Tick 18 is then the last to play, and the cut is reported as a tail
    // problem, not as a failure to connect.
    fs::resize_file(path, fs::file_size(path) - 3);
    auto& replay = AddReplay(path, "max");
    term.Connect();
    ASSERT_TRUE(term.Connected());
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    EXPECT_EQ(Value(60), 18);
    EXPECT_EQ(replay.TailProblem(), TCaptureProblem::Truncated);
    // Once at its end it stays there: one round, however long it waits for a seek.
    EXPECT_FALSE(WaitFor([&] { return replay.Rounds() > 1; }, std::chrono::milliseconds(100)));
}

TEST_F(ReplayTest, PauseHoldsAndSeekContinuesFromTheNearestIndexPoint)
{
    const std::string path = Dir + "seek.qcap";
    const auto records = Ticks(300); // three seconds
    WriteCapture(path, records);
    TimedSink sink;
    TReplayPort replay;
    replay.File = path;
    Play(replay, sink);
    // The duration is the time of the last record, 299 * 10,000, not the number of records times
    // the step.
    EXPECT_EQ(replay.Duration(), 2'990'000u);
    ASSERT_TRUE(WaitFor([&] { return sink.Count() >= 5; }));
    replay.SetPaused(true);
    // Taken with the pause: nothing plays after it returns.
    replay.SeekTo(1'600'000);
    // A seek lands on an index point at or before the wanted time, at most one index step back, so
    // the test reads the real position and calculates from that.
    const uint64_t at = replay.Position();
    EXPECT_LE(at, 1'600'000u);
    EXPECT_GE(at, 1'600'000u - TCaptureReader::IndexStepUs);
    // Counted after the pause has taken hold, this is also the index of the first frame that will
    // arrive after the seek.
    const std::size_t before = sink.Count();
    EXPECT_FALSE(WaitFor([&] { return sink.Count() != before; }, std::chrono::milliseconds(200)));
    EXPECT_EQ(replay.Position(), at);

    replay.SetSpeedFactor(0);
    replay.SetPaused(false);
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    const auto taken = sink.Taken();
    // From the seek on, the records follow from the index point to the end.
    const std::size_t first = static_cast<std::size_t>(at / 10'000);
    // Ticks lie 10,000 microseconds apart, so a position divided by that is a record number. From
    // 1,500,000, for example, records 150 to 299 would follow, 150 frames on top of those before
    // the pause.
    ASSERT_EQ(taken.size(), before + records.size() - first);
    EXPECT_EQ(taken[before].first, records[first].Bytes);
    EXPECT_EQ(taken.back().first, records.back().Bytes);
}

TEST_F(ReplayTest, ALoopPlaysTheCaptureAgainAndAgain)
{
    TimedSink sink;
    TReplayPort replay;
    PlayTicksAtMax(Dir + "loop.qcap", replay, sink, true);
    ASSERT_TRUE(WaitFor([&] { return replay.Rounds() >= 3; }));
    EXPECT_FALSE(replay.Finished());
    // Disconnecting first stops the loop, so the copy taken next is not overtaken by further
    // frames.
    replay.Disconnect();
    const auto taken = sink.Taken();
    // Three full rounds of ten ticks. More may have been played before the disconnect, even part
    // of a round, so this is a lower bound, and i % 10 checks that each round starts again at tick
    // 0 without a gap.
    ASSERT_GE(taken.size(), 30u);
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i].first, "#60F" + std::to_string(i % 10) + ";");
}

TEST_F(ReplayTest, TheLoopSwitchedWhilePlayingTakesEffectAtOnce)
{
    TimedSink sink;
    TReplayPort replay;
    PlayTicksAtMax(Dir + "switch.qcap", replay, sink, false);
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    EXPECT_EQ(replay.Rounds(), 1);

    // Switched on at the end: it starts again and goes round.
    replay.SetLoop(true);
    EXPECT_TRUE(replay.Loop);
    ASSERT_TRUE(WaitFor([&] { return replay.Rounds() >= 3; }));
    // Switched off while it goes round: this round is the last.
    replay.SetLoop(false);
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    // Read after the replay has finished, when the count no longer moves. Ten frames for each
    // round then prove that switching the loop off let the current round run to its end.
    const long long rounds = replay.Rounds();
    replay.Disconnect();
    const auto taken = sink.Taken();
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(rounds) * 10);
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i].first, "#60F" + std::to_string(i % 10) + ";");
}

TEST_F(ReplayTest, AFileThatCannotBePlayedSaysWhyOnConnect)
{
    fs::create_directories(Dir + "folder");
    std::ofstream(Dir + "text.qcap") << "#60F1;\n";
    std::string newer(QCap::Magic, 8);
    // The lengths are given because these bytes contain zeros; a string built from the literal
    // alone would stop after the first byte.
    newer += std::string("\x07\x00\x00\x00", 4) + std::string(10, '\0');
    std::ofstream(Dir + "newer.qcap", std::ios::binary) << newer;
    // The right magic followed by a single byte: recognised as a capture, but ending inside its
    // header, hence damaged and not foreign.
    std::ofstream(Dir + "header.qcap", std::ios::binary) << std::string(QCap::Magic, 8) << "\x01";
    const struct {
        std::string File;
        TPortFailureKind Kind;
    } cases[] = {
        {Dir + "missing.qcap", TPortFailureKind::CaptureUnreadable},
        {"", TPortFailureKind::CaptureUnreadable},
        {Dir + "folder", TPortFailureKind::CaptureNotRegular},
        {Dir + "text.qcap", TPortFailureKind::CaptureForeign},
        {Dir + "newer.qcap", TPortFailureKind::CaptureNewerVersion},
        {Dir + "header.qcap", TPortFailureKind::CaptureDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // A fresh port for each case, so a failure left by the previous file cannot satisfy the
        // checks.
        TReplayPort replay;
        replay.File = c.File;
        replay.Connect();
        EXPECT_FALSE(replay.Connected);
        EXPECT_EQ(replay.Failure.Kind, c.Kind);
        EXPECT_EQ(replay.Failure.Subject, c.File);
    }
}

TEST_F(ReplayTest, FramesSentToAReplayGoNowhereAndAreCounted)
{
    const std::string path = Dir + "send.qcap";
    WriteCapture(path, Ticks(2));
    auto& replay = AddReplay(path, "max");
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // Sending to a replay counts as success for the caller although nothing leaves; SentNowhere is
    // the one trace of it, one for each frame.
    EXPECT_TRUE(ports.SendAll(60, "#60F1;"));
    EXPECT_TRUE(ports.SendAll(61, "#61F1;"));
    EXPECT_EQ(replay.SentNowhere, 2);
}

#ifdef QUENDAR_SIM
namespace {
// Runs the command through the shell and returns what it prints, or an empty string if it cannot
// be started. The pipe carries standard output alone, so callers add 2>&1 to see error messages
// too. pclose waits for the program to end; its exit status is not passed on.
std::string RunSim(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}
} // namespace

TEST_F(ReplayTest, TheSimulatorPrintsACaptureAsText)
{
    const std::string path = Dir + "dump.qcap";
    // The explicit length of 6 keeps the zero byte and what follows it in the record.
    WriteCapture(path, {{0, 0, true, "#60F1;"}, {1'500'000, 2, false, std::string("#6\0\\\r\n", 6)}});
    const std::string out = RunSim(std::string(QUENDAR_SIM) + " --dump '" + path + "' 2>&1");
    EXPECT_NE(out.find("interface 2: QDUDPPORT UDP 2\n"), std::string::npos) << out;
    // Each line gives the time in seconds, the interface, D for a datagram or S for stream bytes,
    // and the data with unprintable bytes and the backslash escaped. 1,500,000 microseconds become
    // 1.500000.
    EXPECT_NE(out.find("\n0.000000 0 D #60F1;\n1.500000 2 S #6\\x00\\\\\\r\\n\n"), std::string::npos) << out;
    std::ofstream(Dir + "text") << "hello";
    EXPECT_NE(RunSim(std::string(QUENDAR_SIM) + " --dump '" + Dir + "text' 2>&1").find("not a session capture"), std::string::npos);
}

TEST_F(ReplayTest, TheSimulatorSendsACaptureOverUdpWithItsDatagrams)
{
    const std::string path = Dir + "sim.qcap";
    WriteCapture(path, {{0, 0, true, "#60F1;#61F2;"}, {100, 1, false, "#62F3"}, {200, 1, false, ";"}});
    // The receiving socket exists before the simulator starts, so the datagrams wait in it and can
    // be read after the program has ended.
    Peer panel;
    const std::string out = RunSim(std::string(QUENDAR_SIM) + " --replay '" + path + "' --speed max --listen 127.0.0.1:0 --send-to 127.0.0.1:" +
                                panel.PortText() + " 2>&1");
    EXPECT_NE(out.find("replayed 3 records"), std::string::npos) << out;
    // One datagram for each record: two commands recorded together arrive together, and "#62F3"
    // and its ";" stay apart although they form one command.
    EXPECT_EQ(panel.Receive(), "#60F1;#61F2;");
    EXPECT_EQ(panel.Receive(), "#62F3");
    EXPECT_EQ(panel.Receive(), ";");
}
#endif
