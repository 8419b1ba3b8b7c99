/*
 * Wraps a value or text in a frame for the output channel and sends it through the output's
 * terminal.
 */
#include "core/uForwarder.h"

#include "core/uElementBase.h"
#include "core/uTerminal.h"

bool TForwarder::Value(double value) const
{
    if (!Output.Terminal() || !Output.Terminal()->Connected() || !Input.CompiledOk)
        return false;
    return Send(NumericFrame(Output.OutChannel, value));
}

bool TForwarder::Text(std::string_view text) const
{
    if (!Output.Terminal() || !Output.Terminal()->Connected() || !Input.CompiledOk)
        return false;
    return Send(TextFrame(Output.OutChannel, text));
}

bool TForwarder::Send(const std::string& frame) const
{
    // A 250-character text takes 254 bytes on channel 5 but 256 on channel 120, where it is
    // counted and dropped.
    if (frame.size() > static_cast<std::size_t>(MaxFrameLength)) {
        TooLong.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    bool sent = false;
    // Value and Text have tested this pointer for null before calling.
    TTerminal& terminal = *Output.Terminal();
    if (TTerminal::InsideProcessCommand())
        terminal.SendCommandNoLock(Output.OutChannel, frame, sent);
    else
        terminal.SendCommand(Output.OutChannel, frame, sent);
    return sent;
}
