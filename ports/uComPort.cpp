#include "ports/uComPort.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include "project/uFileLoader.h"

namespace {
// A line that went away (the other end of a pseudo-terminal closed, a USB adapter pulled).
constexpr int LineFailedError = EIO;
// Stop requests wake the wait at once, and writers never wait for it, so the time-out only
// bounds how long a quiet line sleeps between checks.
constexpr int ReadTimeoutMs = 100;
// After a failed read, so a dead line cannot spin.
constexpr int ErrorPauseMs = 10;
// The longest a writer waits for a line that takes no bytes; then the frame is dropped.
constexpr int WriteWaitMs = 100;
} // namespace

TComThread::~TComThread()
{
    RequestStop();
    Join();
}

void TComThread::Execute()
{
    TFrameParser parser;
    char chunk[4096];
    // Whether bytes came since the stream last ended: a dead line ends it once, not on
    // every retry.
    bool open = false;
    const int fd = Serial->Handle();
    while (!StopRequested()) {
        TWait w = WaitReadable(fd, ReadTimeoutMs);
        if (w == wStopped)
            break;
        if (w == wTimeout)
            continue;
        std::size_t n = 0;
        int error = 0;
        {
            // Writers go first: a waiting command is written before the next read call.
            std::unique_lock<std::mutex> lock(LineLock);
            LineFree.wait(lock, [this] { return WritersWaiting == 0; });
            Reading = true;
        }
        if (w == wError)
            error = errno ? errno : LineFailedError;
        else
            n = Serial->ReadAvailable(chunk, sizeof chunk, error);
        {
            std::lock_guard<std::mutex> lock(LineLock);
            Reading = false;
        }
        LineFree.notify_all();
        if (error == SerialTimeout)
            continue;
        SetLastError(error);
        if (error != 0) {
            // A failing line ends the frame in progress; the terminal ends the connection
            // when the line reports the input/output error. Pause so a dead line cannot spin.
            parser.Abandon();
            if (std::exchange(open, false))
                Port->StreamEnded();
            std::this_thread::sleep_for(std::chrono::milliseconds(ErrorPauseMs));
            continue;
        }
        open = open || n > 0;
        Port->FeedBytes(parser, chunk, n, false);
    }
}

void TComThread::WriteText(std::string_view text)
{
    if (StopRequested() || !Serial)
        return;
    {
        std::unique_lock<std::mutex> lock(LineLock);
        ++WritersWaiting;
        LineFree.wait(lock, [this] { return !Reading && !Writing; });
        Writing = true;
    }
    // Once the line is known to be stalled, a frame that cannot start at once is dropped
    // without waiting: a relay feeding this line from another line's receive thread then
    // keeps pace with its own input.
    const bool stalled = Port->Stalled.load(std::memory_order_relaxed);
    const int error = Serial->Write(text.data(), text.size(), WriteWaitMs, stalled);
    {
        std::lock_guard<std::mutex> lock(LineLock);
        Writing = false;
        --WritersWaiting;
    }
    LineFree.notify_all();
    if (error == EAGAIN) {
        Port->DroppedFrames.fetch_add(1, std::memory_order_relaxed);
        Port->Stalled.store(true, std::memory_order_relaxed);
    } else if (error == 0 && stalled) {
        Port->Stalled.store(false, std::memory_order_relaxed);
    }
}

TComPort::~TComPort()
{
    Disconnect();
    Box.reset();
}

TFLSet& TComPort::DeclareSection(TFileSections& sections, TPortList& list)
{
    // The factory hands the new interface to the list, which owns it from then on.
    TFLSection<TComPort, TQDPort> com(sections, "QDCOMPORT", [&list] { return &list.Add<TComPort>(); });
    com.String("port", &TComPort::PortName);
    com.Integer("baudrate", &TComPort::BaudRate);
    com.Integer("databit", &TComPort::DataBits);
    // One letter, stored as a text; an empty text keeps the parity.
    com.String(
        "parity", [](const TComPort& p) { return std::string(1, p.Parity); },
        [](TComPort& p, const std::string& text) {
            if (!text.empty())
                p.Parity = text.front();
        });
    com.Integer("stopbit", &TComPort::StopBits);
    // Where the UDP section keeps "acceptAnySender": the interface's own behaviour first.
    com.Bool("autoReconnect", &TComPort::AutoReconnect);
    com.Bool("filterActive", &TComPort::FilterActive);
    com.IntXY("filterBounds", &TComPort::FilterLow, &TComPort::FilterHigh);
    return com.Set;
}

void TComPort::Connect()
{
    if (Connected)
        return;
    OpenLine();
    TQDPort::Connect();
}

bool TComPort::OpenLine()
{
    Thread = std::make_unique<TComThread>(this);
    Thread->Serial = std::make_unique<TSerialLine>();
    const int error = Thread->Serial->Open(PortName, BaudRate, DataBits, Parity, StopBits);
    Thread->SetLastError(error);
    Failure = error == 0 ? TPortFailure{} : SerialFailure(error, PortName);
    Stalled = false;
    // Last: a sender in another thread that sees the line open also sees its thread.
    Connected = error == 0;
    return Connected;
}

bool TComPort::Reopen()
{
    if (Connected)
        return true;
    if (!OpenLine())
        return false;
    StartReceiving();
    return true;
}

int TComPort::FailureError()
{
    return Thread ? Thread->LastError() : 0;
}

void TComPort::Disconnect()
{
    if (auto old = StopReceiving(Thread))
        old->Serial->Close();
}

void TComPort::StartReceiving()
{
    if (Thread && Connected)
        Thread->Start();
}

bool TComPort::HasFailed()
{
    return Thread && Connected && Thread->LastError() == LineFailedError;
}

void TComPort::Send(std::string_view text)
{
    if (Connected && Thread)
        Thread->WriteText(text);
}

std::string TComPort::GetInfo() { return PortName + " | " + std::to_string(BaudRate); }

TPortFailure TComPort::LineFailure() { return SerialFailure(LineFailedError, PortName); }

TPortFailure SerialFailure(int error, const std::string& device)
{
    TPortFailureKind kind;
    switch (error) {
    case 0: return {};
    case ENOENT:
    case ENODEV:
    case ENXIO: kind = TPortFailureKind::DeviceMissing; break;
    case EACCES:
    case EPERM: kind = TPortFailureKind::NoPermission; break;
    case EBUSY: kind = TPortFailureKind::DeviceBusy; break;
    case ENOTTY: kind = TPortFailureKind::NotSerial; break;
    case EINVAL: kind = TPortFailureKind::SettingsRefused; break;
    case LineFailedError: kind = TPortFailureKind::LineLost; break;
    default: kind = TPortFailureKind::Other; break;
    }
    return {kind, error, device};
}

std::string DefaultSerialDevice(const std::vector<std::string>& listed)
{
    return listed.empty() ? std::string("/dev/ttyUSB0") : listed.front();
}
