#pragma once
// A terminal with its interface list and a page of fake boxes, for tests of interfaces
// against real peers (sockets, a broker).

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>

#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "support/fakes.h"
#include "support/wait.h"

class PortTestBase : public testing::Test {
protected:
    PortTestBase() { term.SetUi(&ui); }
    ~PortTestBase() override
    {
        term.Disconnect();
        ports.Clear();
    }
    double Value(int channel)
    {
        std::lock_guard<std::mutex> g(term.Lock);
        return term.ChannelValue(channel);
    }
    std::string Text(int channel)
    {
        std::lock_guard<std::mutex> g(term.Lock);
        return term.Channel(channel).text;
    }
    bool ValueBecomes(int channel, double v)
    {
        return WaitFor([&] { return Value(channel) == v; });
    }
    // Runs the connection loop as the window's 10 ms timer does while waiting.
    template <class Pred>
    bool LoopUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        return WaitFor(
            [&] {
                term.ConnectionLoopStep();
                return pred();
            },
            limit);
    }
    FakeTerminalUi ui;
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
};
