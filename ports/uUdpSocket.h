#pragma once
// One IPv4 datagram socket: bind, receive one datagram, send one datagram to a given address.
// Error results are the system's error numbers (0 for success).

#include <cstddef>
#include <cstdint>
#include <string>
#include <netinet/in.h>

struct TUdpAddress {
    uint32_t Host = 0; // network byte order
    uint16_t Port = 0; // network byte order
    bool operator==(const TUdpAddress&) const = default;
};

// The local (getsockname) or remote (getpeername) address of a socket; zero when it has none.
TUdpAddress SocketName(int fd);
TUdpAddress PeerName(int fd);

// Reads a dotted IPv4 address (or "localhost") and a decimal port text.
int ResolveUdpAddress(const std::string& host, const std::string& port, TUdpAddress& out);

class TUdpSocket {
public:
    TUdpSocket() = default;
    ~TUdpSocket();
    TUdpSocket(const TUdpSocket&) = delete;
    TUdpSocket& operator=(const TUdpSocket&) = delete;

    int Bind(const std::string& host, const std::string& port);
    // Reads one waiting datagram without blocking; 0 with its length and sender, EAGAIN if none.
    int Receive(char* buffer, std::size_t size, std::size_t& length, TUdpAddress& from);
    int SendTo(const TUdpAddress& to, const char* data, std::size_t length);
    void Close();
    int Handle() const { return Fd; }
    // The address actually bound (the port chosen by the system when "0" was asked for).
    TUdpAddress BoundAddress() const;

private:
    int Fd = -1;
};
