#pragma once
// Reads a session capture (see uSessionCapture.h for the format) record by record, across its
// rotated parts. Opening walks the whole capture once: it learns the total time, finds where
// the readable part ends (a record cut by a crash, or damage) and keeps a sparse index of
// record positions, so a replay can seek without reading from the start.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/uSessionCapture.h"

enum class TCaptureProblem {
    None,
    Unreadable,   // the file could not be opened or read; Error() holds the system's number
    NotRegular,   // a folder, pipe or device
    Foreign,      // no capture at all (another kind of file)
    NewerVersion, // a capture of a later format version
    BadHeader,    // a capture whose header is cut or damaged
    Truncated,    // the last record is incomplete (the writer stopped mid-record): read up to it
    Corrupt,      // a record makes no sense (ProblemOffset() says where): read up to it
};

struct TCaptureRecord {
    uint64_t Time = 0; // microseconds since the start
    unsigned Interface = 0;
    bool Datagram = false;
    unsigned Stream = 0; // which of the interface's streams (the peers of a TCP server)
    // Valid until the next call. Empty for a stream: the stream ended here.
    std::string_view Bytes;
    bool StreamEnd() const { return !Datagram && Bytes.empty(); }
};

class TCaptureReader {
public:
    // Time between two index points: a seek lands at most this far before its target.
    static constexpr uint64_t IndexStepUs = 250000;

    TCaptureReader() = default;
    ~TCaptureReader();
    TCaptureReader(const TCaptureReader&) = delete;
    TCaptureReader& operator=(const TCaptureReader&) = delete;

    // False when nothing can be read (Problem() says why); true otherwise, also when the
    // capture ends in a cut or damaged record (Problem() says so, the records before it read).
    bool Open(const std::string& path);
    void Close();

    TCaptureProblem Problem() const { return Trouble; }
    int Error() const { return ErrorNumber; }
    // Byte offset of the cut or damaged record, and the path of the part that holds it.
    uint64_t ProblemOffset() const { return TroubleOffset; }
    const std::string& ProblemPath() const { return TroublePath; }

    const std::vector<TCaptureInterface>& Interfaces() const { return Table; }
    int64_t StartUtc() const { return Start; }
    // Time of the last readable record.
    uint64_t Duration() const { return Last; }
    uint64_t Records() const { return Count; }
    int Parts() const { return static_cast<int>(PartList.size()); }

    // The next record in time order; false at the end of what is readable.
    bool Next(TCaptureRecord& record);
    // Continues at the latest index point at or before time and returns that point's time
    // (records at the same time as the point all follow).
    uint64_t Seek(uint64_t time);

private:
    struct TPart {
        std::string Path;
        uint64_t Begin = 0; // first record
        uint64_t End = 0;   // end of the readable records
    };
    struct TMark {
        uint64_t Time;
        std::size_t Part;
        uint64_t Offset;
    };
    // Reads and checks a part's header; false (with Trouble set when strict) if it is none.
    bool ReadHeader(std::FILE* f, uint16_t part, bool strict, uint64_t& begin);
    // Walks the records of the open part; false when it ended early (Trouble says why).
    bool ScanPart(std::FILE* f, std::size_t part);
    bool OpenPartForReading(std::size_t part, uint64_t offset);
    void Fail(TCaptureProblem problem, int error = 0);

    std::vector<TPart> PartList;
    std::vector<TMark> Index;
    std::vector<TCaptureInterface> Table;
    int64_t Start = 0;
    uint64_t Last = 0;
    uint64_t Count = 0;
    TCaptureProblem Trouble = TCaptureProblem::None;
    int ErrorNumber = 0;
    uint64_t TroubleOffset = 0;
    std::string TroublePath;

    std::FILE* Current = nullptr;
    std::size_t CurrentPart = 0;
    uint64_t Offset = 0;
    std::string Buffer;
};
