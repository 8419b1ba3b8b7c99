#pragma once
// Log and record files (console log, terminal capture, recorder): where they go and how they
// are opened. Opening never blocks, so a named pipe or a device given as file name cannot
// hold the window.

#include <cstdio>
#include <string>
#include <string_view>

// A bare name lies in folder (with its final separator); a name with a directory ("/" or "\")
// stays as it is.
std::string InFolder(std::string_view name, std::string_view folder);
// Where a log or record file goes: the name InFolder the project's folder, or "record.dat"
// beside the program when no name is given.
std::string RecordFilePath(std::string_view name, std::string_view folder);
// Opens a log or record file for writing without ever blocking (a named pipe without a
// reader would hold the caller for good): only a regular file is taken, a new one or an
// existing one, emptied unless appending. Returns null and sets error otherwise: the system's
// error number, or NotARegularFile for a pipe, device, socket or folder.
constexpr int NotARegularFile = -1;
std::FILE* OpenRecordFile(const std::string& path, bool append, int& error);
// Opens a file for reading the same way: only an existing regular file; -1 and error otherwise.
int OpenRegularForReading(const std::string& path, int& error);

// The line that opens every recording: "--- " date time " ---", in local time; with a source
// (the interface a capture comes from) after the time.
std::string RecordHeaderLine(std::string_view source = {});
