#pragma once
// The line layer of a project file: a reader that splits a file into lines (any line end,
// bounded line length) and a writer that replaces the file only when every line reached it.
// TProjectFile pairs them: a project is read or written as a whole, never both at a time.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "project/uFileHandling.h"

class TLineReader {
public:
    // Longer lines are skipped whole, so a damaged file cannot make the reader hold more.
    static constexpr std::size_t MaxLineLength = 1 << 20;

    TLineReader() = default;
    ~TLineReader() { Close(); }
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // Only a regular file opens: a device or a pipe could feed the reader forever, and a named
    // pipe without a writer would block the open itself.
    bool Open(const std::string& name);
    bool IsOpen() const { return Fd >= 0; }
    // Also drops a pushed-back line.
    void Close();
    // The pushed-back line if one is pending, else the next line of the file; false at the end.
    bool ReadLine(std::string& line);
    // The next ReadLine returns this text.
    void UnreadLine(std::string_view text);

private:
    static constexpr std::size_t ChunkSize = 1 << 16;
    static constexpr std::size_t Unknown = static_cast<std::size_t>(-1);

    std::size_t Next(char c, std::size_t& at) const;
    // The first line end at or after Pos, or End.
    std::size_t LineEnd() { return std::min(Next('\n', FeedAt), Next('\r', ReturnAt)); }
    // False at the end of the file (or on a read error, which ends the file as well).
    bool Fill();

    int Fd = -1;
    std::unique_ptr<char[]> Chunk;
    std::size_t Pos = 0;
    std::size_t End = 0;
    // Where the next line feed and carriage return lie in the chunk (End when there is none):
    // each is searched for once per occurrence, so lines of either kind cost linear time.
    std::size_t FeedAt = Unknown;
    std::size_t ReturnAt = Unknown;
    bool AtEnd = false;
    // The last line ended in a carriage return; a line feed right after it belongs to it.
    bool SkipLineFeed = false;
    bool HasPushedBack = false;
    std::string PushedBack;
};

class TLineWriter {
public:
    // Starts a new version of target beside it; the old file stays until Commit succeeds.
    bool Open(const std::string& target) { return File.Open(target); }
    // Writes the text without trailing blanks and control characters, then a line end.
    void WriteLine(std::string_view text);
    // A line built in place: BeginLine hands out the emptied buffer, EndLine writes it. Saving
    // builds every line in this one buffer.
    std::string& BeginLine()
    {
        Line.clear();
        return Line;
    }
    void EndLine() { WriteLine(Line); }
    // True when every line reached the target.
    bool Commit() { return File.IsOpen() && File.Commit(); }
    void Abandon() { File.Abandon(); }

private:
    TSafeFileWriter File;
    std::string Line;
};

// The project file being read or written.
class TProjectFile {
public:
    TLineReader Reader;
    TLineWriter Writer;

    // Each ends whatever was open before.
    bool OpenRead(const std::string& name);
    bool OpenWrite(const std::string& name);
    // Ends reading, or completes writing: true when every line reached the file.
    bool Close();
};
