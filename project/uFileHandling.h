#pragma once
// The window-free half of project file handling: the current file name and directory, the
// name helpers that make stored file names follow the project folder, the order in which the
// parts of a project are saved, and the replace-on-success file writer that saving uses.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/uRecordFile.h"

// Full name of the current project file (empty for a new project) and its directory part,
// with the final separator.
extern std::string FileName;
extern std::string FileDir;

// Sets FileName and FileDir together.
void SetProjectFile(std::string name);

// Whether the project changed since it was last saved, loaded or created. Every edit path
// (adding, deleting, moving, pasting, property, sheet and background changes, general
// settings) calls MarkProjectModified; save, load and a new project clear the flag.
bool ProjectModified();
void MarkProjectModified();
void ClearProjectModified();
// Told whenever the flag flips (the window title shows it).
extern std::function<void()> OnProjectModifiedChanged;

// The directory part of name up to and including its last "/" or "\"; empty when it has none.
std::string ExtractPath(std::string_view name);
// Name without its directory when that directory is FileDir; otherwise name unchanged.
std::string MakeRelative(std::string_view name);
// Empty for an empty name; FileDir + name when name has no directory; otherwise name unchanged.
std::string MakeAbsolute(std::string_view name);
// Name without the extension of its last component; unchanged when that has no ".".
std::string StripExtension(std::string_view name);

// A log or record file's path resolved against the current project's folder.
inline std::string ProjectRecordFilePath(std::string_view name) { return RecordFilePath(name, FileDir); }

// The parts of a project in file order. Within a phase, providers run in registration order.
enum class TSavePhase {
    General,    // the general settings
    Interfaces, // one section per interface, in PortList order
    Sheets,     // per sheet: its section, then one section per instrument on it
};

// A provider writes its sections with SaveObject (uFileLoader). Instruments need no provider
// of their own: the sheets' provider writes each one through its FileSection.
using TSaveProvider = std::function<void()>;
void RegisterSaveProvider(TSavePhase phase, TSaveProvider provider);
// Removes every provider (the program registers once; tests register per case).
void ClearSaveProviders();
// Runs every provider in file order.
void RunSaveProviders();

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
