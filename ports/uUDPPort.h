#pragma once
// One UDP/IPv4 interface: binds a local address, sends every command as one datagram to the
// configured client, and owns the receive thread that cuts commands out of each datagram.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/uFraming.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "ports/uReceiveThread.h"
#include "ports/uUdpSocket.h"

class TFileSections;
class TUDPPort;

class TUDPThread : public TReceiveThread {
public:
    explicit TUDPThread(TUDPPort* port) : Port(port) {}
    ~TUDPThread() override;

    // Sends one command as one datagram to the client address. Runs in the calling thread;
    // a datagram is written whole, so it needs no exclusion with the reader.
    void WriteText(std::string_view text);

    TUDPPort* const Port;
    std::unique_ptr<TUdpSocket> Socket;
    // Where commands go, and which datagrams are taken (set by Connect before the start).
    TUdpAddress Client;
    TUdpAddress Self;

    // Runs the datagram framing over one datagram (also used by tests and benchmarks).
    void ProcessDatagram(TFrameParser& parser, const char* data, std::size_t length);

protected:
    void Execute() override;
};

class TUDPPort : public TQDPort {
public:
    TUDPPort() = default;
    ~TUDPPort() override;

    // Declares the kind's file section "QDUDPPORT"; interfaces read from a file join list.
    static TFLSet& DeclareSection(TFileSections& sections, TPortList& list);
    std::string_view SectionName() const override { return "QDUDPPORT"; }

    std::unique_ptr<TUDPThread> Thread;
    // Only the local machine is reachable on a fresh install; the user points these at a
    // device deliberately.
    std::string LocalIp = "127.0.0.1";
    std::string LocalPort = "15005";
    std::string ClientIp = "127.0.0.1";
    // What the bundled simulator listens on: a new interface never sends to itself.
    std::string ClientPort = "15006";
    // Off: datagrams are taken only from the client host (any source port).
    bool AcceptAnySender = false;

    // Datagrams turned away by the sender check since the connection began, and the latest
    // sender turned away (host and port in network order, packed). Written by the receive
    // thread, read by the window.
    std::atomic<long long> RefusedDatagrams{0};
    std::atomic<uint64_t> LastRefusedSender{0};
    bool RefusedSenders(long long& count, std::string& latest) const override;

    void Connect() override;
    void Disconnect() override;
    void StartReceiving() override;
    void Send(std::string_view text) override;
    std::string GetInfo() override;

    // Whether these settings would send every datagram back to the interface itself: the same
    // port on the same address (or on a loopback address while bound to every address).
    static bool SendsToItself(const std::string& localIp, const std::string& localPort, const std::string& clientIp,
                              const std::string& clientPort);

    // Whether a datagram from this sender is processed.
    bool AcceptsSender(const TUdpAddress& from) const;
    // Whether it is turned away by the sender check (counted and shown), not as our own.
    bool RefusesSender(const TUdpAddress& from) const;
    void NoteRefused(const TUdpAddress& from);

private:
    TPortFailure BindFailure(int error) const;
    bool IsSelf(const TUdpAddress& from) const;
};
