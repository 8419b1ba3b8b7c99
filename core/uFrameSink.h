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

// Where receive threads put what arrived. Every call but Forget may come from any thread.
class IFrameSink {
public:
    virtual ~IFrameSink() = default;
    // One complete frame ("#" first, ";" last); returns whether it reached an instrument.
    virtual bool DeliverFrame(std::string_view frame, const TFrameSource* from, bool trigger) = 0;
    // Raw traffic for the terminal view and its capture (see TTerminalFeed).
    virtual void FeedBytes(const TFrameSource* from, const char* bytes, std::size_t shown, std::size_t received) = 0;
    virtual void FeedMark(const TFrameSource* from, char mark) = 0;
    virtual void FeedFrame(const TFrameSource* from, std::string_view frame, bool forwarded) = 0;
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
