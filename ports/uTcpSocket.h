#pragma once
// IPv4 stream sockets: a connection (made by connecting or by accepting) and a listener.
// Error results are the system's error numbers (0 for success), plus HostNotFoundError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ports/uUdpSocket.h"

// The host text names no address (not a dotted IPv4 address and not a name the system knows).
constexpr int HostNotFoundError = 9995;
// The peer ended the connection in order (no error of its own).
constexpr int PeerClosedError = 9994;

// A host text: dotted IPv4 or "localhost" are taken at once; any other text is looked up by
// the system's name service (the user typed a device's name on purpose). A text of digits and
// dots that is no address is not looked up. Port: decimal 0…65535.
int ResolveTcpAddress(const std::string& host, const std::string& port, TUdpAddress& out);
// "a.b.c.d" of an address in network byte order.
std::string AddressText(uint32_t host);

class TTcpConnection {
public:
    TTcpConnection() = default;
    explicit TTcpConnection(int fd) : Fd(fd) {}
    ~TTcpConnection();
    TTcpConnection(const TTcpConnection&) = delete;
    TTcpConnection& operator=(const TTcpConnection&) = delete;

    // Starts a connection without waiting; FinishConnect completes it. 0 or an error.
    int StartConnect(const TUdpAddress& to);
    // Waits at most waitMs for the started connection: 0 connected, EINPROGRESS still
    // pending, else the error that refused it.
    int FinishConnect(int waitMs);
    // Takes what has arrived (up to max) without waiting; 0 bytes and error 0 when nothing
    // was there, PeerClosedError when the peer ended the stream.
    std::size_t Read(char* buffer, std::size_t max, int& error);
    // Writes all bytes, waiting at most waitMs for room (startAtOnce: not at all until the
    // first byte went out). EAGAIN when time ran out; written tells how far it got.
    int Write(const char* data, std::size_t length, int waitMs, bool startAtOnce, std::size_t& written);
    void Close();
    // Gives up the descriptor (to a new owner); the connection is closed afterwards.
    int Release()
    {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }
    int Handle() const { return Fd; }
    bool IsOpen() const { return Fd >= 0; }
    TUdpAddress Peer() const;

private:
    int Fd = -1;
};

class TTcpListener {
public:
    TTcpListener() = default;
    ~TTcpListener();
    TTcpListener(const TTcpListener&) = delete;
    TTcpListener& operator=(const TTcpListener&) = delete;

    int Listen(const TUdpAddress& local, int backlog);
    // Takes one waiting connection without blocking: its descriptor (or -1) and its peer.
    int Accept(TUdpAddress& from);
    void Close();
    int Handle() const { return Fd; }
    TUdpAddress BoundAddress() const;

private:
    int Fd = -1;
};
