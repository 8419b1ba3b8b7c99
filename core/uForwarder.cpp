#include "core/uForwarder.h"

#include "core/uElementBase.h"
#include "core/uTerminal.h"

bool TForwarder::Value(double value) const
{
    if (!Terminal || !Terminal->Connected() || !Input.CompiledOk)
        return false;
    return Send(NumericFrame(Output.OutChannel, value));
}

bool TForwarder::Text(std::string_view text) const
{
    if (!Terminal || !Terminal->Connected() || !Input.CompiledOk)
        return false;
    return Send(TextFrame(Output.OutChannel, text));
}

bool TForwarder::Send(const std::string& frame) const
{
    if (frame.size() > static_cast<std::size_t>(MaxFrameLength)) {
        TooLong.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    bool sent = false;
    if (TTerminal::InsideProcessCommand())
        Terminal->SendCommandNoLock(Output.OutChannel, frame, sent);
    else
        Terminal->SendCommand(Output.OutChannel, frame, sent);
    return sent;
}
