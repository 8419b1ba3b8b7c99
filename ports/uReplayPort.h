#pragma once
// The replay interface: plays a session capture into the receive path with the recorded timing
// (scaled by a speed), every recorded interface framed on its own as if its bytes arrived now:
// datagrams as datagrams, stream chunks through the stream framing. Nothing it sends goes
// anywhere; that is counted. The window pauses, resumes, changes the speed and seeks while
// it plays.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/uCaptureReader.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "ports/uReceiveThread.h"

class TFileSections;
class TReplayPort;

class TReplayThread : public TReceiveThread {
public:
    TReplayThread(TReplayPort* port, std::unique_ptr<TCaptureReader> reader) : Port(port), Reader(std::move(reader)) {}
    ~TReplayThread() override;

protected:
    void Execute() override;

private:
    TReplayPort* const Port;
    const std::unique_ptr<TCaptureReader> Reader;
};

class TReplayPort : public TQDPort {
public:
    TReplayPort() = default;
    ~TReplayPort() override;

    // Declares the kind's file section "QDREPLAYPORT"; interfaces read from a file join list.
    static TFLSet& DeclareSection(TFileSections& sections, TPortList& list);
    std::string_view SectionName() const override { return "QDREPLAYPORT"; }

    static constexpr double MinSpeed = 0.1;
    static constexpr double MaxSpeed = 100;
    // The speed as the file holds it: a factor (0.1 to 100) or "max" (as fast as the receive
    // path takes it, returned as 0). A text that is neither plays at 1; factors are clamped.
    static double ParseSpeed(const std::string& text);

    std::string File;
    std::string Speed = "1";
    bool Loop = false;

    void Connect() override;
    void Disconnect() override;
    void StartReceiving() override;
    // Frames sent to a replay go nowhere; they are counted.
    void Send(std::string_view text) override;
    std::string GetInfo() override;

    // Controls while connected (user-interface thread).
    void SetPaused(bool paused);
    // Takes effect at once: a replay at its end starts again when the loop is switched on.
    void SetLoop(bool loop);
    bool Paused() const { return Pause.load(std::memory_order_relaxed); }
    // 0: "max".
    void SetSpeedFactor(double factor);
    double SpeedFactor() const { return Factor.load(std::memory_order_relaxed); }
    // Continues from the index point nearest before time (microseconds from the start). Returns
    // once the replay thread has moved there, so the window can clear the values without
    // frames from before the seek arriving afterwards.
    void SeekTo(uint64_t time);

    // What the window shows (any thread).
    uint64_t Position() const { return At.load(std::memory_order_relaxed); }
    uint64_t Duration() const { return Total.load(std::memory_order_relaxed); }
    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Rounds played to their end (a looping replay counts on).
    long long Rounds() const { return RoundCount.load(std::memory_order_acquire); }
    std::atomic<long long> SentNowhere{0};
    // A capture whose end was cut or damaged plays up to there; this says so (None: whole).
    TCaptureProblem TailProblem() const { return Tail; }
    uint64_t TailOffset() const { return TailAt; }

    std::unique_ptr<TReplayThread> Thread;

private:
    friend class TReplayThread;
    // Bumped by every control change; the thread looks at the controls only when it moved.
    std::atomic<unsigned> Controls{0};
    std::atomic<bool> Pause{false};
    std::atomic<bool> Looping{false};
    std::atomic<double> Factor{1};
    std::mutex SeekLock;
    std::condition_variable SeekDone;
    bool SeekPending = false; // under SeekLock
    uint64_t SeekTarget = 0;  // under SeekLock

    std::atomic<uint64_t> At{0};
    std::atomic<uint64_t> Total{0};
    std::atomic<bool> Done{false};
    std::atomic<long long> RoundCount{0};
    TCaptureProblem Tail = TCaptureProblem::None;
    uint64_t TailAt = 0;
};
