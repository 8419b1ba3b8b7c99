#pragma once
// Session capture: every interface's received bytes with their timing, so a run can be looked
// at again, a panel built without the device, or a fault that happened once reproduced.
//
// File format ".qcap", all numbers little-endian:
//   header  magic "QCAP\r\n\x1a\n" (8 bytes; the line ends catch text-mode mangling),
//           u16 version (1), u16 part (0 for name.qcap, n for name.n.qcap),
//           i64 start time (UTC microseconds since 1970), u16 interface count, then per
//           interface: u16 length + its kind (the file section name, "QDUDPPORT", ...),
//           u16 length + its shown name ("UDP 127.0.0.1 /15006", ...)
//   records u64 microseconds since the start (monotonic clock), u16 interface index,
//           u8 flags (1: one datagram, 0: a chunk of a byte stream), u32 length, the bytes
// A file is written record by record and never holds half a record except at a crash, so a
// reader takes everything up to the last complete record. A file that would grow beyond its
// bound continues in the next part (same header but for the part number; the times go on).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QCap {
constexpr char Magic[8] = {'Q', 'C', 'A', 'P', '\r', '\n', '\x1a', '\n'};
// Version 2 numbers the streams of one interface (the peers of a TCP server) in the flags;
// a version 1 file holds stream 0 only and reads as it did.
constexpr uint16_t Version = 2;
// Flags: bit 0 datagram, bits 1 to 6 the stream within the interface; bit 7 is unused.
constexpr uint8_t FlagDatagram = 1;
constexpr unsigned MaxStream = 63;
constexpr uint8_t MaxFlags = FlagDatagram | (MaxStream << 1);
// Time, interface, flags, length.
constexpr std::size_t RecordHead = 8 + 2 + 1 + 4;
// Larger than any datagram or read chunk: a length beyond it marks a damaged file.
constexpr uint32_t MaxRecordBytes = 16u << 20;

// n bytes of v, lowest first.
template <class Bytes>
void Put(Bytes& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline uint64_t Get(const char* p, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// A record's head (RecordHead bytes).
struct THead {
    uint64_t Time;
    unsigned Interface;
    unsigned char Flags;
    uint64_t Length;
};
template <class Bytes>
void PutHead(Bytes& out, const THead& h)
{
    Put(out, h.Time, 8);
    Put(out, h.Interface, 2);
    out.push_back(static_cast<char>(h.Flags));
    Put(out, h.Length, 4);
}
inline THead GetHead(const char* p)
{
    return {Get(p, 8), static_cast<unsigned>(Get(p + 8, 2)), static_cast<unsigned char>(p[10]), Get(p + 11, 4)};
}
} // namespace QCap

struct TCaptureInterface {
    std::string Kind; // the interface's file section name
    std::string Name; // as shown on the interface page
    bool operator==(const TCaptureInterface&) const = default;
};

// The first file (number 0) is path itself; file n is path without its ".qcap" ending, then ".n.qcap".
std::string CapturePartPath(const std::string& path, int part);
// The header of one part.
std::string EncodeCaptureHeader(int64_t startUtcUs, uint16_t part, const std::vector<TCaptureInterface>& interfaces);

// Receive threads add what arrived; a writer thread of its own puts it into the file. Between
// them is a bounded byte queue: a receive thread never waits for the disk, and what does not fit
// (the disk stalled for long at a high rate) is counted as lost, never silently dropped.
class TSessionCapture {
public:
    static constexpr uint64_t DefaultFileBound = uint64_t{256} << 20;
    static constexpr std::size_t DefaultQueueBound = std::size_t{64} << 20;
    // The writer wakes at least this often, so the file is never more than that behind.
    static constexpr int WriteIntervalMs = 100;

    explicit TSessionCapture(uint64_t fileBound = DefaultFileBound, std::size_t queueBound = DefaultQueueBound);
    ~TSessionCapture();
    TSessionCapture(const TSessionCapture&) = delete;
    TSessionCapture& operator=(const TSessionCapture&) = delete;

    // User-interface thread. Opens path (a regular file only, never blocking) and starts the
    // writer; false with error set (the system's error number, or NotARegularFile) otherwise.
    bool Start(const std::string& path, std::vector<TCaptureInterface> interfaces, int& error);
    // Writes what waits, closes the file and ends the writer.
    void Stop();
    bool Active() const { return Running.load(std::memory_order_acquire); }

    // Any thread: what interface index received (a datagram whole, or a chunk of a stream;
    // stream tells the peers of one interface apart, 0 to MaxStream). An empty chunk says
    // that the stream ended there: a command it left unfinished is dropped, as live.
    void Add(unsigned index, bool datagram, const char* bytes, std::size_t count, unsigned stream = 0);

    // Records that did not reach the file (queue full, write errors) since the start.
    long long Lost() const { return LostRecords.load(std::memory_order_relaxed); }
    // The system's error number of the latest failed write or part open (0: none).
    int WriteError() const { return LastError.load(std::memory_order_relaxed); }
    uint64_t BytesWritten() const { return Written.load(std::memory_order_relaxed); }
    // How many files the capture has used so far (1 until the first rotation).
    int Parts() const { return PartCount.load(std::memory_order_relaxed); }
    const std::string& Path() const { return FilePath; }

private:
    void WriterLoop();
    void WriteOut(const std::vector<char>& records);
    bool WriteSegment(const char* data, std::size_t size, long long records);
    bool OpenPart(int part);
    void ClosePart();

    const uint64_t FileBound;
    const std::size_t QueueBound;

    std::atomic<bool> Running{false};
    std::mutex Lock;
    std::condition_variable Wake;
    std::vector<char> Pending; // under Lock
    bool Stopping = false;     // under Lock
    std::chrono::steady_clock::time_point Origin;

    // Writer thread (and Start/Stop around it).
    std::thread Writer;
    std::vector<char> Writing;
    std::FILE* File = nullptr;
    uint64_t FileBytes = 0;
    uint64_t HeaderBytes = 0;
    int Part = 0;
    int64_t StartUtc = 0;
    std::string FilePath;
    std::vector<TCaptureInterface> Interfaces;

    std::atomic<long long> LostRecords{0};
    std::atomic<int> LastError{0};
    std::atomic<uint64_t> Written{0};
    std::atomic<int> PartCount{0};
};
