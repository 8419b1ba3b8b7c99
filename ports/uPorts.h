#pragma once
// An interface is one serial line, UDP socket or TCP connection over which commands arrive and leave.
// The interface list (TPortList) owns them in their order and connects, starts and closes them
// together; each has a channel filter that applies to both directions and delivers what it
// receives to the list's frame sink.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFrameSink.h"
#include "core/uFraming.h"
#include "core/uSessionCapture.h"

class TQDPort;

// Lamp colours in the toolkit's $00BBGGRR layout.
constexpr uint32_t LampGreen = 0x008000;
constexpr uint32_t LampRed = 0x0000FF;
// Yellow: a line that stalls or is being reopened while connected.
constexpr uint32_t LampAttention = 0x00FFFF;

// How an open interface's line is doing while connected.
enum class TLineState {
    Open,      // working (again)
    Stalled,   // the far end takes no bytes: outgoing frames are dropped
    Reopening, // the line failed and is being opened again every second
};

// Why an interface could not be opened, or why its open line ended. The window words it for
// the user; the core only says what happened and to what (a port, an address, a device).
enum class TPortFailureKind {
    None,
    PortInUse,        // Subject: the local port
    AddressNotLocal,  // Subject: the local address
    BadLocalAddress,  // Subject: the text typed as local address
    BadLocalPort,     // Subject: the text typed as local port
    BadClientAddress, // Subject: the text typed as remote address
    BadClientPort,    // Subject: the text typed as remote port
    PortNotAllowed,   // Subject: the local port (below 1024 needs privileges)
    DeviceMissing,    // Subject: the device path
    NoPermission,     // Subject: the device path
    DeviceBusy,       // Subject: the device path
    NotSerial,        // Subject: the device path
    SettingsRefused,  // Subject: the device path
    LineLost,         // Subject: the device path; the line failed while connected
    ConnectRefused,   // Subject: host:port (nothing listens there)
    HostNotFound,     // Subject: the text typed as host
    NoRoute,          // Subject: host:port (no network path to the host)
    ConnectTimedOut,  // Subject: host:port (no answer in time)
    ClosedByPeer,     // Subject: host:port; the peer ended the connection
    SendsToItself,    // Subject: host:port; the remote address is the interface's own
    BrokerUnreachable,  // Subject: host:port of a message broker (nothing answers, or it went away)
    BrokerRefused,      // Subject: host:port; Error holds the broker's refusal code
    NotAuthorised,      // Subject: the user name (empty: none); the broker turned it away
    TopicForbidden,     // Subject: the topic the broker does not let this client use
    TlsFailure,         // Subject: host:port or the certificate file that could not be used
    PasswordFileMissing,    // Subject: the password file's path
    PasswordFileNotRegular, // Subject: the path (a directory, a device, a pipe, ...)
    PasswordFileExposed,    // Subject: the path; others than its owner may read or change it
    PasswordFileUnreadable, // Subject: the path; Error holds the system's error number
    PasswordNeeded,         // Subject: the user name; nobody to ask (headless) or not given
    CaptureUnreadable,   // Subject: a session capture's path; Error holds the system's error number
    CaptureNotRegular,   // Subject: the path (a directory, a device, a pipe, ...)
    CaptureForeign,      // Subject: the path; the file is no session capture
    CaptureNewerVersion, // Subject: the path; a capture of a later format
    CaptureDamaged,      // Subject: the path; the capture's header is cut or damaged
    Other,            // Subject: what was opened; Error holds the system's error number
};

struct TPortFailure {
    TPortFailureKind Kind = TPortFailureKind::None;
    int Error = 0;
    std::string Subject;
    explicit operator bool() const { return Kind != TPortFailureKind::None; }
};

// The interface's box on the interface page; the window implements it.
class IPortBox {
public:
    virtual ~IPortBox() = default;
    // Also shows the interface's Failure (or that there is none).
    virtual void ShowLamp(uint32_t color) = 0;
    virtual void HideLamp() = 0;
    // While connected: green when open, yellow when stalled or reopening; error is the
    // system's error number that closed the line (0 when none). A box that can show the
    // reason overrides this.
    virtual void ShowLineState(TLineState state, int error)
    {
        ShowLamp(state == TLineState::Open ? LampGreen : LampAttention);
    }
    // While connected, for kinds that take peers: how many are connected, and how many were
    // turned away since the connection began.
    virtual void ShowPeers(int connected, long long refused) {}
    // While connected, for kinds that check senders: how many datagrams were turned away
    // since the connection began (0: none, which clears the note) and the latest sender.
    virtual void ShowRefusedSenders(long long count, const std::string& latest) {}
};

// Asks the user for a secret that no file may hold. Headless runs have nobody to ask. The
// window never holds the connection for the answer: it returns false at once and, once the
// user has answered, hands the secret to the interface and connects again. User-interface
// thread.
class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
    // True with password set when the answer is known now; false when there is none (yet).
    virtual bool AskPassword(TQDPort& port, const std::string& user, const std::string& place, std::string& password) = 0;
};

// Forward declaration of the project-file section kind; the file framework defines it.
class TFLSet;

class TQDPort : public TFrameSource {
public:
    TQDPort() = default;
    ~TQDPort() override;
    TQDPort(const TQDPort&) = delete;
    TQDPort& operator=(const TQDPort&) = delete;

    // Written on the user-interface thread, read by senders in other receive threads.
    std::atomic<bool> Connected{false};
    std::unique_ptr<IPortBox> Box;
    // Read by this interface's receive thread for every byte and frame.
    std::atomic<bool> TerminalFeed{false};
    // Set by the interface list when it takes the interface.
    TFLSet* FileSection = nullptr;
    IFrameSink* Sink = nullptr;
    // Who asks for a password at connect time (null: nobody; set by the interface list).
    IPasswordPrompt* Prompt = nullptr;
    // The session capture (set by the interface list) and this interface's number in it while
    // one runs (-1: not captured). Read by the receive thread for every read.
    TSessionCapture* Capture = nullptr;
    std::atomic<int> CaptureIndex{-1};
    // The name of the kind's file section ("QDCOMPORT", "QDUDPPORT", "QDTCPPORT").
    virtual std::string_view SectionName() const = 0;
    // The reason of the last failed Connect or of the error that ended the connection; cleared
    // by the next Connect. User-interface thread only.
    TPortFailure Failure;
    // On: a line that fails during a connection closes this interface alone, which then opens
    // the same line again every second; off: the failure ends the whole connection.
    bool AutoReconnect = false;

    // Outgoing frames the line did not take in time and that were dropped (any thread).
    std::atomic<long long> DroppedFrames{0};
    // The line takes no bytes at the moment; set and cleared by the writers.
    std::atomic<bool> Stalled{false};
    // The line failed and is being opened again (user-interface thread).
    bool Reopening() const { return ReopenPending; }

    // Each kind's Connect ends by calling this base part: shows the status lamp.
    virtual void Connect();
    virtual void Disconnect() = 0;
    virtual void StartReceiving() = 0;
    virtual bool HasFailed() { return false; }
    // What to report when HasFailed ended the connection.
    virtual TPortFailure LineFailure() { return {TPortFailureKind::LineLost, 0, GetInfo()}; }
    virtual void Send(std::string_view text) = 0;
    virtual std::string GetInfo() { return {}; }
    // Opens the same line again after a failure and starts receiving, without a lamp; true
    // when it is open. Kinds whose line cannot fail keep the base (never reopened).
    virtual bool Reopen() { return false; }
    // The system's error number that ended the line (0 when unknown).
    virtual int FailureError() { return 0; }
    // Kinds that take peers (a TCP server) give their counts while connected; false otherwise.
    virtual bool PeerCounts(int& connected, long long& refused) const { return false; }
    // Kinds that check senders give how many were turned away and the latest ("host:port").
    virtual bool RefusedSenders(long long& count, std::string& latest) const { return false; }
    // Kinds that bring their line back by themselves (a broker client): whether the line is
    // down or impaired now. The list shows it on the lamp with LineFailure as the reason.
    virtual bool Recovering() const { return false; }

    // Receive threads: bytes as read run through the framing; every complete frame goes to
    // the terminal, and frames and raw bytes to the terminal view when this interface feeds
    // it. A datagram stops at an over-long frame; returns the number of bytes read. stream
    // tells a capture which of the interface's streams (the peers of a server) read them.
    std::size_t FeedBytes(TFrameParser& parser, const char* bytes, std::size_t count, bool datagram,
                          unsigned stream = 0);
    // A stream ended (its line or peer went): a capture notes it, so that a replay drops the
    // stream's unfinished command there as the live framing did.
    void StreamEnded(unsigned stream = 0) { CaptureRead(nullptr, 0, false, stream); }
    // One datagram (or message) through the datagram framing: nothing unfinished survives its
    // end, and the terminal view gets a boundary mark.
    void FeedDatagram(TFrameParser& parser, const char* bytes, std::size_t count);
    // One frame built here rather than cut from bytes (always triggering), delivered and shown
    // as a received one; returns whether it reached an instrument.
    bool DeliverBuiltFrame(std::string_view frame);
    // Held while an interface drops its thread, so no forwarding sender is inside Send.
    std::unique_lock<std::mutex> LockSenders();
    // The kinds' Disconnect: stops the receive thread before anything it waits on closes,
    // then takes it away from the senders. Returns the stopped thread (null when none).
    template <class TThread>
    std::unique_ptr<TThread> StopReceiving(std::unique_ptr<TThread>& thread)
    {
        if (!thread)
            return nullptr;
        thread->RequestStop();
        thread->Join();
        // Other receive threads forward through Send under the terminal lock.
        auto senders = LockSenders();
        Connected = false;
        return std::move(thread);
    }

    static constexpr int ReopenIntervalMs = 1000;
    static bool IsDroppedControl(unsigned char c, char previousStored);

private:
    friend class TPortList;
    // FeedBytes with the view's datagram mark (0: none) handed over with the read.
    std::size_t FeedRead(TFrameParser& parser, const char* bytes, std::size_t count, bool datagram, char mark);
    void CaptureRead(const char* bytes, std::size_t count, bool datagram, unsigned stream = 0)
    {
        const int index = CaptureIndex.load(std::memory_order_relaxed);
        if (index >= 0 && Capture)
            Capture->Add(static_cast<unsigned>(index), datagram, bytes, count, stream);
    }
    void ShowLineState(TLineState state, int error);

    bool ReopenPending = false;
    bool StallShown = false;
    bool RecoveringShown = false;
    // The peer counts the box shows (-1: none shown).
    int PeersShown = -1;
    long long RefusedShown = -1;
    long long RefusedSendersShown = 0;
    std::chrono::steady_clock::time_point NextReopen;
};
