#pragma once
// The console: texts and numbers that arrive on channel 0, shown on the console page and
// optionally recorded to a log file. Receive threads only queue; the user-interface thread
// shows and writes.
//
// The screen may drop texts under a flood (a view of the latest lines), the log may not: it
// has a queue of its own that is swapped out whole on every drain.

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/uBuffer.h"
#include "core/uTerminal.h"

// The text area of the console page.
class IConsoleView {
public:
    virtual ~IConsoleView() = default;
    virtual void AppendToLastLine(std::string_view piece) = 0;
    virtual void StartNewLine() = 0;
};

class TCons : public IConsoleSink {
public:
    TCons();
    ~TCons() override;

    IConsoleView* View = nullptr;
    // The folder a bare log file name lies in (the project's); null: the working folder.
    const std::string* ProjectFolder = nullptr;

    // Receive threads (under the terminal lock): queued when shown or recording.
    bool TakeConsoleText(std::string_view text) override;

    // User-interface thread.
    void SetShown(bool shown);
    void SetRecording(bool recording);
    bool Shown() const { return IsShown.load(); }
    bool Recording() const { return IsRecording.load(); }
    // Shows and records what arrived since the last call.
    void Update();
    // On connect (opens the log when recording) and on disconnect (drains, closes).
    void StartRecording();
    void StopRecording();
    bool FileOpen() const { return File != nullptr; }
    // Why the last attempt to open the log failed: 0 when it opened, else the error of
    // OpenRecordFile.
    int LastOpenError() const { return OpenError; }
    // The log name as stored (relative to the project folder where possible); a new name
    // makes the next recording start a new file. Ignored while the log is open.
    void SetRecordFileName(const std::string& name);
    const std::string& RecordFileName() const { return FileNameStored; }
    // Where the log is written: the stored name resolved against the project folder.
    std::string RecordPath() const;
    // Whether the connection is running, for the open-at-once rule of SetRecording.
    bool Connected = false;

    // Splits one console text into pieces and line starts (backslash-n and line feed end a
    // line; the type letter is dropped; texts not starting with S or F are ignored).
    template <class Append, class NewLine>
    static void Split(std::string_view text, Append&& append, NewLine&& newLine);

private:
    void OpenFile();
    void CloseFile();
    void Show(std::string_view text);
    void Record(std::string_view text);

    // Written on the user-interface thread, read by receive threads.
    std::atomic<bool> IsShown{false};
    std::atomic<bool> IsRecording{false};
    bool Appending = false;
    std::string FileNameStored = "ConsoleLog.txt";
    std::FILE* File = nullptr;
    int OpenError = 0;

    TStringBuffer ScreenBuffer{100};
    std::mutex RecordLock;
    std::vector<std::string> RecordQueue;
    std::vector<std::string> RecordDraining;
};

template <class Append, class NewLine>
void TCons::Split(std::string_view text, Append&& append, NewLine&& newLine)
{
    if (text.empty() || (text[0] != 'S' && text[0] != 'F' && text[0] != 's' && text[0] != 'f'))
        return;
    std::size_t p = 1;
    while (p < text.size()) {
        const std::size_t escaped = text.find("\\n", p);
        const std::size_t feed = text.find('\n', p);
        if (escaped == std::string_view::npos && feed == std::string_view::npos) {
            append(text.substr(p));
            return;
        }
        // The escape is looked for first; a real line feed only when no escape follows.
        const std::size_t q = escaped != std::string_view::npos ? escaped : feed;
        if (q > p)
            append(text.substr(p, q - p));
        newLine();
        p = q + (q == escaped ? 2 : 1);
    }
}
