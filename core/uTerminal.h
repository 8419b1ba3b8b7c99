#pragma once
// The single terminal: the table of 1000 channels, the lock under which every received
// command is processed and every command is sent, and the connection state.

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/uBuffer.h"
#include "core/uLists.h"

class TElementBase;
class TQDPort;

constexpr int ChannelCount = 1000;
constexpr int MaxFrameLength = 255;

struct TKanal {
    double value = 0.0;
    std::string text;
    TPtrList<TElementBase> triggerList;
    TPtrList<TElementBase> outputList;
};

enum class TConnectionState { Connecting, Connected, Disconnected };

// What the terminal does to the window. Implemented by the main window; tests fake it.
class ITerminalUi {
public:
    virtual ~ITerminalUi() = default;
    // Connection lamp and status label: yellow "Verbinden...", green "Verbunden", silver "Getrennt".
    virtual void ShowConnectionState(TConnectionState state) = 0;
    // Lets the window repaint and handle pending events.
    virtual void ProcessEvents() = 0;
    // The blinking alive indicator: hidden, or shown white (phase set) or black.
    virtual void ShowAlive(bool visible, bool white) = 0;
    virtual void ShowInterfacePage() = 0;
    virtual void UpdateTerminalIndicator() = 0;
    virtual void StartConsoleRecording() = 0;
    virtual void StopConsoleRecording() = 0;
    // Starts or stops the 400 ms refresh timer (RefreshDisplays) and the 10 ms connection
    // loop timer (ConnectionLoopStep), both on the user-interface thread.
    virtual void RunTimers(bool running) = 0;
    // Drains the terminal view and console buffers when those views are active.
    virtual void DrainViews() = 0;
};

// Takes channel-0 texts (type letter + payload). Called in receive threads under the terminal
// lock; returns whether the console took the text (shown or recording).
class IConsoleSink {
public:
    virtual ~IConsoleSink() = default;
    virtual bool TakeConsoleText(std::string_view text) = 0;
};

// Raw traffic of the one interface that feeds the terminal view: the display buffers (which
// may drop under a flood) and the capture queue (which never drops). One exclusion covers the
// source check and the writes, so once the window has switched the source or emptied the
// buffers, no byte of an earlier source can land in them any more.
class TTerminalFeed {
public:
    TCharBuffer Chars{1000};
    TStringBoolBuffer Frames{100};

    // Receive threads. All received bytes go to the capture; the first `shown` of them to the
    // display (a datagram abandoned at an over-long frame shows only what was read).
    void WriteBytes(const TQDPort* from, const char* bytes, std::size_t shown, std::size_t received);
    // A mark for the display only (the datagram boundary); never part of the capture.
    void WriteMark(const TQDPort* from, char mark);
    // A complete frame, listed quoted with its forwarded flag.
    void WriteFrame(const TQDPort* from, std::string_view frame, bool forwarded);

    // User-interface thread. The interface whose traffic is taken (null: none). Taking another
    // interface than the one whose bytes wait in the display buffers empties them.
    void SetSource(const TQDPort* port);
    const TQDPort* Source() const;
    // An interface going away: it is no longer the source, and its bytes count as foreign.
    void Forget(const TQDPort* port);
    // Whether the display buffers are written (the view is active).
    void SetShown(bool shown);
    // Whether received bytes are queued for the capture file.
    void SetCapturing(bool capturing);
    // Empties both display buffers.
    void DiscardShown();
    // Hands over everything captured since the last call (out is emptied first; its capacity
    // is kept for the next swap).
    void TakeCaptured(std::vector<char>& out);
    // Bytes refused because the capture queue reached its bound (a stalled window).
    long long CaptureLost() const;

    // Far more than a drain every 10 ms ever sees; only a window stalled for a long time at a
    // high rate reaches it, and memory stays bounded then.
    static constexpr std::size_t CaptureBound = std::size_t(256) << 20;

private:
    bool Accepts(const TQDPort* from) const { return from == FeedSource && from != nullptr; }

    mutable std::mutex Exclusion;
    const TQDPort* FeedSource = nullptr;
    // The interface whose bytes the display buffers hold.
    const TQDPort* BufferedFrom = nullptr;
    bool Shown = true;
    bool Capturing = false;
    std::vector<char> Captured;
    long long Lost = 0;
};

class TTerminal {
public:
    TTerminal();
    ~TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    void SetUi(ITerminalUi* ui) { Ui = ui; }
    void SetConsole(IConsoleSink* console) { Console = console; }

    // Opens every interface; when all opened, starts receiving and the timers. Returns at once:
    // the window then calls ConnectionLoopStep every 10 ms and RefreshDisplays every 400 ms.
    void Connect();
    void Disconnect();
    bool Connected() const { return IsConnected.load(std::memory_order_acquire); }
    // One pass of the connection loop; false once the connection has ended.
    bool ConnectionLoopStep();

    // Checks one complete frame ("#" first, ";" last) and stores its value; port is null for
    // the window's simulated receive (no filter). Returns the forwarded flag.
    bool ProcessCommand(std::string_view frame, TQDPort* port, bool trigger);

    // Hands a complete frame to every admitting interface while connected. sent is set to
    // whether some interface took it and left untouched when disconnected. A frame longer
    // than MaxFrameLength goes nowhere (sent false).
    void SendCommand(int channel, std::string_view frame, bool& sent);
    // The same for code already running under the lock (inside ProcessCommand).
    void SendCommandNoLock(int channel, std::string_view frame, bool& sent);
    // Whether the calling thread is inside ProcessCommand (and so holds the lock): senders
    // that can be reached both from dispatch and from the window choose the send variant.
    static bool InsideProcessCommand();

    void RefreshDisplays();

    double ChannelValue(int channel) const;
    const std::string& ChannelText(int channel) const;
    TKanal& Channel(int channel) { return Channels[channel]; }

    // Removes an instrument from every trigger and output list (it is being deleted).
    void ForgetElement(TElementBase* element);

    TTerminalFeed Feed;

    // Serialises received commands, recalculation and sending.
    std::mutex Lock;

private:
    void StartStopInstruments(bool start);

    std::array<TKanal, ChannelCount> Channels;
    std::atomic<bool> IsConnected{false};
    bool AlivePhase = false;
    ITerminalUi* Ui = nullptr;
    IConsoleSink* Console = nullptr;
};

// The one terminal of the program, created at start-up (and by tests).
extern TTerminal* Terminal;

// Outgoing frames: "#" + channel + "F" + number text (FloatToTextCheck) + ";" / "#" + channel + "S" + text + ";".
std::string NumericFrame(int channel, double value);
std::string TextFrame(int channel, std::string_view text);
