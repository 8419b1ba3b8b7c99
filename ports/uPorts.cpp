#include "ports/uPorts.h"

#include "core/uFraming.h"

TQDPort::~TQDPort()
{
    if (Sink)
        Sink->Forget(this);
}

void TQDPort::Connect()
{
    if (Box) {
        Box->ShowRefusedSenders(0, {});
        Box->ShowLamp(Connected ? LampGreen : LampRed);
    }
}

std::size_t TQDPort::FeedBytes(TFrameParser& parser, const char* bytes, std::size_t count, bool datagram)
{
    // Datagrams are captured whole by FeedDatagram.
    if (!datagram && count > 0)
        CaptureRead(bytes, count, false);
    if (count == 0 || !Sink)
        return count;
    const bool feed = TerminalFeed.load(std::memory_order_relaxed);
    const std::size_t used = parser.FeedRun(bytes, count, datagram, [&] { DeliverFrame(parser, feed); });
    // Raw bytes go to the terminal view as read (an abandoned datagram's rest is not read) and
    // every received byte to its capture.
    if (feed)
        Sink->FeedBytes(this, bytes, used, count);
    return used;
}

void TQDPort::FeedDatagram(TFrameParser& parser, const char* bytes, std::size_t count)
{
    CaptureRead(bytes, count, true);
    parser.BeginDatagram();
    FeedBytes(parser, bytes, count, true);
    // What is unfinished at the datagram's end is dropped; the view gets a boundary mark.
    parser.BeginDatagram();
    if (Sink && TerminalFeed.load(std::memory_order_relaxed))
        Sink->FeedMark(this, '|');
}

bool TQDPort::DeliverBuiltFrame(std::string_view frame)
{
    if (!Sink)
        return false;
    const bool forwarded = Sink->DeliverFrame(frame, this, true);
    if (TerminalFeed.load(std::memory_order_relaxed)) {
        Sink->FeedBytes(this, frame.data(), frame.size(), frame.size());
        Sink->FeedFrame(this, frame, forwarded);
        Sink->FeedMark(this, '|');
    }
    return forwarded;
}

void TQDPort::DeliverFrame(const TFrameParser& parser, bool feed)
{
    const bool forwarded = Sink->DeliverFrame(parser.Frame(), this, parser.Trigger());
    if (feed)
        Sink->FeedFrame(this, parser.Frame(), forwarded);
}

std::unique_lock<std::mutex> TQDPort::LockSenders()
{
    return Sink ? std::unique_lock<std::mutex>(Sink->SendLock()) : std::unique_lock<std::mutex>();
}

void TQDPort::ShowLineState(TLineState state, int error)
{
    if (Box)
        Box->ShowLineState(state, error);
}

bool TQDPort::IsDroppedControl(unsigned char c, char previousStored)
{
    return IsDroppedControlChar(c, previousStored);
}
