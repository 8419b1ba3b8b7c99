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

void TTerm::Show(unsigned char byte)
{
    if (!View)
        return;
    if (PendingCount > 0) {
        if ((byte & 0xC0) == 0x80) {
            PendingBytes[PendingCount++] = byte;
            PendingCode = (PendingCode << 6) | (byte & 0x3F);
            if (PendingCount == PendingNeed)
                ShowPendingAsCharacter();
            return;
        }
        // The sequence broke off: its bytes stand for themselves, and this one starts afresh.
        FlushPendingBytes();
    }
    // Lead bytes C0, C1 and F5 and above can only begin overlong or out-of-range forms.
    int need = 0;
    if (byte >= 0xC2 && byte <= 0xDF)
        need = 2;
    else if (byte >= 0xE0 && byte <= 0xEF)
        need = 3;
    else if (byte >= 0xF0 && byte <= 0xF4)
        need = 4;
    if (need == 0) {
        ShowByte(*View, byte);
        return;
    }
    PendingBytes[0] = byte;
    PendingCount = 1;
    PendingNeed = need;
    PendingCode = byte & (0x7F >> need);
}

void TTerm::ShowPendingAsCharacter()
{
    static constexpr char32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = PendingCode >= Smallest[PendingNeed] && PendingCode <= 0x10FFFF &&
                       !(PendingCode >= 0xD800 && PendingCode <= 0xDFFF);
    if (!valid) {
        FlushPendingBytes();
        return;
    }
    View->AddGlyph(PendingBytes[0], PendingCode);
    for (int i = 1; i < PendingCount; ++i)
        View->AddGlyph(PendingBytes[i], 0);
    PendingCount = 0;
}

void TTerm::FlushPendingBytes()
{
    const int count = PendingCount;
    PendingCount = 0;
    if (View)
        for (int i = 0; i < count; ++i)
            ShowByte(*View, PendingBytes[i]);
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
    PendingCount = 0;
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
    bool arrived = false;
    if (Feed.Chars.BeginRead())
        while (Feed.Chars.Read(c)) {
            arrived = true;
            if (!IsPaused) {
                Show(static_cast<unsigned char>(c));
                continue;
            }
            HeldByteQueue.push_back(static_cast<unsigned char>(c));
            if (HeldByteQueue.size() > HeldBytes)
                HeldByteQueue.pop_front();
        }
    // A character split between two drains is joined; one whose rest never came shows as bytes.
    if (!arrived && !IsPaused)
        FlushPendingBytes();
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
            Show(b);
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
