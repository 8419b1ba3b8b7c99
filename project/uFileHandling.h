#pragma once
// The window-free helpers of project file handling: the name helpers, the order in which the
// parts of a project are saved, and the replace-on-success file writer that saving uses. The
// open project itself (its file, folder and modified flag) is TProject (uProject).

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/uRecordFile.h"

// The directory part of name up to and including its last "/" or "\"; empty when it has none.
std::string ExtractPath(std::string_view name);
// Name without its directory when that directory is folder; otherwise name unchanged.
std::string RelativeTo(std::string_view name, std::string_view folder);
// Name without the extension of its last component; unchanged when that has no ".".
std::string StripExtension(std::string_view name);

// The parts of a project in file order. Within a phase, providers run in registration order.
enum class TSavePhase {
    General,    // the general settings
    Interfaces, // one section per interface, in PortList order
    Sheets,     // per sheet: its section, then one section per instrument on it
};

// A provider writes its sections with TProject::SaveObject. Instruments need no provider of
// their own: the sheets' provider writes each one through its FileSection.
using TSaveProvider = std::function<void()>;

// Writes a file so that the previous version stays intact until the new one is complete: the
// bytes go to a temporary file in the target's folder, which replaces the target only when
// every byte has reached the disk. An abandoned or failed write removes the temporary file.
class TSafeFileWriter {
public:
    TSafeFileWriter() = default;
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    // Creates the temporary file; false when the folder cannot take it (nothing is created).
    bool Open(const std::string& target);
    bool IsOpen() const { return Fd >= 0; }
    void Write(std::string_view bytes);
    // The bytes and a line end.
    void WriteLine(std::string_view text);
    // Flushes, syncs and renames over the target; false (and the target untouched) on any
    // failure since Open.
    bool Commit();
    // Drops the new version.
    void Abandon();

private:
    bool Flush();

    int Fd = -1;
    bool Failed = false;
    std::string Target;
    std::string TempName;
    std::string Pending;
};
