#include "core/uSessionCapture.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/uRecordFile.h"

namespace {
constexpr std::string_view Ending = ".qcap";
// The writer is woken early once this much waits, so a fast flow goes out in large writes
// without the queue ever coming near its bound.
constexpr std::size_t WakeBytes = std::size_t{1} << 20;
} // namespace

std::string CapturePartPath(const std::string& path, int part)
{
    if (part == 0)
        return path;
    std::string stem = path;
    if (stem.size() > Ending.size() && stem.compare(stem.size() - Ending.size(), Ending.size(), Ending) == 0)
        stem.resize(stem.size() - Ending.size());
    return stem + "." + std::to_string(part) + std::string(Ending);
}

std::string EncodeCaptureHeader(int64_t startUtcUs, uint16_t part, const std::vector<TCaptureInterface>& interfaces)
{
    std::string h(QCap::Magic, sizeof QCap::Magic);
    QCap::Put(h, QCap::Version, 2);
    QCap::Put(h, part, 2);
    QCap::Put(h, static_cast<uint64_t>(startUtcUs), 8);
    QCap::Put(h, interfaces.size(), 2);
    for (const TCaptureInterface& i : interfaces) {
        QCap::Put(h, i.Kind.size(), 2);
        h += i.Kind;
        QCap::Put(h, i.Name.size(), 2);
        h += i.Name;
    }
    return h;
}

TSessionCapture::TSessionCapture(uint64_t fileBound, std::size_t queueBound) : FileBound(fileBound), QueueBound(queueBound)
{
}

TSessionCapture::~TSessionCapture() { Stop(); }

bool TSessionCapture::Start(const std::string& path, std::vector<TCaptureInterface> interfaces, int& error)
{
    Stop();
    // Names longer than a header field can say are cut rather than making the file unreadable.
    for (TCaptureInterface& i : interfaces) {
        i.Kind.resize(std::min<std::size_t>(i.Kind.size(), 0xFFFF));
        i.Name.resize(std::min<std::size_t>(i.Name.size(), 0xFFFF));
    }
    if (interfaces.size() > 0xFFFF)
        interfaces.resize(0xFFFF);
    FilePath = path;
    Interfaces = std::move(interfaces);
    StartUtc = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    LostRecords = 0;
    LastError = 0;
    Written = 0;
    PartCount = 0;
    if (!OpenPart(0)) {
        error = LastError;
        return false;
    }
    error = 0;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Pending.clear();
        Stopping = false;
        Origin = std::chrono::steady_clock::now();
    }
    Writer = std::thread([this] { WriterLoop(); });
    Running.store(true, std::memory_order_release);
    return true;
}

void TSessionCapture::Stop()
{
    if (!Writer.joinable())
        return;
    Running.store(false, std::memory_order_release);
    {
        std::lock_guard<std::mutex> guard(Lock);
        Stopping = true;
    }
    Wake.notify_one();
    Writer.join();
    ClosePart();
}

void TSessionCapture::Add(unsigned index, bool datagram, const char* bytes, std::size_t count, unsigned stream)
{
    if (!Running.load(std::memory_order_acquire))
        return;
    // No datagram or read chunk comes near this; should one, it is lost and says so.
    if (count > QCap::MaxRecordBytes) {
        LostRecords.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        // Re-checked under the lock: a record added after Stop took the last batch would stay.
        if (Stopping)
            return;
        if (Pending.size() + QCap::RecordHead + count > QueueBound) {
            LostRecords.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        // Taken under the lock, so the records stand in the file in the order of their times.
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - Origin).count();
        const auto flags = static_cast<unsigned char>((datagram ? QCap::FlagDatagram : 0) |
                                                      (std::min(stream, QCap::MaxStream) << 1));
        QCap::PutHead(Pending, {static_cast<uint64_t>(us), index, flags, count});
        if (count > 0)
            Pending.insert(Pending.end(), bytes, bytes + count);
        wake = Pending.size() >= WakeBytes && Pending.size() - QCap::RecordHead - count < WakeBytes;
    }
    if (wake)
        Wake.notify_one();
}

void TSessionCapture::WriterLoop()
{
    std::unique_lock<std::mutex> lock(Lock);
    for (;;) {
        Wake.wait_for(lock, std::chrono::milliseconds(WriteIntervalMs),
                      [this] { return Stopping || Pending.size() >= WakeBytes; });
        Writing.swap(Pending);
        const bool last = Stopping;
        lock.unlock();
        WriteOut(Writing);
        Writing.clear();
        lock.lock();
        if (last && Pending.empty())
            return;
    }
}

void TSessionCapture::WriteOut(const std::vector<char>& records)
{
    const char* data = records.data();
    std::size_t begin = 0; // start of the segment not yet written
    std::size_t at = 0;
    long long count = 0;
    while (at < records.size()) {
        const std::size_t size = QCap::RecordHead + QCap::GetHead(data + at).Length;
        // A part holds at least one record, however large, so the rotation always moves on.
        if (File && FileBytes + (at - begin) + size > FileBound && FileBytes + (at - begin) > HeaderBytes) {
            WriteSegment(data + begin, at - begin, count);
            begin = at;
            count = 0;
            ClosePart();
            OpenPart(Part + 1);
        }
        at += size;
        ++count;
    }
    WriteSegment(data + begin, at - begin, count);
}

bool TSessionCapture::WriteSegment(const char* data, std::size_t size, long long records)
{
    if (size == 0)
        return true;
    // A part that could not be opened is tried again with the next batch.
    if (!File && !OpenPart(Part)) {
        LostRecords.fetch_add(records, std::memory_order_relaxed);
        return false;
    }
    const int fd = ::fileno(File);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            LastError.store(n < 0 ? errno : ENOSPC, std::memory_order_relaxed);
            // Half a batch would leave a torn record in the middle of the file: cut it off, so
            // the file stays readable up to here and later batches append cleanly.
            if (::ftruncate(fd, static_cast<off_t>(FileBytes)) != 0 || ::lseek(fd, 0, SEEK_END) < 0)
                ClosePart();
            LostRecords.fetch_add(records, std::memory_order_relaxed);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    FileBytes += size;
    Written.fetch_add(size, std::memory_order_relaxed);
    return true;
}

bool TSessionCapture::OpenPart(int part)
{
    Part = part;
    int error = 0;
    File = OpenRecordFile(CapturePartPath(FilePath, part), false, error);
    if (!File) {
        LastError.store(error, std::memory_order_relaxed);
        return false;
    }
    FileBytes = 0;
    PartCount.store(part + 1, std::memory_order_relaxed);
    const std::string header = EncodeCaptureHeader(StartUtc, static_cast<uint16_t>(part), Interfaces);
    HeaderBytes = header.size();
    if (!WriteSegment(header.data(), header.size(), 0)) {
        ClosePart();
        return false;
    }
    return true;
}

void TSessionCapture::ClosePart()
{
    if (File)
        std::fclose(File);
    File = nullptr;
}
