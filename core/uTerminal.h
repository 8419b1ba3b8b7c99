#pragma once
// The terminal: the table of 1000 channels, the lock under which every received command is
// processed and every command is sent, the compile and dispatch state of the instruments, and
// the connection state. The session owns one; tests make their own.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "core/uBuffer.h"
#include "core/uElementTables.h"
#include "core/uFrameSink.h"
#include "core/uFraming.h"
#include "expr/UInterpreter.h"
#include "expr/UToken.h"
#include "expr/uLists.h"

class TElementBase;

struct TKanal {
    double value = 0.0;
    std::string text;
    // A numeric value arrived since the last connect (the channel list marks it).
    bool received = false;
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
    // Starts or stops the 10 ms connection loop timer (ConnectionLoopStep) on the
    // user-interface thread.
    virtual void RunTimers(bool running) = 0;
    // Drains the terminal view and console buffers when those views are active.
    virtual void DrainViews() = 0;
};

// Runs the terminal's refresh pass (RefreshDisplays) on the user-interface thread while the
// terminal is connected, at the interval the terminal asks for. The window implements it with
// a timer; tests fake it.
class IRefreshClock {
public:
    virtual ~IRefreshClock() = default;
    // A pass every intervalMs milliseconds from now on (counted afresh when running already).
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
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

    // Receive threads: one read under one lock. Its frames are listed quoted with their
    // forwarded flags. All received bytes go to the capture; the first `shown` of them to the
    // display (a datagram abandoned at an over-long frame shows only what was read). The mark
    // (the datagram boundary; 0: none) is for the display only, never part of the capture.
    void WriteRead(const TFrameSource* from, const TFeedFrames& frames, const char* bytes, std::size_t shown,
                   std::size_t received, char mark);

    // User-interface thread. The interface whose traffic is taken (null: none). Taking another
    // interface than the one whose bytes wait in the display buffers empties them.
    void SetSource(const TFrameSource* port);
    const TFrameSource* Source() const;
    // An interface going away: it is no longer the source, and its bytes count as foreign.
    void Forget(const TFrameSource* port);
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
    bool Accepts(const TFrameSource* from) const { return from == FeedSource && from != nullptr; }

    mutable std::mutex Exclusion;
    const TFrameSource* FeedSource = nullptr;
    // The interface whose bytes the display buffers hold.
    const TFrameSource* BufferedFrom = nullptr;
    bool Shown = true;
    bool Capturing = false;
    std::vector<char> Captured;
    long long Lost = 0;
};

// Reaches every instrument of every sheet in sheet order and, within a sheet, in element order.
// The sheets implement it; tests use a plain list.
class IElementDirectory {
public:
    virtual ~IElementDirectory() = default;
    virtual void ForEachElement(const std::function<void(TElementBase&)>& visit) = 0;
};

class TTerminal : public IFrameSink, public IChannelValues, public IElementTables {
public:
    TTerminal();
    ~TTerminal() override;
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    void SetUi(ITerminalUi* ui) { Ui = ui; }
    void SetConsole(IConsoleSink* console) { Console = console; }
    // The interfaces this terminal connects and sends through (null: none); the interface list
    // attaches itself.
    void AttachInterfaces(IInterfaces* interfaces) override;
    // The instruments compile and dispatch reach (null: none).
    void SetDirectory(IElementDirectory* directory) { Directory = directory; }
    IElementDirectory* GetDirectory() const { return Directory; }
    void ForEachElement(const std::function<void(TElementBase&)>& visit);

    // Opens every interface; when all opened, starts receiving, the refresh clock and the
    // window's loop timer. Returns at once: the window then calls ConnectionLoopStep every
    // 10 ms, and the refresh clock RefreshDisplays every RefreshInterval().
    void Connect();
    void Disconnect();
    bool Connected() const override { return IsConnected.load(std::memory_order_acquire); }
    // One pass of the connection loop; false once the connection has ended.
    bool ConnectionLoopStep();

    // Parses one complete frame ("#" first, ";" last; see ParseFrame) and dispatches it; port
    // is null for the window's simulated receive (no filter). Returns the forwarded flag.
    bool ProcessCommand(std::string_view frame, const TFrameSource* port, bool trigger);
    // Stores what a parsed frame says and recalculates the instruments its channel triggers
    // (trigger set), or hands a console text to the console. Returns whether an instrument or
    // the console took it.
    bool DispatchFrame(const TParsedFrame& frame, const TFrameSource* port, bool trigger);

    // Hands a complete frame to every admitting interface while connected. sent is set to
    // whether some interface took it and left untouched when disconnected. A frame longer
    // than MaxFrameLength goes nowhere (sent false).
    void SendCommand(int channel, std::string_view frame, bool& sent);
    // The same for code already running under the lock (inside ProcessCommand).
    void SendCommandNoLock(int channel, std::string_view frame, bool& sent);
    // Whether the calling thread is inside ProcessCommand (and so holds the lock): senders
    // that can be reached both from dispatch and from the window choose the send variant.
    static bool InsideProcessCommand();

    // The refresh pass: every dirty input instrument shows its latest value; the alive
    // indicator blinks.
    void RefreshDisplays();
    // What runs the refresh pass while connected (null: nothing; the pass runs when called).
    void SetRefreshClock(IRefreshClock* clock) { Clock = clock; }
    // The time between two refresh passes while connected, in milliseconds (at least 1).
    static constexpr int DefaultRefreshInterval = 400;
    int RefreshInterval() const { return RefreshMs; }
    // Takes effect at once: a running clock counts the new interval from now.
    void SetRefreshInterval(int ms);

    double ChannelValue(int channel) const override;
    const std::string& ChannelText(int channel) const;
    // The channels (1 and up) that received a numeric value since the last connect, ascending;
    // kept after the connection ends until the next connect.
    std::vector<int> ChannelsReceived();
    TKanal& Channel(int channel) { return Channels[channel]; }

    // An instrument entered into this terminal's tables by a compile.
    void Adopt(TElementBase* element);
    // Removes an instrument from every trigger, output and input list (it is being deleted).
    void ForgetElement(TElementBase* element) override;
    // Every instrument whose IsInput is set, in directory order; rebuilt at every compile and
    // walked by the refresh pass.
    TPtrList<TElementBase> InputList;
    void RebuildInputList();

    // The frame sink the interfaces deliver to.
    bool DeliverFrame(std::string_view frame, const TFrameSource* from, bool trigger) override
    {
        return ProcessCommand(frame, from, trigger);
    }
    void FeedRead(const TFrameSource* from, const TFeedFrames& frames, const char* bytes, std::size_t shown,
                  std::size_t received, char mark) override
    {
        Feed.WriteRead(from, frames, bytes, shown, received, mark);
    }
    void SelectFeed(const TFrameSource* source) override { Feed.SetSource(source); }
    void Forget(const TFrameSource* from) override { Feed.Forget(from); }
    std::mutex& SendLock() override { return Lock; }
    // The interface at 1-based position k feeds the terminal view (0: none).
    void SelectTerminalPort(int k);

    TTerminalFeed Feed;

    // Serialises received commands, recalculation and sending.
    std::mutex Lock;

    // Evaluates the instruments' programs under Lock; reads this terminal's channels.
    TInterpreter Interpreter;

    // The window's "Kompilierstatus" check box, read by ShowAllCompileStates.
    bool CompileStateWanted = false;
    // Whether the compile states are on show now.
    bool CompileStateShown = false;

private:
    void StartStopInstruments(bool start);

    std::array<TKanal, ChannelCount> Channels;
    std::atomic<bool> IsConnected{false};
    bool AlivePhase = false;
    ITerminalUi* Ui = nullptr;
    IConsoleSink* Console = nullptr;
    // Stands in while no interface list is attached.
    std::unique_ptr<IInterfaces> NoInterfaces;
    // Never null: without an interface list, one that has no interfaces.
    IInterfaces* Interfaces;
    IElementDirectory* Directory = nullptr;
    IRefreshClock* Clock = nullptr;
    int RefreshMs = DefaultRefreshInterval;
    // Every live instrument a compile entered, so none keeps a pointer to a terminal gone first.
    TPtrList<TElementBase> Adopted;
};

// Dispatch to one instrument of a channel's trigger list, under the terminal lock.
// Numeric: evaluate the instrument's program and deliver the result.
void Calculate(TTerminal& terminal, TElementBase* element);
// Text: deliver the channel's current text to text instruments.
void UpdateText(const TTerminal& terminal, TElementBase* element);

// The compile state of every instrument, shown while disconnected outside the edit mode
// (editing: the window's page "Bearbeiten" is active) when the terminal's CompileStateWanted
// is set; connecting hides it.
void ShowAllCompileStates(TTerminal& terminal, bool editing);
void HideAllCompileStates(TTerminal& terminal);
void ShowHiddenInstruments(TTerminal& terminal, bool visible);

// Outgoing frames: "#" + channel + "F" + number text (FloatToTextCheck) + ";" / "#" + channel + "S" + text + ";".
std::string NumericFrame(int channel, double value);
std::string TextFrame(int channel, std::string_view text);
