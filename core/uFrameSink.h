#pragma once
// The seam between the terminal and the interfaces. The interfaces deliver what they receive
// to a frame sink (the terminal implements it); the terminal drives the interface list through
// IInterfaces (the list implements it). Neither side names the other's classes.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

// Channels below this are broadcast: no filter blocks them in either direction.
constexpr int BroadcastChannels = 50;

// An interface as the terminal sees it: the identity its traffic carries and its channel
// filter, which applies to both directions.
class TFrameSource {
public:
    virtual ~TFrameSource() = default;

    bool FilterActive = false;
    int32_t FilterLow = 50;
    int32_t FilterHigh = 999;

    // Whether this interface takes the channel, in both directions.
    bool Admits(int channel) const
    {
        if (channel < BroadcastChannels || !FilterActive)
            return true;
        return channel >= FilterLow && channel <= FilterHigh;
    }
};

class IInterfaces;

// The frames one read (a datagram or a stream chunk) gave the terminal view, quoted as the
// view lists them. Kept on the reading thread's stack, so the view's lock is taken once per
// read instead of once per frame.
class TFeedFrames {
public:
    static constexpr std::size_t Capacity = 32;
    // The longest frame the framing passes on, with its quotes.
    static constexpr std::size_t MaxQuoted = 257;

    // False when full (the caller hands the batch on and starts another).
    bool Add(std::string_view frame, bool forwarded)
    {
        if (Count == Capacity)
            return false;
        const std::size_t n = frame.size() > MaxQuoted - 2 ? MaxQuoted - 2 : frame.size();
        char* at = Text + Used;
        at[0] = '\'';
        frame.copy(at + 1, n);
        at[n + 1] = '\'';
        Used += n + 2;
        Ends[Count] = static_cast<uint16_t>(Used);
        Forwarded[Count] = forwarded;
        ++Count;
        return true;
    }
    void Clear() { Count = Used = 0; }
    bool Empty() const { return Count == 0; }
    bool Full() const { return Count == Capacity; }
    std::size_t Size() const { return Count; }
    std::string_view Frame(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : Ends[i - 1];
        return std::string_view(Text + begin, Ends[i] - begin);
    }
    bool WasForwarded(std::size_t i) const { return Forwarded[i]; }

private:
    char Text[Capacity * MaxQuoted];
    uint16_t Ends[Capacity];
    bool Forwarded[Capacity];
    std::size_t Count = 0;
    std::size_t Used = 0;
};

// Where receive threads put what arrived. Every call but Forget may come from any thread.
class IFrameSink {
public:
    virtual ~IFrameSink() = default;
    // One complete frame ("#" first, ";" last); returns whether it reached an instrument.
    virtual bool DeliverFrame(std::string_view frame, const TFrameSource* from, bool trigger) = 0;
    // Traffic for the terminal view and its capture (see TTerminalFeed), one read at once: its
    // frames, its raw bytes (the first `shown` of `received` for the view) and, for a datagram,
    // the boundary mark (0: none).
    virtual void FeedRead(const TFrameSource* from, const TFeedFrames& frames, const char* bytes, std::size_t shown,
                          std::size_t received, char mark) = 0;
    // The interface whose traffic the terminal view shows and captures (null: none).
    virtual void SelectFeed(const TFrameSource* source) = 0;
    // The interface goes away: nothing of it may be kept.
    virtual void Forget(const TFrameSource* from) = 0;
    // Held while frames are processed and sent; an interface takes it to drop its thread while
    // no forwarding sender is inside its Send.
    virtual std::mutex& SendLock() = 0;
    virtual bool Connected() const = 0;
    // The interface list delivering here attaches itself (null: it goes); the sink drives it.
    virtual void AttachInterfaces(IInterfaces* interfaces) = 0;
};

// What the terminal asks of its interfaces (user-interface thread).
class IInterfaces {
public:
    virtual ~IInterfaces() = default;
    // Opens every interface (each lamp shows its own result); true when all opened. On a
    // failure every interface is closed again.
    virtual bool ConnectAll() = 0;
    virtual void DisconnectAll() = 0;
    virtual void StartAll() = 0;
    virtual void HideLamps() = 0;
    // One pass of the connection loop for the lines that look after themselves.
    virtual void TendLines() = 0;
    // Whether a line failed in a way that ends the connection (its reason is kept).
    virtual bool AnyFailed() = 0;
    // Hands a complete frame to every interface that admits the channel; true when one took it.
    virtual bool SendAll(int channel, std::string_view frame) = 0;
    // The interface at 1-based position k feeds the terminal view (0: none).
    virtual void SelectTerminalPort(int k) = 0;
};
