#include "core/uTerm.h"

#include <cerrno>
#include <sys/stat.h>

#include "core/uRecordFile.h"

TTerm::TTerm(TTerminal& terminal) : Terminal(terminal), Feed(terminal.Feed) {}

TTerm::~TTerm()
{
    CloseFile();
}

void TTerm::ShowByte(ITermView& view, unsigned char byte)
{
    if (byte < 32)
        view.AddSpecial(byte, static_cast<char16_t>(0x2400 + byte));
    else if (byte == 127)
        view.AddSpecial(byte, u'\u2421');
    else
        view.AddChar(byte);
}

void TTerm::SetActive(bool active)
{
    IsActive = active;
    ApplySettings();
}

void TTerm::InterfaceListChanged(int count)
{
    if (Selected >= count)
        Selected = 0;
    ApplySettings();
}

void TTerm::InterfaceChosen(int index)
{
    if (index < 0 || index == Selected)
        return;
    Selected = index;
    ApplySettings();
    Clear();
}

void TTerm::ApplySettings()
{
    // The feed itself refuses bytes of any other interface from the moment the source
    // changes, so nothing needs to wait for receive threads that already looked at their flag.
    Feed.SetShown(IsActive);
    Terminal.SelectTerminalPort(IsActive || CaptureWanted ? Selected + 1 : 0);
}

void TTerm::Clear()
{
    Feed.DiscardShown();
    HeldByteQueue.clear();
    HeldCommandQueue.clear();
    Counter = 0;
    if (View)
        View->ClearView();
}

void TTerm::Update()
{
    DrainCapture();
    if (!IsActive)
        return;
    char c;
    if (Feed.Chars.BeginRead())
        while (Feed.Chars.Read(c)) {
            if (!IsPaused) {
                if (View)
                    ShowByte(*View, static_cast<unsigned char>(c));
                continue;
            }
            HeldByteQueue.push_back(static_cast<unsigned char>(c));
            if (HeldByteQueue.size() > HeldBytes)
                HeldByteQueue.pop_front();
        }
    std::string text;
    bool forwarded = false;
    if (!Feed.Frames.BeginRead())
        return;
    DrainedRows.clear();
    while (Feed.Frames.Read(text, forwarded)) {
        if (text.empty())
            continue;
        ++Counter;
        DrainedRows.emplace_back(std::to_string(Counter) + " | " + text, forwarded);
    }
    // The list keeps 51 rows: older rows of one drain would only pass through it.
    const std::size_t first = DrainedRows.size() > HeldCommands ? DrainedRows.size() - HeldCommands : 0;
    for (std::size_t i = first; i < DrainedRows.size(); ++i)
        AddRow(std::move(DrainedRows[i].first), DrainedRows[i].second);
}

void TTerm::AddRow(std::string row, bool forwarded)
{
    if (!IsPaused) {
        if (View)
            View->AddCommandRow(row, forwarded);
        return;
    }
    HeldCommandQueue.emplace_back(std::move(row), forwarded);
    if (HeldCommandQueue.size() > HeldCommands)
        HeldCommandQueue.pop_front();
}

void TTerm::SetPaused(bool paused)
{
    if (paused == IsPaused)
        return;
    IsPaused = paused;
    if (paused)
        return;
    if (View) {
        for (unsigned char b : HeldByteQueue)
            ShowByte(*View, b);
        for (const auto& [row, forwarded] : HeldCommandQueue)
            View->AddCommandRow(row, forwarded);
        View->ShowNewest();
    }
    HeldByteQueue.clear();
    HeldCommandQueue.clear();
}

void TTerm::SetCapturing(bool capturing)
{
    CaptureWanted = capturing;
    if (capturing && Connected)
        OpenFile();
    else if (!capturing)
        CloseFile();
    ApplySettings();
}

void TTerm::StartCapture()
{
    if (CaptureWanted)
        OpenFile();
}

void TTerm::StopCapture()
{
    CloseFile();
}

void TTerm::SetCaptureFileName(const std::string& name, bool append)
{
    if (File)
        return;
    FileNameStored = name;
    Appending = append;
}

std::string TTerm::CapturePath() const
{
    return RecordFilePath(FileNameStored, ProjectFolder ? *ProjectFolder : std::string());
}

void TTerm::OpenFile()
{
    if (File)
        return;
    // Byte for byte as received, no line-end translation. Later captures of the same run
    // append, so reconnecting loses nothing of the earlier ones; each appended capture begins
    // with its header line. Opening never blocks: a named pipe given as the file cannot hold
    // the window.
    int error = 0;
    std::FILE* f = OpenRecordFile(CapturePath(), Appending, error);
    LostBytes = 0;
    CaptureFailure = f ? 0 : error;
    if (!f)
        return;
    // Unbuffered: each drain is one large write, and what it could not write is known.
    std::setvbuf(f, nullptr, _IONBF, 0);
    // A header separates this capture from earlier ones; a new or empty file needs none.
    struct stat st {};
    if (Appending && ::fstat(fileno(f), &st) == 0 && st.st_size > 0) {
        const std::string header = RecordHeaderLine(CaptureSource);
        if (std::fwrite(header.data(), 1, header.size(), f) != header.size())
            CaptureFailure = errno ? errno : EIO;
    }
    File = f;
    Appending = true;
    // Bytes queued before the file existed belong to no capture.
    Feed.TakeCaptured(Draining);
    Draining.clear();
    Feed.SetCapturing(true);
}

void TTerm::CloseFile()
{
    if (!File)
        return;
    Feed.SetCapturing(false);
    // Everything received so far goes into the file before it closes.
    DrainCapture();
    std::fclose(File);
    File = nullptr;
}

void TTerm::DrainCapture()
{
    if (!File)
        return;
    Feed.TakeCaptured(Draining);
    if (Draining.empty())
        return;
    errno = 0;
    const std::size_t written = std::fwrite(Draining.data(), 1, Draining.size(), File);
    if (written < Draining.size()) {
        // A full disk or a size limit: counted and shown, the capture goes on trying.
        CaptureFailure = errno ? errno : EIO;
        LostBytes += static_cast<long long>(Draining.size() - written);
        std::clearerr(File);
    }
    // The swap hands this array back to the writers next time, capacity and all.
    Draining.clear();
}
