#pragma once
// A remote device in tests: a datagram socket on a loopback address of its own.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>

#include "ports/uUdpSocket.h"

class Peer {
public:
    explicit Peer(const std::string& ip = "127.0.0.1", const std::string& port = "0")
    {
        EXPECT_EQ(Socket.Bind(ip, port), 0);
        Address = Socket.BoundAddress();
    }
    void SendTo(const TUdpAddress& to, const std::string& datagram)
    {
        ASSERT_EQ(Socket.SendTo(to, datagram.data(), datagram.size()), 0);
    }
    // One datagram, or "" when none came in time.
    std::string Receive(int timeoutMs = 5000)
    {
        pollfd p{Socket.Handle(), POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return {};
        char buf[2048];
        std::size_t n = 0;
        TUdpAddress from;
        return Socket.Receive(buf, sizeof buf, n, from) == 0 ? std::string(buf, n) : std::string();
    }
    std::string PortText() const { return std::to_string(ntohs(Address.Port)); }

    TUdpSocket Socket;
    TUdpAddress Address;
};
