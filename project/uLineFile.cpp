/*
 * Splits a file into lines on reading and passes lines to the replace-on-success writer on saving.
 * The reader fills one chunk at a time, and a line may span several of them; Pos and End bound the
 * unread bytes. One line can be pushed back and is returned before any further input. The project
 * file uses either the reader or the writer, and closing it commits what was written.
 */
#include "project/uLineFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/uRecordFile.h"

// ---- reader ----

bool TLineReader::Open(const std::string& name)
{
    Close();
    int error = 0;
    const int fd = OpenRegularForReading(name, error);
    if (fd < 0) {
        // The caller may say why.
        errno = error;
        return false;
    }
    if (!Chunk)
        Chunk = std::make_unique<char[]>(ChunkSize);
    Fd = fd;
    return true;
}

void TLineReader::Close()
{
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    Pos = End = 0;
    FeedAt = ReturnAt = Unknown;
    AtEnd = false;
    SkipLineFeed = false;
    HasPushedBack = false;
    PushedBack.clear();
}

std::size_t TLineReader::Next(char c, std::size_t& at) const
{
    // A remembered position holds until Pos passes it, so a chunk is not searched again for every
    // line. End means the character does not occur in the rest of the chunk.
    if (at == Unknown || at < Pos) {
        const void* found = std::memchr(Chunk.get() + Pos, c, End - Pos);
        at = found ? static_cast<std::size_t>(static_cast<const char*>(found) - Chunk.get()) : End;
    }
    return at;
}

bool TLineReader::Fill()
{
    if (AtEnd)
        return false;
    ssize_t n;
    do
        n = ::read(Fd, Chunk.get(), ChunkSize);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        AtEnd = true;
        return false;
    }
    Pos = 0;
    End = static_cast<std::size_t>(n);
    // Positions found in the previous chunk mean nothing in the new one.
    FeedAt = ReturnAt = Unknown;
    return true;
}

bool TLineReader::ReadLine(std::string& line)
{
    if (HasPushedBack) {
        line.swap(PushedBack);
        HasPushedBack = false;
        return true;
    }
    line.clear();
    if (Fd < 0)
        return false;
    bool any = false;
    bool tooLong = false;
    for (;;) {
        if (Pos == End && !Fill())
            break;
        const char* chunk = Chunk.get();
        // The flag outlives a refill: for "a\r\nb" with the chunk ending after "\r", the "\n"
        // opening the next chunk is skipped instead of giving an empty line.
        if (SkipLineFeed) {
            SkipLineFeed = false;
            if (chunk[Pos] == '\n') {
                ++Pos;
                continue;
            }
        }
        std::size_t end = LineEnd();
        std::size_t n = end - Pos;
        any = any || n > 0;
        if (!tooLong) {
            if (line.size() + n > MaxLineLength) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(chunk + Pos, n);
            }
        }
        Pos = end;
        // No line end in this chunk: the text so far stays in line and the next chunk continues
        // it.
        if (end == End)
            continue;
        // A line end: carriage return, line feed, or both.
        SkipLineFeed = chunk[end] == '\r';
        ++Pos;
        if (!tooLong)
            return true;
        // An over-long line is dropped whole; a cut value could read as a different one.
        tooLong = false;
        any = false;
    }
    // The last line of a file need not end with a line end.
    return any && !tooLong;
}

void TLineReader::UnreadLine(std::string_view text)
{
    // There is room for one line; a second call before the next ReadLine replaces the first.
    PushedBack.assign(text);
    HasPushedBack = true;
}

// ---- writer ----

void TLineWriter::WriteLine(std::string_view text)
{
    // The cast matters where char is signed: bytes from 128 up would be negative and get trimmed
    // like blanks.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    File.WriteLine(text);
}

// ---- the project file ----

bool TProjectFile::OpenRead(const std::string& name)
{
    Writer.Abandon();
    return Reader.Open(name);
}

bool TProjectFile::OpenWrite(const std::string& name)
{
    Reader.Close();
    Writer.Abandon();
    return Writer.Open(name);
}

bool TProjectFile::Close()
{
    // Closing a reader cannot lose data; otherwise the result is the commit's, false when no
    // writer is open.
    if (Reader.IsOpen()) {
        Reader.Close();
        return true;
    }
    return Writer.Commit();
}
