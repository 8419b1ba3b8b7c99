/*
 * Plays a recorded capture into the receive path. Connect opens the file and builds an idle thread
 * around the reader; once started, the thread takes one record at a time, waits until it is due
 * and feeds it to the parser of its interface and stream. Pause, speed and seek reach it through
 * shared fields and the counter Controls, which the loop compares with the value it saw last.
 */
#include "ports/uReplayPort.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

#include "project/uFileLoader.h"

namespace {
// The longest the thread sleeps before looking at its controls again.
constexpr int ControlWaitMs = 20;
// How long a seek waits for the thread to take it (it takes it within ControlWaitMs).
constexpr auto SeekWaitLimit = std::chrono::seconds(2);

TPortFailureKind FailureOf(TCaptureProblem problem)
{
    switch (problem) {
    case TCaptureProblem::NotRegular: return TPortFailureKind::CaptureNotRegular;
    case TCaptureProblem::Foreign: return TPortFailureKind::CaptureForeign;
    case TCaptureProblem::NewerVersion: return TPortFailureKind::CaptureNewerVersion;
    case TCaptureProblem::BadHeader: return TPortFailureKind::CaptureDamaged;
    default: return TPortFailureKind::CaptureUnreadable;
    }
}
} // namespace

TReplayThread::~TReplayThread()
{
    // Joined here because Execute uses Reader, which is destroyed before the base destructor runs.
    RequestStop();
    Join();
}

void TReplayThread::Execute()
{
    using Clock = std::chrono::steady_clock;
    // One framing per recorded interface and stream (the peers of a server): streams never mix.
    std::vector<std::vector<TFrameParser>> parsers(Reader->Interfaces().size());
    // Needed after each jump: a frame cut off at the old place must not be completed by bytes from
    // the new one.
    auto restart = [&] {
        for (auto& streams : parsers)
            for (TFrameParser& p : streams)
                p = TFrameParser();
    };
    // One off the present count, so the first pass takes over speed and pause. At 0 this wraps to
    // the largest unsigned value, which differs just as well.
    unsigned seen = Port->Controls.load(std::memory_order_acquire) - 1;
    double factor = 1;
    bool paused = false;
    // The recorded time that plays at the anchor's moment.
    Clock::time_point anchor = Clock::now();
    uint64_t anchorTime = 0;
    auto fromStart = [&] {
        anchorTime = Reader->Seek(0);
        anchor = Clock::now();
        Port->At.store(anchorTime, std::memory_order_relaxed);
        restart();
    };
    TCaptureRecord record;
    bool pending = false;
    while (!StopRequested()) {
        // Pairs with the release increment in the setters, so what they stored before it is
        // visible below. A change made while the values are being read bumps the count again and
        // is taken on the next pass.
        const unsigned controls = Port->Controls.load(std::memory_order_acquire);
        if (controls != seen) {
            seen = controls;
            // Speed and pause changes go on from where the replay stands now.
            anchorTime = Port->Position();
            anchor = Clock::now();
            factor = Port->Factor.load(std::memory_order_relaxed);
            paused = Port->Pause.load(std::memory_order_relaxed);
            std::lock_guard<std::mutex> guard(Port->SeekLock);
            if (Port->SeekPending) {
                anchorTime = Reader->Seek(Port->SeekTarget);
                Port->At.store(anchorTime, std::memory_order_relaxed);
                Port->Done.store(false, std::memory_order_release);
                pending = false;
                restart();
                // Cleared only after position and parsers have moved, since SeekTo returns as soon
                // as it sees this.
                Port->SeekPending = false;
                Port->SeekDone.notify_all();
            }
        }
        // The empty list leaves only the wake-up event to wait for: a stop ends the sleep at once,
        // a control change is seen after it. Resuming sets a new anchor above, so paused time is
        // not caught up in a burst.
        if (paused) {
            std::vector<pollfd> none;
            WaitAny(none, ControlWaitMs);
            continue;
        }
        // A record not yet due stays pending over several passes; the next is read only once it
        // has played or a seek dropped it.
        if (!pending) {
            // At the end, a seek or the loop switched on starts it again.
            if (Port->Done.load(std::memory_order_acquire)) {
                if (Port->Looping.load(std::memory_order_relaxed)) {
                    Port->Done.store(false, std::memory_order_release);
                    fromStart();
                    continue;
                }
                std::vector<pollfd> none;
                WaitAny(none, ControlWaitMs);
                continue;
            }
            pending = Reader->Next(record);
            if (!pending) {
                Port->RoundCount.fetch_add(1, std::memory_order_release);
                if (!Port->Looping.load(std::memory_order_relaxed)) {
                    Port->Done.store(true, std::memory_order_release);
                    continue;
                }
                fromStart();
                continue;
            }
        }
        // With the anchor at 1000000 and a record at 3000000, factor 2 makes it due 1 s after the
        // anchor, factor 0.5 after 4 s. Factor 0 never waits. The comparison also keeps the
        // unsigned difference from wrapping.
        if (factor > 0 && record.Time > anchorTime) {
            const auto due = anchor + std::chrono::microseconds(static_cast<int64_t>(static_cast<double>(record.Time - anchorTime) / factor));
            const auto now = Clock::now();
            if (now < due) {
                const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(due - now).count();
                std::vector<pollfd> none;
                // Rounded up: a record is never played early.
                WaitAny(none, static_cast<int>(std::min<int64_t>((wait + 999) / 1000, ControlWaitMs)));
                continue;
            }
        }
        auto& streams = parsers[record.Interface];
        // Grown on demand: stream 3 needs four entries. Growing may move the parsers, so the
        // reference is taken afterwards.
        if (streams.size() <= record.Stream)
            streams.resize(record.Stream + 1);
        TFrameParser& parser = streams[record.Stream];
        if (record.StreamEnd())
            // What the stream left unfinished is dropped, as it was live.
            parser.Abandon();
        else if (record.Datagram)
            Port->FeedDatagram(parser, record.Bytes.data(), record.Bytes.size());
        else
            Port->FeedBytes(parser, record.Bytes.data(), record.Bytes.size(), false);
        Port->At.store(record.Time, std::memory_order_relaxed);
        pending = false;
    }
}

TReplayPort::~TReplayPort()
{
    Disconnect();
    Box.reset();
}

TFLSet& TReplayPort::DeclareSection(TFileSections& sections, TPortList& list)
{
    TFLSection<TReplayPort, TQDPort> replay(sections, "QDREPLAYPORT", [&list] { return &list.Add<TReplayPort>(); });
    replay.String("file", &TReplayPort::File);
    replay.String("speed", &TReplayPort::Speed);
    replay.Bool("loop", &TReplayPort::Loop);
    replay.Bool("filterActive", &TReplayPort::FilterActive);
    replay.IntXY("filterBounds", &TReplayPort::FilterLow, &TReplayPort::FilterHigh);
    return replay.Set;
}

double TReplayPort::ParseSpeed(const std::string& text)
{
    if (text == "max")
        return 0;
    double v = 1;
    // The whole text must be a number: "2x" and "nan" give 1, while "0" is clamped to 0.1 and does
    // not mean "max".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v == v))
        return 1;
    return std::clamp(v, MinSpeed, MaxSpeed);
}

void TReplayPort::Connect()
{
    if (Connected)
        return;
    Failure = {};
    auto reader = std::make_unique<TCaptureReader>();
    if (!reader->Open(File)) {
        Failure = {FailureOf(reader->Problem()), reader->Error(), File};
    } else {
        // The thread for this capture does not exist yet, so these resets cannot mix with its
        // updates.
        Tail = reader->Problem();
        TailAt = reader->ProblemOffset();
        Total = reader->Duration();
        At = 0;
        Done = false;
        RoundCount = 0;
        SentNowhere = 0;
        Pause = false;
        Factor = ParseSpeed(Speed);
        {
            std::lock_guard<std::mutex> guard(SeekLock);
            SeekPending = false;
        }
        Looping = Loop;
        Thread = std::make_unique<TReplayThread>(this, std::move(reader));
    }
    Connected = !Failure;
    TQDPort::Connect();
}

void TReplayPort::Disconnect() { StopReceiving(Thread); }

void TReplayPort::StartReceiving()
{
    if (Thread && Connected)
        Thread->Start();
}

void TReplayPort::Send(std::string_view) { SentNowhere.fetch_add(1, std::memory_order_relaxed); }

std::string TReplayPort::GetInfo() { return "Wiedergabe " + File; }

void TReplayPort::SetPaused(bool paused)
{
    Pause.store(paused, std::memory_order_relaxed);
    Controls.fetch_add(1, std::memory_order_release);
}

void TReplayPort::SetLoop(bool loop)
{
    // Loop is kept for the next Connect; Looping is what the running thread reads at the end of a
    // round, so Controls need not be bumped.
    Loop = loop;
    Looping.store(loop, std::memory_order_relaxed);
}

void TReplayPort::SetSpeedFactor(double factor)
{
    Factor.store(factor <= 0 ? 0 : std::clamp(factor, MinSpeed, MaxSpeed), std::memory_order_relaxed);
    Controls.fetch_add(1, std::memory_order_release);
}

void TReplayPort::SeekTo(uint64_t time)
{
    // The thread can take the seek only once wait_for lets go of the lock, so its notification
    // cannot be missed. When the limit passes, the call returns even with the seek still pending.
    std::unique_lock<std::mutex> lock(SeekLock);
    SeekPending = true;
    SeekTarget = time;
    Controls.fetch_add(1, std::memory_order_release);
    // Nothing to wait for when no thread plays (not connected, or stopped).
    if (!Thread || !Connected)
        return;
    SeekDone.wait_for(lock, SeekWaitLimit, [this] { return !SeekPending; });
}
