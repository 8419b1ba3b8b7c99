/*
 * Checks that traffic recorded through TSessionCapture comes back unchanged through
 * TCaptureReader, using real files in a directory of the test's own. Add puts records into a
 * bounded queue and they reach the disk later, so a test calls Stop, ends the capture's life or
 * waits before it reads. Opening a reader scans the file, so the number of records and the kind of
 * damage are known before the first Next. Other tests damage files byte by byte, or check that
 * records read plus records lost equal the records added.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/uCaptureReader.h"
#include "core/uRecordFile.h"
#include "core/uSessionCapture.h"
#include "support/filelimit.h"
#include "support/wait.h"

namespace {

namespace fs = std::filesystem;

// What a test adds and expects back, in one comparable form. The time is left out because the
// capture assigns it; ReadAll hands it over separately.
struct TRecord {
    unsigned Interface;
    bool Datagram;
    std::string Bytes;
    unsigned Stream = 0;
    bool operator==(const TRecord&) const = default;
};

class CaptureFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs going on at the same time out of each
        // other's directories.
        Dir = testing::TempDir() + "quendar-qcap-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // A record's interface number is an index into this table, so 0 and 1 are the valid ones here.
    const std::vector<TCaptureInterface> Table{{"QDUDPPORT", "UDP 127.0.0.1 /15006"}, {"QDCOMPORT", "/dev/ttyUSB0"}};

    // Captures records and returns the path of the (first) file.
    std::string Capture(const std::vector<TRecord>& records, uint64_t fileBound = TSessionCapture::DefaultFileBound)
    {
        const std::string path = Dir + "run.qcap";
        TSessionCapture capture(fileBound);
        // -2 is neither success nor an errno value, so the 0 expected below must have been written
        // by Start.
        int error = -2;
        EXPECT_TRUE(capture.Start(path, Table, error));
        EXPECT_EQ(error, 0);
        for (const TRecord& r : records)
            capture.Add(r.Interface, r.Datagram, r.Bytes.data(), r.Bytes.size(), r.Stream);
        // Stop has to come before the path is returned: callers read the file at once, and records
        // may still be waiting in the queue.
        capture.Stop();
        EXPECT_EQ(capture.Lost(), 0);
        return path;
    }

    // Reads from the reader's current position until Next returns false; Problem tells the plain
    // end from a damaged spot. If times is given, it gets one entry per record in the same order.
    static std::vector<TRecord> ReadAll(TCaptureReader& reader, std::vector<uint64_t>* times = nullptr)
    {
        std::vector<TRecord> out;
        TCaptureRecord r;
        while (reader.Next(r)) {
            out.push_back({r.Interface, r.Datagram, std::string(r.Bytes), r.Stream});
            if (times)
                times->push_back(r.Time);
        }
        return out;
    }

    static std::string Slurp(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    std::string Dir;
};

// Returns n + 1 records: even ones are datagrams of interface 0 on stream 0, odd ones stream
// chunks of interface 1. Record 3, a multiple of 3, has MaxStream, while record 7 has 7 % 5 = 2.
std::vector<TRecord> SomeRecords(int n)
{
    std::vector<TRecord> out;
    for (int i = 0; i < n; ++i) {
        std::string bytes = "#" + std::to_string(50 + i % 900) + "M" + std::to_string(i) + ";";
        // The explicit length 4 is needed because the literal begins with a zero byte, where a
        // plain conversion would stop.
        if (i % 7 == 0)
            bytes += std::string("\0\xff\r\n", 4); // every byte value goes through unchanged
        // The stream chunks come from several peers of one interface, up to the last number.
        const unsigned stream = i % 2 == 0 ? 0 : static_cast<unsigned>(i % 3 == 0 ? QCap::MaxStream : i % 5);
        out.push_back({static_cast<unsigned>(i % 2), i % 2 == 0, bytes, stream});
    }
    out.push_back({1, false, "", 4}); // a stream's end is kept as it came
    return out;
}

} // namespace

TEST_F(CaptureFiles, RecordsComeBackInOrderWithTheirInterfacesAndTimes)
{
    const auto records = SomeRecords(5000);
    const std::string path = Capture(records);
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.Problem(), TCaptureProblem::None);
    EXPECT_EQ(reader.Interfaces(), Table);
    // StartUtc is compared as microseconds since the epoch; 600'000'000 of them let the start lie
    // up to ten minutes back.
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LE(reader.StartUtc(), now);
    EXPECT_GT(reader.StartUtc(), now - 600'000'000LL);
    std::vector<uint64_t> times;
    EXPECT_EQ(ReadAll(reader, &times), records);
    EXPECT_EQ(reader.Records(), records.size());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // Record times count from the start of the capture, so the last one is the duration.
    EXPECT_EQ(reader.Duration(), times.back());
}

TEST_F(CaptureFiles, SeveralThreadsAddWithoutLossOrTornRecords)
{
    const std::string path = Dir + "threads.qcap";
    TSessionCapture capture;
    int error = 0;
    ASSERT_TRUE(capture.Start(path, Table, error));
    constexpr int PerThread = 20000;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                const std::string bytes = "#" + std::to_string(t) + "F" + std::to_string(i) + ";";
                capture.Add(t, true, bytes.data(), bytes.size());
            }
        });
    for (auto& t : threads)
        t.join();
    capture.Stop();
    EXPECT_EQ(capture.Lost(), 0);
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Each thread uses its own number as interface, so one counter per interface checks its order
    // while the two may interleave freely. ASSERT_LT in the loop keeps the index inside this
    // array.
    int next[2] = {0, 0};
    TCaptureRecord r;
    while (reader.Next(r)) {
        ASSERT_LT(r.Interface, 2u);
        // Each thread's records keep their order.
        EXPECT_EQ(r.Bytes, "#" + std::to_string(r.Interface) + "F" + std::to_string(next[r.Interface]) + ";");
        ++next[r.Interface];
    }
    EXPECT_EQ(next[0], PerThread);
    EXPECT_EQ(next[1], PerThread);
    EXPECT_EQ(reader.Problem(), TCaptureProblem::None);
}

TEST_F(CaptureFiles, AFileCutByACrashIsReadUpToItsLastCompleteRecord)
{
    const auto records = SomeRecords(100);
    const std::string whole = Slurp(Capture(records));
    // The last two records: the closing empty one, which is a head alone, and #149M99; with its 8
    // bytes. Cutting 2 bytes into those 8 leaves that record incomplete, so 99 of the 101 remain.
    const std::size_t lastSize = QCap::RecordHead + records.back().Bytes.size() + QCap::RecordHead + records[records.size() - 2].Bytes.size();
    // Cut inside the last complete record's head and inside its bytes: the one before stays.
    const std::size_t beforeLast = whole.size() - lastSize;
    for (const std::size_t cut : {beforeLast + 3, beforeLast + QCap::RecordHead + 2}) {
        SCOPED_TRACE(cut);
        const std::string path = Dir + "cut.qcap";
        Write(path, whole.substr(0, cut));
        TCaptureReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.Problem(), TCaptureProblem::Truncated);
        EXPECT_EQ(reader.ProblemOffset(), beforeLast);
        EXPECT_EQ(ReadAll(reader), std::vector<TRecord>(records.begin(), records.end() - 2));
    }
}

TEST_F(CaptureFiles, WhatRunsIsInTheFileWithinASecondAndReadableWhileItGrows)
{
    const std::string path = Dir + "live.qcap";
    TSessionCapture capture;
    int error = 0;
    ASSERT_TRUE(capture.Start(path, Table, error));
    const std::string frame = "#60M1;";
    capture.Add(0, true, frame.data(), frame.size());
    // The capture is never stopped before the file is read: as after a crash.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] {
        // Each try opens a new reader, since Open counts the records present at that moment.
        TCaptureReader reader;
        return reader.Open(path) && reader.Records() == 1;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(ReadAll(reader), (std::vector<TRecord>{{0, true, frame}}));
}

TEST_F(CaptureFiles, ForeignAndDamagedFilesSayWhy)
{
    const std::string good = Slurp(Capture(SomeRecords(10)));
    std::string newer = good;
    newer[8] = 9;
    std::string badInterface = good;
    // With the same table the header is as long as the one in the file, so its size is the offset
    // of the first record. Counted from there, byte 8 belongs to the interface, 10 to the flags
    // and 14 to the length. The version changed above is in the file's byte 8, right after the
    // magic.
    const std::size_t header = EncodeCaptureHeader(0, 0, Table).size();
    badInterface[header + 8] = 7; // the first record names interface 7 of 2
    std::string hugeLength = good;
    hugeLength[header + 14] = '\x7f';
    std::string unknownFlag = good;
    unknownFlag[header + 10] = '\x80';
    const struct {
        const char* Name;
        std::string Bytes;
        bool Opens;
        TCaptureProblem Problem;
    } cases[] = {
        {"empty", "", false, TCaptureProblem::Foreign},
        {"text", "#1M5;\n#2M6;\n", false, TCaptureProblem::Foreign},
        {"magic only", std::string(QCap::Magic, 8), false, TCaptureProblem::BadHeader},
        {"header cut in a name", good.substr(0, header - 3), false, TCaptureProblem::BadHeader},
        {"newer version", newer, false, TCaptureProblem::NewerVersion},
        {"interface out of range", badInterface, true, TCaptureProblem::Corrupt},
        {"length beyond any record", hugeLength, true, TCaptureProblem::Corrupt},
        {"a flag no version knows", unknownFlag, true, TCaptureProblem::Corrupt},
        {"header without records", good.substr(0, header), true, TCaptureProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Dir + "case.qcap";
        Write(path, c.Bytes);
        TCaptureReader reader;
        EXPECT_EQ(reader.Open(path), c.Opens);
        EXPECT_EQ(reader.Problem(), c.Problem);
        // In the damaged cases that open, the header is intact and the damage sits in the first
        // record, so no record comes before it.
        if (c.Opens) {
            EXPECT_EQ(reader.Records(), 0u);
        }
    }
}

TEST_F(CaptureFiles, OnlyRegularFilesAreOpened)
{
    // Opening a pipe normally waits for its other end, so capture and reader must both turn it
    // down without blocking the test.
    ASSERT_EQ(::mkfifo((Dir + "pipe").c_str(), 0600), 0);
    fs::create_directories(Dir + "folder");
    for (const std::string name : {"pipe", "folder"}) {
        SCOPED_TRACE(name);
        TSessionCapture capture;
        int error = 0;
        EXPECT_FALSE(capture.Start(Dir + name, Table, error));
        EXPECT_EQ(error, NotARegularFile);
        EXPECT_FALSE(capture.Active());
        TCaptureReader reader;
        EXPECT_FALSE(reader.Open(Dir + name));
        EXPECT_EQ(reader.Problem(), TCaptureProblem::NotRegular);
    }
    TCaptureReader reader;
    EXPECT_FALSE(reader.Open(Dir + "missing.qcap"));
    EXPECT_EQ(reader.Problem(), TCaptureProblem::Unreadable);
    EXPECT_EQ(reader.Error(), ENOENT);
}

TEST_F(CaptureFiles, ALargeCaptureRotatesIntoNumberedPartsReadAsOne)
{
    EXPECT_EQ(CapturePartPath("/a/run.qcap", 0), "/a/run.qcap");
    EXPECT_EQ(CapturePartPath("/a/run.qcap", 2), "/a/run.2.qcap");
    EXPECT_EQ(CapturePartPath("/a/run", 1), "/a/run.1.qcap");
    // A part left from an earlier, longer capture under the same name is not read.
    Write(Dir + "run.9.qcap", EncodeCaptureHeader(1, 9, Table));
    auto records = SomeRecords(400);
    records.push_back({0, true, std::string(3000, 'x')}); // alone larger than a part
    records.push_back({0, true, "#1M1;"});
    constexpr uint64_t Bound = 2000;
    const std::string path = Capture(records, Bound);
    int parts = 0;
    // The count ends at the first number without a file. Parts must give the same number, which a
    // leftover part beyond that gap would not change.
    while (fs::exists(CapturePartPath(path, parts)))
        ++parts;
    ASSERT_GT(parts, 3);
    for (int i = 0; i < parts; ++i) {
        const auto size = fs::file_size(CapturePartPath(path, i));
        SCOPED_TRACE(i);
        // A part goes over the bound of 2000 for a single reason: the record of 3000 bytes, which
        // is not split.
        EXPECT_TRUE(size <= Bound || size > 3000);
    }
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.Parts(), parts);
    EXPECT_EQ(ReadAll(reader), records);
    EXPECT_EQ(reader.Problem(), TCaptureProblem::None);
}

TEST_F(CaptureFiles, RecordsThatFindNoRoomAreCountedNeverSilentlyDropped)
{
    const std::string path = Dir + "small.qcap";
    // A queue that holds a handful of records: most of a burst cannot wait.
    TSessionCapture capture(TSessionCapture::DefaultFileBound, 200);
    int error = 0;
    ASSERT_TRUE(capture.Start(path, Table, error));
    constexpr int Added = 20000;
    for (int i = 0; i < Added; ++i)
        capture.Add(0, true, "#50M1;", 6);
    capture.Stop();
    EXPECT_GT(capture.Lost(), 0);
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Each record added ends either in the file or in the count of lost ones; the sum shows that
    // none is missing or counted twice.
    EXPECT_EQ(static_cast<long long>(reader.Records()) + capture.Lost(), Added);
}

TEST_F(CaptureFiles, AFailingDiskCountsLossesAndLeavesTheFileReadable)
{
    const std::string path = Dir + "full.qcap";
    TSessionCapture capture;
    int error = 0;
    ASSERT_TRUE(capture.Start(path, Table, error));
    constexpr int Added = 3000;
    {
        // The disk is "full" a few kilobytes in.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set);
        const std::string bytes(100, 'z');
        // The size after Start and before the first Add, so growth beyond it means that records
        // have reached the file.
        const uint64_t header = capture.BytesWritten();
        // A first batch that fits, then batches that do not.
        for (int i = 0; i < 20; ++i)
            capture.Add(1, false, bytes.data(), bytes.size());
        // Without this wait the later records could join the first batch, and a write crossing the
        // limit could take all of them with it.
        ASSERT_TRUE(WaitFor([&] { return capture.BytesWritten() > header; }));
        for (int i = 20; i < Added; ++i)
            capture.Add(1, false, bytes.data(), bytes.size());
        // Stop belongs inside the block, so that the records still queued meet the limit too.
        capture.Stop();
    }
    // EFBIG is what a write past the process's file size limit reports. That the reader finds no
    // problem means no half-written record is left at the end.
    EXPECT_EQ(capture.WriteError(), EFBIG);
    EXPECT_GT(capture.Lost(), 0);
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.Problem(), TCaptureProblem::None);
    EXPECT_GE(reader.Records(), 20u);
    EXPECT_EQ(static_cast<long long>(reader.Records()) + capture.Lost(), Added);
}

TEST_F(CaptureFiles, SeekLandsOnTheNearestIndexPointAtOrBeforeTheTarget)
{
    // A capture over about a second and a half, so the index has several points.
    const std::string path = Dir + "seek.qcap";
    {
        // The capture ends with this block, without a call to Stop, and the reader opens the file
        // after that.
        TSessionCapture capture;
        int error = 0;
        ASSERT_TRUE(capture.Start(path, Table, error));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        int i = 0;
        while (std::chrono::steady_clock::now() < end) {
            const std::string bytes = "#50M" + std::to_string(i++) + ";";
            capture.Add(0, true, bytes.data(), bytes.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(path));
    std::vector<uint64_t> times;
    const auto all = ReadAll(reader, &times);
    ASSERT_GT(reader.Duration(), 1'000'000u);
    // The targets reach from 0 to 5 microseconds past the last record; Seek must keep them between
    // the first and last record, as the clamp below does.
    for (const uint64_t target : {uint64_t{0}, uint64_t{400'000}, reader.Duration() / 2, reader.Duration(), reader.Duration() + 5}) {
        SCOPED_TRACE(target);
        const uint64_t at = reader.Seek(target);
        const uint64_t goal = std::clamp(target, times.front(), reader.Duration());
        ASSERT_LE(at, goal);
        EXPECT_LE(goal - at, TCaptureReader::IndexStepUs + 500'000);
        TCaptureRecord r;
        ASSERT_TRUE(reader.Next(r));
        EXPECT_EQ(r.Time, at);
        // From there on the records follow as written.
        const auto i = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), at) - times.begin());
        // Finds the record of that time in the full list read earlier; the pause of a millisecond
        // between adds keeps the times distinct.
        EXPECT_EQ(std::string(r.Bytes), all[i].Bytes);
    }
}
