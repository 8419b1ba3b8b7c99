#pragma once
// Cuts command frames out of a byte stream (serial) or out of one datagram at a time (UDP).
// One state machine, fed byte by byte, serves both; the datagram rules are a reset at each
// datagram start and an end that discards what is unfinished.

#include <string_view>

#include "core/uTerminal.h"

// Control characters inside a frame: carriage return is kept; line feed is kept unless the
// last stored character is a carriage return (CR LF becomes CR); every other one is dropped.
inline bool IsDroppedControlChar(unsigned char c, char previousStored)
{
    if (c == '\r')
        return false;
    if (c == '\n')
        return previousStored == '\r';
    return true;
}

class TFrameParser {
public:
    enum TResult { frNone, frFrame, frOverflow };

    // Feeds one byte. frFrame: Frame() and Trigger() hold a complete frame. frOverflow: the
    // frame grew past 255 characters and was dropped (a datagram reader abandons the datagram).
    TResult Feed(char byte);
    // A read error on the line: the frame in progress is dropped rather than processed cut
    // short, which could store a wrong number ("#5F12" of "#5F1234;").
    void Abandon() { Collecting = false; }
    // Starts a datagram: no frame in progress, and a "#" at its first position triggers.
    void BeginDatagram();

    std::string_view Frame() const { return std::string_view(Buffer, Length); }
    bool Trigger() const { return FrameTrigger; }

private:
    void StartFrame();

    char Buffer[MaxFrameLength];
    int Length = 0;
    bool Collecting = false;
    bool FrameTrigger = true;
    // The previous byte read, blank at the start so a "#" first in the stream triggers.
    char Previous = ' ';
};
