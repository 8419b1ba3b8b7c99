#pragma once
// One TCP/IPv4 interface, in one of two roles. As a client it connects to a device (or a
// serial-to-network bridge) and cuts commands out of the byte stream exactly as a serial line
// does; as a server it listens and takes up to MaxClients peers, each framed on its own.
// Sent commands go to the server, or to every connected peer.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFraming.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "ports/uReceiveThread.h"
#include "ports/uTcpSocket.h"

class TFileSections;
class TTCPPort;

// One open stream: the client's connection, or one of the server's peers. The receive thread
// reads it and owns its framing; writers share it through WriteText.
class TTcpPeer {
public:
    explicit TTcpPeer(int fd = -1) : Stream(fd) {}

    TTcpConnection Stream;
    TFrameParser Parser;
    TUdpAddress Address;
    // The peer's number among the server's peers of the moment (0 for a client), which a
    // capture keeps its bytes apart by.
    unsigned Slot = 0;

    // Writes one command so that the stream stays whole: a command that could not start in
    // time is dropped (counted on port); one that was begun is finished before the next. A
    // peer that takes nothing costs a writer at most WriteWaitMs once, then nothing until it
    // reads again. Returns the error that broke the stream (0 when none).
    int WriteText(std::string_view text, TTCPPort& port);
    bool IsStalled() const { return Stalled.load(std::memory_order_relaxed); }

    static constexpr int WriteWaitMs = 100;

private:
    std::mutex WriteLock;
    std::string Tail; // the unwritten rest of a begun command
    std::atomic<bool> Stalled{false};
};

// Reads the client's one connection.
class TTCPClientThread : public TReceiveThread {
public:
    TTCPClientThread(TTCPPort* port, std::shared_ptr<TTcpPeer> peer) : Port(port), Peer(std::move(peer)) {}
    ~TTCPClientThread() override;

    TTCPPort* const Port;
    const std::shared_ptr<TTcpPeer> Peer;
    // The error that ended the stream (0 while it runs, PeerClosedError when the peer closed).
    int LastError() const { return Error.load(std::memory_order_acquire); }

protected:
    void Execute() override;

private:
    std::atomic<int> Error{0};
};

// Accepts and reads the server's peers.
class TTCPServerThread : public TReceiveThread {
public:
    explicit TTCPServerThread(TTCPPort* port) : Port(port) {}
    ~TTCPServerThread() override;

    TTCPPort* const Port;
    TTcpListener Listener;
    // Which peers are taken (set by Connect before the start).
    int MaxPeers = 8;
    bool AnyPeer = true;
    uint32_t AllowedHost = 0;

    // The connected peers now (any thread).
    std::vector<std::shared_ptr<TTcpPeer>> Peers() const;

protected:
    void Execute() override;

private:
    void AcceptWaiting();
    mutable std::mutex PeersLock;
    std::vector<std::shared_ptr<TTcpPeer>> Connected;
};

class TTCPPort : public TQDPort {
public:
    TTCPPort() = default;
    ~TTCPPort() override;

    enum TRole : int32_t { roleClient, roleServer };

    // Declares the kind's file section "QDTCPPORT"; interfaces read from a file join list.
    static TFLSet& DeclareSection(TFileSections& sections, TPortList& list);
    std::string_view SectionName() const override { return "QDTCPPORT"; }

    int32_t Role = roleClient;
    // The address to connect to (client) or to listen on (server). Only the local machine on
    // a fresh install: another address is the user's deliberate choice.
    std::string Host = "127.0.0.1";
    std::string Port = "15007";
    // Server only: at most this many peers at once (used clamped to 1…64).
    int32_t MaxClients = 8;
    // Server only: empty takes any peer, else only connections from this address.
    std::string AcceptFrom;

    static constexpr int MinClients = 1;
    static constexpr int MaxClientsLimit = 64;
    static constexpr int ConnectTimeoutMs = 3000;

    // Peers the server closed at once (over the limit or not from AcceptFrom), since Connect.
    std::atomic<long long> RefusedPeers{0};
    // Peers connected now (server), or 1 while the client is connected.
    std::atomic<int> PeerCount{0};

    void Connect() override;
    void Disconnect() override;
    void StartReceiving() override;
    bool HasFailed() override;
    TPortFailure LineFailure() override;
    bool Reopen() override;
    int FailureError() override;
    void Send(std::string_view text) override;
    std::string GetInfo() override;
    bool PeerCounts(int& connected, long long& refused) const override;

    // The port the server listens on (the system's choice when Port is "0"); 0 when closed.
    uint16_t ListeningPort() const;

private:
    friend class TTCPClientThread;
    friend class TTCPServerThread;
    // One step of a client connection attempt: starts one, or sees whether the started one
    // completed; waits at most waitMs. True when connected.
    bool ConnectStep(int waitMs);
    bool Listen();
    TPortFailure ConnectFailure(int error) const;
    std::string Subject() const { return Host + ":" + Port; }

    std::unique_ptr<TTCPClientThread> Client;
    std::unique_ptr<TTCPServerThread> Server;
    // A client connection being made (reconnecting without holding the window).
    std::unique_ptr<TTcpConnection> Attempt;
    std::chrono::steady_clock::time_point AttemptStarted;
};

// What an error of connecting or of an open connection means to the user.
TPortFailure TcpFailure(int error, const std::string& subject);
