/*
 * Carries console texts from receive threads to the console view and the log file. TakeConsoleText
 * queues a text for whichever of the two is switched on; Update later drains both queues through
 * Show and Record, which cut the texts with Split. Closing the log runs a last drain.
 */
#include "core/uConsole.h"


#include "core/uRecordFile.h"

TCons::TCons() = default;

TCons::~TCons()
{
    CloseFile();
}

bool TCons::TakeConsoleText(std::string_view text)
{
    // Each flag is read once, so a switch made midway cannot make the result disagree with the
    // branches taken.
    const bool shown = IsShown.load(std::memory_order_relaxed);
    const bool recording = IsRecording.load(std::memory_order_relaxed);
    if (!shown && !recording)
        return false;
    if (shown)
        ScreenBuffer.Write(text);
    if (recording) {
        std::lock_guard<std::mutex> guard(RecordLock);
        RecordQueue.emplace_back(text);
    }
    return true;
}

void TCons::SetShown(bool shown)
{
    IsShown.store(shown, std::memory_order_relaxed);
}

void TCons::SetRecording(bool recording)
{
    IsRecording.store(recording, std::memory_order_relaxed);
    if (recording && Connected)
        OpenFile();
    else if (!recording)
        CloseFile();
}

void TCons::SetRecordFileName(const std::string& name)
{
    if (File)
        return;
    FileNameStored = name;
    Appending = false;
}

std::string TCons::RecordPath() const
{
    return RecordFilePath(FileNameStored, ProjectFolder ? *ProjectFolder : std::string());
}

void TCons::StartRecording()
{
    if (IsRecording)
        OpenFile();
}

void TCons::StopRecording()
{
    CloseFile();
}

void TCons::OpenFile()
{
    if (File)
        return;
    // A pipe, a device or a folder under the log's name leaves recording off; the window
    // says why.
    std::FILE* f = OpenRecordFile(RecordPath(), Appending, OpenError);
    if (!f)
        return;
    File = f;
    if (Appending)
        std::fputs("\n", File);
    std::fputs(RecordHeaderLine().c_str(), File);
    // From now on a reconnect continues this log, with a blank line before its header, until
    // SetRecordFileName stores a name.
    Appending = true;
}

void TCons::CloseFile()
{
    if (!File)
        return;
    // Everything received so far goes into the file before it closes.
    Update();
    std::fclose(File);
    File = nullptr;
}

void TCons::Update()
{
    std::string text;
    if (ScreenBuffer.BeginRead())
        while (ScreenBuffer.Read(text))
            Show(text);
    {
        std::lock_guard<std::mutex> guard(RecordLock);
        // The last drain left RecordDraining empty, so the queue restarts empty and receive
        // threads wait only for the swap, not for the disk.
        RecordDraining.swap(RecordQueue);
    }
    for (const std::string& t : RecordDraining)
        Record(t);
    // Keeps the capacity, so a steady flow allocates nothing per drain.
    RecordDraining.clear();
    if (File)
        std::fflush(File);
}

void TCons::Show(std::string_view text)
{
    if (!View)
        return;
    // The text Sone\ntwo appends "one", starts a line and appends "two"; that line stays open, so
    // the next text continues it.
    Split(text, [this](std::string_view piece) { View->AppendToLastLine(piece); }, [this] { View->StartNewLine(); });
}

void TCons::Record(std::string_view text)
{
    if (!File)
        return;
    Split(text, [this](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), File); }, [this] { std::fputc('\n', File); });
}
