/*
 * Turns address texts into network-order IPv4 addresses and wraps one non-blocking datagram
 * socket. Bind opens the socket, after which Receive and SendTo each move one whole datagram and
 * return 0 or an errno value. The resolver and the two name queries at the end also serve the
 * stream sockets.
 */
#include "ports/uUdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <sys/socket.h>
#include <unistd.h>

// The whole port text must be a number: "15005x" stops early, "-1" doesn't parse and "65536" is
// out of range. out is written only on success.
int ResolveUdpAddress(const std::string& host, const std::string& port, TUdpAddress& out)
{
    unsigned p = 0;
    auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
    if (port.empty() || ec != std::errc() || ptr != port.data() + port.size() || p > 65535)
        return EINVAL;
    in_addr a{};
    // Addresses are dotted IPv4 texts; "localhost" is the one name taken. No name service is
    // asked, so an address field can never make the panel send queries into the network.
    if (host == "localhost")
        a.s_addr = htonl(INADDR_LOOPBACK);
    else if (inet_pton(AF_INET, host.c_str(), &a) != 1)
        return EINVAL;
    out.Host = a.s_addr;
    out.Port = htons(static_cast<uint16_t>(p));
    return 0;
}

TUdpSocket::~TUdpSocket() { Close(); }

int TUdpSocket::Bind(const std::string& host, const std::string& port)
{
    Close();
    TUdpAddress local;
    if (int e = ResolveUdpAddress(host, port, local))
        return e;
    Fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0)
        return errno;
    // A large receive buffer carries bursts while the receive thread waits for the lock.
    int size = 4 << 20;
    // The result is ignored: the system may grant less than these 4 MiB, and the socket works with
    // a smaller buffer.
    setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = local.Host;
    sa.sin_port = local.Port;
    if (bind(Fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        int e = errno;
        Close();
        return e;
    }
    return 0;
}

// Success with length 0 is an empty datagram, not an end as on a stream. On an error length and
// from keep their values.
int TUdpSocket::Receive(char* buffer, std::size_t size, std::size_t& length, TUdpAddress& from)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ssize_t n = recvfrom(Fd, buffer, size, 0, reinterpret_cast<sockaddr*>(&sa), &len);
    if (n < 0)
        return errno;
    length = static_cast<std::size_t>(n);
    from.Host = sa.sin_addr.s_addr;
    from.Port = sa.sin_port;
    return 0;
}

// A full send buffer gives EAGAIN at once instead of a wait.
int TUdpSocket::SendTo(const TUdpAddress& to, const char* data, std::size_t length)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = to.Host;
    sa.sin_port = to.Port;
    if (sendto(Fd, data, length, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0)
        return errno;
    return 0;
}

void TUdpSocket::Close()
{
    if (Fd >= 0)
        close(Fd);
    // Makes a second Close harmless; the old number may by then belong to another descriptor.
    Fd = -1;
}

namespace {
// getsockname and getpeername share one signature, so either fits as query. A closed descriptor or
// a failed query yields a default TUdpAddress.
template <class Query>
TUdpAddress AddressBy(int fd, Query query)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    TUdpAddress a;
    if (fd >= 0 && query(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) {
        a.Host = sa.sin_addr.s_addr;
        a.Port = sa.sin_port;
    }
    return a;
}
} // namespace

// After binding port 0 this tells which port the system chose.
TUdpAddress SocketName(int fd) { return AddressBy(fd, ::getsockname); }
TUdpAddress PeerName(int fd) { return AddressBy(fd, ::getpeername); }

TUdpAddress TUdpSocket::BoundAddress() const { return SocketName(Fd); }
