#pragma once
// The simulator's capture modes: plays a session capture's bytes to a panel with their
// recorded timing, or prints a capture as text.

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/uCaptureReader.h"

// Bytes as readable text: printable ASCII as it is, "\\", "\r", "\n", "\t" and "\xHH" for the rest.
std::string EscapeBytes(std::string_view bytes);

// Prints the capture at path to out: its interfaces, then one line per record (seconds since
// the start, interface, D for a datagram or S for a stream chunk, the bytes escaped). Returns
// the exit code: 0 when it was read (a cut end is reported on err), 1 when it could not be.
int DumpCapture(const std::string& path, std::FILE* out, std::FILE* err);

// Hands every record of the capture to send at its recorded time scaled by speed (0: as fast
// as send takes them); with loop, from the start again at the end. Stops when stop is set.
// Returns the exit code as DumpCapture does; sent counts the records handed over.
int ReplayCapture(const std::string& path, double speed, bool loop, const std::function<void(const TCaptureRecord&)>& send,
                  const std::atomic<bool>& stop, std::FILE* err, long& sent);

// Why the capture at path cannot be read, in a line for the terminal.
std::string CaptureProblemText(const TCaptureReader& reader, const std::string& path);
