#pragma once
// The terminal view's logic: which interface feeds it, the drain of its buffers into the byte
// box and the command list, the running number of listed commands, the pause, and the raw
// capture of the chosen interface to a file.
//
// The screen may drop bytes under a flood (it shows the latest traffic), the capture may not:
// it takes every received byte through a queue of its own that is swapped out whole on every
// drain and written on the user-interface thread, like the console log.

#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/uTerminal.h"

// The byte box and the command list of the terminal page.
class ITermView {
public:
    virtual ~ITermView() = default;
    // One cell showing the byte itself.
    virtual void AddChar(unsigned char byte) = 0;
    // One cell showing a picture for the byte (control characters, delete).
    virtual void AddSpecial(unsigned char byte, char16_t symbol) = 0;
    // One byte of a UTF-8 sequence: the first shows the whole character (code point glyph),
    // the bytes after it show no glyph (glyph 0). Every cell keeps its own hex value.
    virtual void AddGlyph(unsigned char byte, char32_t glyph) = 0;
    // One listed command: "number | 'frame'" and whether it reached an instrument.
    virtual void AddCommandRow(const std::string& row, bool forwarded) = 0;
    // Empties the box and the list.
    virtual void ClearView() = 0;
    // Brings the newest bytes and commands into sight (after a pause).
    virtual void ShowNewest() = 0;
};

class TTerm {
public:
    explicit TTerm(TTerminal& terminal);
    ~TTerm();
    TTerm(const TTerm&) = delete;
    TTerm& operator=(const TTerm&) = delete;

    ITermView* View = nullptr;
    // The folder a bare capture file name lies in (the project's); null: the working folder.
    const std::string* ProjectFolder = nullptr;
    // Whether the connection is running, for the open-at-once rule of SetCapturing.
    bool Connected = false;

    // "Terminal aktiv".
    void SetActive(bool active);
    bool Active() const { return IsActive; }
    // 0-based position in the interface list.
    int SelectedInterface() const { return Selected; }
    // The interface list was refilled with `count` entries: a selection that no longer exists
    // falls back to the first, and the feed follows.
    void InterfaceListChanged(int count);
    // The user chose another interface: feed from it, and start the displays afresh.
    void InterfaceChosen(int index);
    // Points the feed at the chosen interface while the view is active or capturing, and at
    // none otherwise. Never waits: the feed's exclusion keeps stale writers out.
    void ApplySettings();
    // "Anzeige Löschen": empties the buffers, the box and the list; numbering restarts.
    void Clear();
    // The connection loop's drain: the capture into its file, and, while active and not
    // paused, the bytes into the box and the commands into the list.
    void Update();

    // "Anhalten": the box and the list stand still; the newest traffic is kept aside (within
    // the box's and the list's limits) and shown on release. Capture continues.
    void SetPaused(bool paused);
    bool Paused() const { return IsPaused; }

    // "Mitschnitt": every byte the chosen interface receives goes to the capture file while
    // connected.
    void SetCapturing(bool capturing);
    bool Capturing() const { return CaptureWanted; }
    bool CaptureOpen() const { return File != nullptr; }
    // Why the capture file could not be opened or written (0 while it works): the system's
    // error number, or NotARegularFile for a pipe, device or folder. Cleared by the next open.
    int CaptureError() const { return CaptureFailure; }
    // Received bytes the capture could not write since it was last opened.
    long long CaptureLost() const { return LostBytes; }
    // On connect (opens the file when capturing) and on disconnect (drains, closes).
    void StartCapture();
    void StopCapture();
    // The file name as stored (relative to the project folder where possible). Ignored while
    // the file is open. A new name makes the next capture start the file anew, or, with
    // append, go on after what the file holds. Every capture that goes on after an earlier one
    // (appended, or the next of the same run) begins with a header line giving date, time and
    // CaptureSource, as the console log does, so two sessions never read as one stream.
    void SetCaptureFileName(const std::string& name, bool append = false);
    // The interface the header lines name (the page sets the chosen one's).
    std::string CaptureSource;
    const std::string& CaptureFileName() const { return FileNameStored; }
    std::string CapturePath() const;

    int CommandCounter() const { return Counter; }

    // What one received byte looks like in the box on its own.
    static void ShowByte(ITermView& view, unsigned char byte);
    // Received bytes go through here: where they form a UTF-8 character, its first cell shows
    // the character; anything else shows byte by byte as ShowByte does.
    void Show(unsigned char byte);
    // A sequence cut short (nothing followed within a drain) shows byte by byte.
    void FlushPendingBytes();

    // Kept aside while paused: at most what the box and the list can hold.
    static constexpr std::size_t HeldBytes = 35000;
    static constexpr std::size_t HeldCommands = 51;

private:
    void OpenFile();
    void CloseFile();
    void DrainCapture();
    void AddRow(std::string row, bool forwarded);
    void ShowPendingAsCharacter();

    // The begun UTF-8 sequence: its bytes so far, how many it needs and its value so far.
    unsigned char PendingBytes[4] = {};
    int PendingCount = 0;
    int PendingNeed = 0;
    char32_t PendingCode = 0;

    TTerminal& Terminal;
    TTerminalFeed& Feed;
    bool IsActive = false;
    int Selected = 0;
    int Counter = 0;
    bool IsPaused = false;
    std::deque<unsigned char> HeldByteQueue;
    std::deque<std::pair<std::string, bool>> HeldCommandQueue;
    std::vector<std::pair<std::string, bool>> DrainedRows;

    bool CaptureWanted = false;
    bool Appending = false;
    std::string FileNameStored = "TerminalCapture.bin";
    std::FILE* File = nullptr;
    int CaptureFailure = 0;
    long long LostBytes = 0;
    std::vector<char> Draining;
};
