#pragma once
// The far ends of TCP interfaces in tests: a device that listens, and devices that connect.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/wait.h"

// A descriptor closed with its owner.
class TestFd {
public:
    explicit TestFd(int fd = -1) : Fd(fd) {}
    ~TestFd() { Reset(); }
    TestFd(TestFd&& o) noexcept : Fd(o.Fd) { o.Fd = -1; }
    TestFd& operator=(TestFd&& o) noexcept
    {
        if (this != &o) {
            Reset();
            Fd = o.Fd;
            o.Fd = -1;
        }
        return *this;
    }
    void Reset(int fd = -1)
    {
        if (Fd >= 0)
            close(Fd);
        Fd = fd;
    }
    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }

private:
    int Fd;
};

inline sockaddr_in LoopbackAddress(uint16_t port, const char* ip = "127.0.0.1")
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, ip, &sa.sin_addr);
    return sa;
}

// Listens on 127.0.0.1 (port 0: the system picks one).
inline TestFd ListenOn(uint16_t port = 0, int backlog = 16)
{
    TestFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int one = 1;
    setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = LoopbackAddress(port);
    if (bind(fd.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd.Get(), backlog) != 0)
        fd.Reset();
    return fd;
}

inline uint16_t LocalPort(int fd)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// Waits for one connection on a listening descriptor; invalid when none came.
inline TestFd AcceptOne(int listener, int timeoutMs = 10000)
{
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return TestFd();
    return TestFd(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

// A blocking connection to 127.0.0.1:port, from the loopback address from.
inline TestFd ConnectTo(uint16_t port, const char* from = "127.0.0.1")
{
    TestFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in local = LoopbackAddress(0, from);
    sockaddr_in sa = LoopbackAddress(port);
    if (bind(fd.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        fd.Reset();
    return fd;
}

inline void SendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        ASSERT_GT(n, 0) << "the interface stopped taking bytes";
        done += static_cast<std::size_t>(n);
    }
}

// Whether the other end closed the connection (reading what is waiting on the way).
inline bool ClosedByOtherEnd(int fd, int timeoutMs = 10000)
{
    return WaitFor(
        [&] {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0)
                return false;
            char buf[4096];
            return recv(fd, buf, sizeof buf, MSG_DONTWAIT) == 0;
        },
        std::chrono::milliseconds(timeoutMs));
}

// Reads what arrives within timeoutMs of quiet.
inline std::string ReadFor(int fd, int timeoutMs)
{
    std::string got;
    char buf[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return got;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return got;
        got.append(buf, static_cast<std::size_t>(n));
    }
}
