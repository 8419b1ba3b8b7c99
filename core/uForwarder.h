#pragma once
// Forwarding of an in/out channel: every value its input expression produces goes straight out
// on the output channel, inside the receive path that produced it. The instrument owns one
// and calls it from SetValue and SetText; nothing here touches the toolkit.

#include <atomic>
#include <string>
#include <string_view>

class TElementBase;

class TForwarder {
public:
    // input: the instrument whose expression computes the values; output: the part whose
    // compiled expression names the output channel.
    TForwarder(const TElementBase& input, const TElementBase& output) : Input(input), Output(output) {}

    // "#" channel "F" value ";" and "#" channel "S" text ";". Nothing is sent while the
    // terminal is not connected or the input did not compile; true when an interface took it.
    bool Value(double value) const;
    bool Text(std::string_view text) const;
    // Frames not sent because they were longer than any receiver takes (a text relayed onto a
    // longer channel number can outgrow the limit).
    long long TooLongFrames() const { return TooLong.load(std::memory_order_relaxed); }

private:
    // Inside ProcessCommand the terminal lock is held already and is not taken again.
    bool Send(const std::string& frame) const;

    const TElementBase& Input;
    const TElementBase& Output;
    mutable std::atomic<long long> TooLong{0};
};
