#pragma once
// Cuts command frames out of a byte stream (serial) or out of one datagram at a time (UDP),
// and reads what a cut frame says. One state machine, fed byte by byte, serves both kinds of
// line; the datagram rules are a reset at each datagram start and an end that discards what
// is unfinished.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "expr/uValueText.h"

// The longest frame, "#" and ";" included, that any receiver takes.
constexpr int MaxFrameLength = 255;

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
    // Feeds a run of bytes with the same rules, calling onFrame() for every complete frame
    // (Frame() and Trigger() are valid during the call). Plain bytes inside a frame are
    // copied in a tight loop and hunting skips to the next "#", which is where the receive
    // path spends its time. Returns the number of bytes read: all of them, or with
    // stopOnOverflow (datagrams) those up to the one that made a frame over-long.
    template <class OnFrame>
    std::size_t FeedRun(const char* p, std::size_t n, bool stopOnOverflow, OnFrame&& onFrame);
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

template <class OnFrame>
std::size_t TFrameParser::FeedRun(const char* p, std::size_t n, bool stopOnOverflow, OnFrame&& onFrame)
{
    std::size_t i = 0;
    while (i < n) {
        if (!Collecting) {
            const void* hash = std::memchr(p + i, '#', n - i);
            if (!hash) {
                Previous = p[n - 1];
                return n;
            }
            const std::size_t k = static_cast<const char*>(hash) - p;
            if (k > 0)
                Previous = p[k - 1];
            StartFrame();
            Previous = '#';
            i = k + 1;
            continue;
        }
        // Copy the plain bytes of the frame up to the next special one or the length limit.
        const std::size_t start = i;
        std::size_t room = MaxFrameLength - Length;
        char* dst = Buffer + Length;
        while (i < n && room > 0) {
            const unsigned char c = static_cast<unsigned char>(p[i]);
            if (c < 32 || c == '#' || c == ';')
                break;
            *dst++ = static_cast<char>(c);
            --room;
            ++i;
        }
        Length = static_cast<int>(dst - Buffer);
        if (i > start)
            Previous = p[i - 1];
        if (i == n)
            return n;
        const TResult r = Feed(p[i++]);
        if (r == frFrame)
            onFrame();
        else if (r == frOverflow && stopOnOverflow)
            return i;
    }
    return n;
}

// What a frame says: a number or a text for a channel, or a text for the console (channel 0).
enum class TFrameKind { Refused, Number, Text, Console };

struct TParsedFrame {
    TFrameKind Kind = TFrameKind::Refused;
    int Channel = 0;
    // Number: the value.
    double Number = 0.0;
    // Text: the payload. Console: the type letter and the payload, as the console lists them.
    // Both point into the frame parsed.
    std::string_view Text;
};

// Reads one complete frame: "#", a channel of one to three digits, the type letter "F"
// (number) or "S" (text), the payload, ";". A number is read as everywhere else (either
// decimal separator, exponent, blanks around it); channel 0 goes to the console whatever its
// payload. Anything else is refused. Inline, allocation-free and without exceptions: every
// received frame passes here.
inline TParsedFrame ParseFrame(std::string_view frame)
{
    if (frame.size() < 2 || frame.front() != '#' || frame.back() != ';')
        return {};
    // The type letter closes the channel.
    std::size_t typePos = 0;
    for (std::size_t p = 2; p <= 4; ++p)
        if (p < frame.size() && (frame[p] == 'F' || frame[p] == 'S')) {
            typePos = p;
            break;
        }
    if (typePos == 0)
        return {};
    bool valid = false;
    const int channel = StrToIntCheck(frame.substr(1, typePos - 1), valid);
    if (!valid)
        return {};
    const std::string_view payload = frame.substr(typePos + 1, frame.size() - typePos - 2);
    if (channel == 0)
        return {TFrameKind::Console, 0, 0.0, frame.substr(typePos, frame.size() - typePos - 1)};
    if (frame[typePos] == 'S')
        return {TFrameKind::Text, channel, 0.0, payload};
    const double value = StrToFloatCheck(payload, valid);
    if (!valid)
        return {};
    return {TFrameKind::Number, channel, value, {}};
}
