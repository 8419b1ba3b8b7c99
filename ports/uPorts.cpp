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

std::size_t TQDPort::FeedBytes(TFrameParser& parser, const char* bytes, std::size_t count, bool datagram,
                               unsigned stream)
{
    // Datagrams are captured whole by FeedDatagram.
    if (!datagram && count > 0)
        CaptureRead(bytes, count, false, stream);
    return FeedRead(parser, bytes, count, datagram, 0);
}

std::size_t TQDPort::FeedRead(TFrameParser& parser, const char* bytes, std::size_t count, bool datagram, char mark)
{
    if (!Sink)
        return count;
    if (count == 0 && mark == 0)
        return 0;
    const bool feed = TerminalFeed.load(std::memory_order_relaxed);
    if (!feed)
        return count == 0 ? 0 : parser.FeedRun(bytes, count, datagram, [&] { Sink->DeliverFrame(parser.Frame(), this, parser.Trigger()); });
    // What the view gets of this read goes in one hand-over: the frames collected here, the
    // raw bytes as read (an abandoned datagram's rest is not read; the capture takes all) and
    // the datagram mark. Only a read of more frames than a batch holds hands over twice.
    TFeedFrames frames;
    const std::size_t used = count == 0 ? 0 : parser.FeedRun(bytes, count, datagram, [&] {
        const bool forwarded = Sink->DeliverFrame(parser.Frame(), this, parser.Trigger());
        if (frames.Full()) {
            Sink->FeedRead(this, frames, nullptr, 0, 0, 0);
            frames.Clear();
        }
        frames.Add(parser.Frame(), forwarded);
    });
    Sink->FeedRead(this, frames, bytes, used, count, mark);
    return used;
}

void TQDPort::FeedDatagram(TFrameParser& parser, const char* bytes, std::size_t count)
{
    CaptureRead(bytes, count, true);
    parser.BeginDatagram();
    FeedRead(parser, bytes, count, true, '|');
    // What is unfinished at the datagram's end is dropped.
    parser.BeginDatagram();
}

bool TQDPort::DeliverBuiltFrame(std::string_view frame)
{
    if (!Sink)
        return false;
    const bool forwarded = Sink->DeliverFrame(frame, this, true);
    if (TerminalFeed.load(std::memory_order_relaxed)) {
        TFeedFrames frames;
        frames.Add(frame, forwarded);
        Sink->FeedRead(this, frames, frame.data(), frame.size(), frame.size(), '|');
    }
    return forwarded;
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
