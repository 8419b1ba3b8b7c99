/*
 * Wraps non-blocking IPv4 stream sockets, so that a connection waits only in poll and no longer
 * than the caller allows. StartConnect begins an attempt, FinishConnect is repeated while it
 * returns EINPROGRESS, and then Read and Write carry the data. The listener hands out accepted
 * descriptors that a connection can take over. Each object owns one descriptor, with -1 for
 * closed, and closes it when destroyed. Addresses stay in network byte order.
 */
#include "ports/uTcpSocket.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
sockaddr_in SocketAddress(const TUdpAddress& a)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = a.Host;
    sa.sin_port = a.Port;
    return sa;
}

bool LooksNumeric(const std::string& host)
{
    return host.find_first_not_of("0123456789.") == std::string::npos;
}

bool NameCharacters(const std::string& host)
{
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '-' || c == '.' || c == '_'))
            return false;
    return !host.empty();
}
} // namespace

int ResolveTcpAddress(const std::string& host, const std::string& port, TUdpAddress& out)
{
    if (ResolveUdpAddress("127.0.0.1", port, out) != 0)
        return EINVAL;
    const uint16_t p = out.Port;
    if (ResolveUdpAddress(host, port, out) == 0)
        return 0;
    if (LooksNumeric(host) || !NameCharacters(host))
        return HostNotFoundError;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // This may block the calling thread as long as the name service takes. The hints admit only
    // IPv4, which makes the cast below valid; the first address found is used.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return HostNotFoundError;
    out.Host = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    out.Port = p;
    freeaddrinfo(found);
    return 0;
}

std::string AddressText(uint32_t host)
{
    in_addr a{};
    a.s_addr = host;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

TTcpConnection::~TTcpConnection() { Close(); }

int TTcpConnection::StartConnect(const TUdpAddress& to)
{
    Close();
    Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0)
        return errno;
    // Commands are short and each should leave at once.
    int one = 1;
    setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const sockaddr_in sa = SocketAddress(to);
    if (connect(Fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 || errno == EINPROGRESS)
        return 0;
    // Saved before Close, which may overwrite errno.
    const int e = errno;
    Close();
    return e;
}

// The socket turns writable when the attempt ends, whether well or badly; SO_ERROR then tells
// which.
int TTcpConnection::FinishConnect(int waitMs)
{
    if (Fd < 0)
        return EBADF;
    pollfd p{Fd, POLLOUT, 0};
    const int r = poll(&p, 1, waitMs);
    if (r == 0)
        return EINPROGRESS;
    // An interrupted wait counts as still pending, so the caller simply asks again.
    if (r < 0)
        return errno == EINTR ? EINPROGRESS : errno;
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(Fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        error = errno;
    return error;
}

// max must be above 0: recv returning 0 is taken as the peer's orderly end.
std::size_t TTcpConnection::Read(char* buffer, std::size_t max, int& error)
{
    error = 0;
    const ssize_t n = recv(Fd, buffer, max, 0);
    if (n > 0)
        return static_cast<std::size_t>(n);
    if (n == 0)
        error = PeerClosedError;
    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        error = errno;
    return 0;
}

int TTcpConnection::Write(const char* data, std::size_t length, int waitMs, bool startAtOnce, std::size_t& written)
{
    written = 0;
    if (Fd < 0)
        return EBADF;
    using Clock = std::chrono::steady_clock;
    // With startAtOnce and waitMs 100, a full socket gives EAGAIN with written 0. If 10 of 30
    // bytes go out at first, the deadline moves to 100 ms from then for the other 20.
    auto deadline = Clock::now() + std::chrono::milliseconds(startAtOnce ? 0 : waitMs);
    while (written < length) {
        // MSG_NOSIGNAL: a peer gone away is an error result, never a signal that ends us.
        const ssize_t n = send(Fd, data + written, length - written, MSG_NOSIGNAL);
        if (n > 0) {
            if (written == 0 && startAtOnce)
                deadline = Clock::now() + std::chrono::milliseconds(waitMs);
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return EAGAIN;
        pollfd p{Fd, POLLOUT, 0};
        // The result isn't needed, as the next send shows whether there is room, an error or
        // neither.
        poll(&p, 1, static_cast<int>(left));
    }
    return 0;
}

void TTcpConnection::Close()
{
    if (Fd >= 0)
        close(Fd);
    Fd = -1;
}

TUdpAddress TTcpConnection::Peer() const { return PeerName(Fd); }

TTcpListener::~TTcpListener() { Close(); }

int TTcpListener::Listen(const TUdpAddress& local, int backlog)
{
    Close();
    Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0)
        return errno;
    // A panel restarted at once may take its port again while old connections linger.
    int one = 1;
    setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in sa = SocketAddress(local);
    if (bind(Fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || listen(Fd, backlog) != 0) {
        const int e = errno;
        Close();
        return e;
    }
    return 0;
}

// On -1 errno is still that of accept4, and from is untouched. On success the caller owns the
// descriptor.
int TTcpListener::Accept(TUdpAddress& from)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const int fd = accept4(Fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
        from.Host = sa.sin_addr.s_addr;
        from.Port = sa.sin_port;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

void TTcpListener::Close()
{
    if (Fd >= 0)
        close(Fd);
    Fd = -1;
}

TUdpAddress TTcpListener::BoundAddress() const { return SocketName(Fd); }
