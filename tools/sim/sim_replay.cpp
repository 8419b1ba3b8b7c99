/*
 * Turns a recorded session capture back into readable text or into timed sends. DumpCapture and
 * ReplayCapture both open the file through OpenCapture, which can report a problem and still
 * succeed, and then pull records with Next until it returns false. The dump passes interface names
 * and record bytes through EscapeBytes, while the replay hands whole records to the caller's
 * function, paced by a steady clock. The stop flag is polled between records and during waits.
 */
#include "tools/sim/sim_replay.h"

#include <chrono>
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

// The backslash is doubled so that a literal backslash followed by n in the data stays distinct
// from a newline. The bytes 41 0A 5C FF come out as A\n\\\xFF.
std::string EscapeBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xFF would be negative and
        // would not print as two hex digits.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += ch;
            } else {
                // Four visible characters, as in \x0A, plus the terminating null.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            }
        }
    }
    return out;
}

std::string CaptureProblemText(const TCaptureReader& reader, const std::string& path)
{
    // Truncated and Corrupt take path and offset from the reader instead of the path argument,
    // since a capture can consist of several parts.
    switch (reader.Problem()) {
    case TCaptureProblem::None: return {};
    case TCaptureProblem::Unreadable: return path + ": cannot be read: " + std::strerror(reader.Error());
    case TCaptureProblem::NotRegular: return path + ": not a regular file";
    case TCaptureProblem::Foreign: return path + ": not a session capture (.qcap)";
    case TCaptureProblem::NewerVersion: return path + ": a capture of a newer format version";
    case TCaptureProblem::BadHeader: return path + ": damaged capture (header incomplete)";
    case TCaptureProblem::Truncated:
        return reader.ProblemPath() + ": cut off at byte " + std::to_string(reader.ProblemOffset()) +
               " (incomplete last record); read up to there";
    case TCaptureProblem::Corrupt:
        return reader.ProblemPath() + ": damaged record at byte " + std::to_string(reader.ProblemOffset()) +
               "; read up to there";
    }
    return {};
}

namespace {
// Opens path and reports a cut or damaged end on err; false (reported) when nothing can be read.
bool OpenCapture(TCaptureReader& reader, const std::string& path, std::FILE* err)
{
    const bool opened = reader.Open(path);
    if (reader.Problem() != TCaptureProblem::None)
        std::fprintf(err, "quendar-sim: %s\n", CaptureProblemText(reader, path).c_str());
    return opened;
}
} // namespace

int DumpCapture(const std::string& path, std::FILE* out, std::FILE* err)
{
    TCaptureReader reader;
    if (!OpenCapture(reader, path, err))
        return 1;
    // StartUtc counts microseconds: 1700000000250000 gives 1700000000 seconds here, and the
    // remainder prints below as .250000, padded to six digits.
    const std::time_t seconds = static_cast<std::time_t>(reader.StartUtc() / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::fprintf(out, "capture %s: started %s.%06" PRId64 " UTC, %.6f s, %" PRIu64 " records, %d part(s)\n", path.c_str(), stamp,
                 reader.StartUtc() % 1000000, static_cast<double>(reader.Duration()) / 1e6, reader.Records(), reader.Parts());
    for (std::size_t i = 0; i < reader.Interfaces().size(); ++i)
        std::fprintf(out, "interface %zu: %s %s\n", i, reader.Interfaces()[i].Kind.c_str(),
                     EscapeBytes(reader.Interfaces()[i].Name).c_str());
    TCaptureRecord r;
    while (reader.Next(r)) {
        // D datagram, S stream chunk, E the stream ended; a stream other than the first (a
        // server's further peers) follows the letter.
        const char kind = r.Datagram ? 'D' : r.StreamEnd() ? 'E' : 'S';
        const std::string stream = r.Stream > 0 ? std::to_string(r.Stream) : std::string();
        std::fprintf(out, "%" PRIu64 ".%06" PRIu64 " %u %c%s %s\n", r.Time / 1000000, r.Time % 1000000, r.Interface, kind,
                     stream.c_str(), EscapeBytes(r.Bytes).c_str());
    }
    return 0;
}

int ReplayCapture(const std::string& path, double speed, bool loop, const std::function<void(const TCaptureRecord&)>& send,
                  const std::atomic<bool>& stop, std::FILE* err, long& sent)
{
    using Clock = std::chrono::steady_clock;
    TCaptureReader reader;
    // Zeroed before opening, so a failed open also leaves a valid count.
    sent = 0;
    if (!OpenCapture(reader, path, err))
        return 1;
    do {
        // Each pass takes a new anchor and a new first record, so a looped replay paces every
        // round from its own start.
        const auto anchor = Clock::now();
        uint64_t first = 0;
        bool started = false;
        TCaptureRecord r;
        while (!stop && reader.Next(r)) {
            // Times count from the first record, so silence before it is not replayed.
            if (!started) {
                first = r.Time;
                started = true;
            }
            if (speed > 0) {
                // The due time is measured from the anchor, not from the previous record, so time
                // spent in send does not add up. With first at 2000000, a record at 5000000 and
                // speed 2, it is due 1.5 s after the anchor.
                const auto due = anchor + std::chrono::microseconds(static_cast<int64_t>(static_cast<double>(r.Time - first) / speed));
                // In short steps, so an interrupt is seen at once.
                while (!stop && Clock::now() < due)
                    std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(20)));
            }
            // The wait may have ended because of stop; the record in hand is then dropped, not
            // sent early.
            if (stop)
                break;
            // A stream's end has no bytes to send.
            if (r.StreamEnd())
                continue;
            send(r);
            ++sent;
        }
        // Rewinds for the next pass. The Records check in the loop condition keeps an empty
        // capture from spinning forever.
        reader.Seek(0);
    } while (loop && !stop && reader.Records() > 0);
    return 0;
}
