#include "core/uFraming.h"

void TFrameParser::StartFrame()
{
    FrameTrigger = Previous != '/';
    Buffer[0] = '#';
    Length = 1;
    Collecting = true;
}

TFrameParser::TResult TFrameParser::Feed(char byte)
{
    const unsigned char c = static_cast<unsigned char>(byte);
    TResult result = frNone;
    if (!Collecting) {
        if (c == '#')
            StartFrame();
    } else if (c == '#') {
        StartFrame();
    } else if (c < 32 && IsDroppedControlChar(c, Buffer[Length - 1])) {
        // dropped: not stored, position not advanced
    } else if (Length >= MaxFrameLength) {
        // The frame would pass 255 characters: drop it; the byte counts as read while hunting.
        Collecting = false;
        result = frOverflow;
    } else {
        Buffer[Length++] = byte;
        if (c == ';') {
            Collecting = false;
            result = frFrame;
        }
    }
    Previous = byte;
    return result;
}

void TFrameParser::BeginDatagram()
{
    Collecting = false;
    Length = 0;
    Previous = ' ';
}
