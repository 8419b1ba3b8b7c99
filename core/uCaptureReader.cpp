/*
 * Reads a capture that may be spread over several files, in two passes. Open checks the headers
 * and walks the record heads part by part, noting where the sound data of a part ends and adding
 * time marks to Index. Next then hands out records from those ranges, and Seek jumps to a mark so
 * that reading goes on from there. Damage met on the walk ends the series but leaves the records
 * before it readable.
 */
#include "core/uCaptureReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/uRecordFile.h"

namespace {
// ReadHeader picks these fields out at offsets 8, 10, 12 and 20, so a change here must be matched
// there.
constexpr std::size_t FixedHeader = sizeof QCap::Magic + 2 + 2 + 8 + 2;
constexpr std::size_t ReadBuffer = std::size_t{1} << 20;

bool ReadExactly(std::FILE* f, char* into, std::size_t size) { return std::fread(into, 1, size, f) == size; }

// Returns null with the reason in error; otherwise the caller owns the stream and must fclose it.
std::FILE* OpenForReading(const std::string& path, int& error)
{
    const int fd = OpenRegularForReading(path, error);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        // Saved before close, which may overwrite errno.
        error = errno;
        ::close(fd);
        return nullptr;
    }
    // Has to come before the first read on the stream.
    std::setvbuf(f, nullptr, _IOFBF, ReadBuffer);
    return f;
}
} // namespace

TCaptureReader::~TCaptureReader() { Close(); }

// CurrentPart and Offset keep their old values, which count only while Current is set.
void TCaptureReader::Close()
{
    if (Current)
        std::fclose(Current);
    Current = nullptr;
    PartList.clear();
    Index.clear();
    Table.clear();
    Start = 0;
    Last = 0;
    Count = 0;
    Trouble = TCaptureProblem::None;
    ErrorNumber = 0;
    TroubleOffset = 0;
    TroublePath.clear();
}

void TCaptureReader::Fail(TCaptureProblem problem, int error)
{
    Trouble = problem;
    ErrorNumber = error;
}

// True means the first header was good and part 0 is ready for Next. Trouble may still be set
// then, when the walk stopped at a damaged record.
bool TCaptureReader::Open(const std::string& path)
{
    Close();
    int error = 0;
    std::FILE* f = OpenForReading(path, error);
    if (!f) {
        Fail(error == NotARegularFile ? TCaptureProblem::NotRegular : TCaptureProblem::Unreadable, error);
        return false;
    }
    uint64_t begin = 0;
    if (!ReadHeader(f, 0, true, begin)) {
        std::fclose(f);
        return false;
    }
    // Later parts belong to this capture only when their header says so: a part left over
    // from an earlier capture under the same name ends the series.
    for (std::size_t part = 0;; ++part) {
        PartList.push_back({CapturePartPath(path, static_cast<int>(part)), begin, begin});
        const bool whole = ScanPart(f, part);
        std::fclose(f);
        if (!whole)
            break;
        // No next file is the normal end of the series, so error is not reported.
        f = OpenForReading(CapturePartPath(path, static_cast<int>(part) + 1), error);
        if (!f)
            break;
        if (!ReadHeader(f, static_cast<uint16_t>(part + 1), false, begin)) {
            std::fclose(f);
            break;
        }
    }
    if (!OpenPartForReading(0, PartList[0].Begin))
        return false;
    return true;
}

// With strict set, failures are reported and Start and Table are taken from this header; otherwise
// a mismatch just returns false. On success begin is the offset of the first record.
bool TCaptureReader::ReadHeader(std::FILE* f, uint16_t part, bool strict, uint64_t& begin)
{
    char fixed[FixedHeader];
    const std::size_t got = std::fread(fixed, 1, sizeof fixed, f);
    if (got < sizeof QCap::Magic || std::memcmp(fixed, QCap::Magic, sizeof QCap::Magic) != 0) {
        if (strict)
            Fail(std::ferror(f) ? TCaptureProblem::Unreadable : TCaptureProblem::Foreign, std::ferror(f) ? EIO : 0);
        return false;
    }
    if (got < sizeof fixed) {
        if (strict)
            Fail(TCaptureProblem::BadHeader);
        return false;
    }
    const auto version = static_cast<uint16_t>(QCap::Get(fixed + 8, 2));
    if (version > QCap::Version) {
        if (strict)
            Fail(TCaptureProblem::NewerVersion);
        return false;
    }
    const auto partNumber = static_cast<uint16_t>(QCap::Get(fixed + 10, 2));
    const auto start = static_cast<int64_t>(QCap::Get(fixed + 12, 8));
    const auto count = static_cast<std::size_t>(QCap::Get(fixed + 20, 2));
    std::vector<TCaptureInterface> table(count);
    for (TCaptureInterface& i : table)
        for (std::string* field : {&i.Kind, &i.Name}) {
            char length[2];
            if (!ReadExactly(f, length, 2)) {
                if (strict)
                    Fail(TCaptureProblem::BadHeader);
                return false;
            }
            field->resize(QCap::Get(length, 2));
            if (!field->empty() && !ReadExactly(f, field->data(), field->size())) {
                if (strict)
                    Fail(TCaptureProblem::BadHeader);
                return false;
            }
        }
    // A later part opened by its own name is read as a capture of its own.
    if (strict) {
        Start = start;
        Table = std::move(table);
    } else if (partNumber != part || start != Start || table != Table) {
        return false;
    }
    begin = static_cast<uint64_t>(::ftello(f));
    return true;
}

// Returns true only when the file ends exactly between two records. Heads are read and the bytes
// after them skipped.
bool TCaptureReader::ScanPart(std::FILE* f, std::size_t part)
{
    TPart& p = PartList[part];
    uint64_t at = p.Begin;
    // Carries the mark spacing over from the previous part; 0 makes the very first record a mark.
    uint64_t nextMark = Index.empty() ? 0 : Index.back().Time + IndexStepUs;
    struct stat st {};
    const uint64_t size = ::fstat(::fileno(f), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    char head[QCap::RecordHead];
    for (;;) {
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        if (got == 0 && std::feof(f))
            return true;
        const auto [time, interface, flags, length] = QCap::GetHead(head);
        const bool whole = got == sizeof head;
        // Last is kept across parts, so time may not run backwards from one part to the next
        // either.
        if (whole && (interface >= Table.size() || flags > QCap::MaxFlags || length > QCap::MaxRecordBytes || time < Last)) {
            // The size is compared because seeking past the end of a file succeeds: a record
            // claiming 50 bytes with 30 left would otherwise pass as whole.
            Fail(TCaptureProblem::Corrupt);
        } else if (!whole || at + sizeof head + length > size || ::fseeko(f, static_cast<off_t>(length), SEEK_CUR) != 0) {
            Fail(std::ferror(f) ? TCaptureProblem::Unreadable : TCaptureProblem::Truncated, std::ferror(f) ? EIO : 0);
        } else {
            if (time >= nextMark) {
                Index.push_back({time, part, at});
                nextMark = time + IndexStepUs;
            }
            Last = time;
            ++Count;
            at += sizeof head + length;
            // Moves only past whole records, so Next stops before a damaged one.
            p.End = at;
            continue;
        }
        TroubleOffset = at;
        TroublePath = p.Path;
        return false;
    }
}

// Keeps the stream when the part is already open. A failed open leaves Current null, which Next
// treats as the end.
bool TCaptureReader::OpenPartForReading(std::size_t part, uint64_t offset)
{
    if (Current && CurrentPart != part) {
        std::fclose(Current);
        Current = nullptr;
    }
    int error = 0;
    if (!Current)
        Current = OpenForReading(PartList[part].Path, error);
    if (!Current || ::fseeko(Current, static_cast<off_t>(offset), SEEK_SET) != 0) {
        Fail(TCaptureProblem::Unreadable, Current ? errno : error);
        return false;
    }
    CurrentPart = part;
    Offset = offset;
    return true;
}

bool TCaptureReader::Next(TCaptureRecord& record)
{
    // A loop, because a part may hold no records (End equals Begin).
    while (Current && Offset >= PartList[CurrentPart].End) {
        if (CurrentPart + 1 >= PartList.size() || !OpenPartForReading(CurrentPart + 1, PartList[CurrentPart + 1].Begin))
            return false;
    }
    if (!Current)
        return false;
    char head[QCap::RecordHead];
    if (!ReadExactly(Current, head, sizeof head))
        return false;
    const QCap::THead h = QCap::GetHead(head);
    const uint64_t length = h.Length;
    // Grown once to the largest record; never shrunk, so replaying allocates nothing more.
    if (Buffer.size() < length)
        Buffer.resize(length);
    if (length > 0 && !ReadExactly(Current, Buffer.data(), length))
        return false;
    Offset += sizeof head + length;
    record.Time = h.Time;
    record.Interface = h.Interface;
    record.Datagram = (h.Flags & QCap::FlagDatagram) != 0;
    record.Stream = h.Flags >> 1;
    // Points into Buffer, so it holds only until the next call.
    record.Bytes = std::string_view(Buffer.data(), length);
    return true;
}

// Returns the time of the mark, usually earlier than asked; the caller reads on from there.
uint64_t TCaptureReader::Seek(uint64_t time)
{
    if (PartList.empty())
        return 0;
    // Finds the first mark later than time. With marks at 0, 1000 and 2000, time 1500 finds 2000,
    // and the one before it, 1000, is used.
    const auto after = std::upper_bound(Index.begin(), Index.end(), time, [](uint64_t t, const TMark& m) { return t < m.Time; });
    if (Index.empty()) {
        OpenPartForReading(0, PartList[0].Begin);
        return 0;
    }
    // Before the first record: from the start (the first record is always an index point).
    const TMark& mark = after == Index.begin() ? Index.front() : *(after - 1);
    OpenPartForReading(mark.Part, mark.Offset);
    return mark.Time;
}
