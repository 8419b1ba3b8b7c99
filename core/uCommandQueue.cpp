#include "core/uCommandQueue.h"

#include "core/uElementBase.h"
#include "core/uTerminal.h"
#include "expr/ULexer.h"
#include "expr/UParser.h"

namespace {

// The expression is nothing but one channel reference.
bool IsSingleChannel(const TElementBase& e) { return e.Tokens.size() == 1 && e.Channels.Count() == 1; }

void EnterTriggers(TTerminal& terminal, TElementBase& e)
{
    for (int32_t channel : e.Channels)
        terminal.Channel(channel).triggerList.AddUnique(&e);
}

void CompileElement(TTerminal& terminal, TLexer& lexer, TParser& parser, TElementBase& e)
{
    terminal.Adopt(&e);
    e.OutChannel = 0;
    e.ComputedForward = false;
    // The program refers into the token list, so both go together: a program left over
    // from the last compile would point at freed tokens.
    e.Program.clear();
    e.Tokens.clear();
    e.Channels.Clear();
    bool ok = lexer.Tokenise(e.Source, e.Tokens, e.Channels);
    e.SourceEmpty = lexer.Empty;
    switch (e.IoType) {
    case ioNumericInput:
        ok = ok && parser.Parse(e.Tokens, e.Program);
        if (ok)
            EnterTriggers(terminal, e);
        break;
    case ioTextInput:
        ok = ok && IsSingleChannel(e);
        if (ok)
            EnterTriggers(terminal, e);
        break;
    case ioInOut:
        ok = ok && parser.Parse(e.Tokens, e.Program);
        if (ok) {
            EnterTriggers(terminal, e);
            e.ComputedForward = !IsSingleChannel(e);
        }
        break;
    case ioOutput:
        ok = ok && IsSingleChannel(e);
        if (ok) {
            e.OutChannel = e.Channels[0];
            terminal.Channel(e.OutChannel).outputList.Add(&e);
        }
        // An output reads no channel.
        e.Channels.Clear();
        break;
    default:
        ok = false;
        break;
    }
    if (!ok)
        e.Program.clear();
    e.CompiledOk = ok;
}

} // namespace

void CompileAll(TTerminal& terminal)
{
    // Receive threads walk the trigger lists while connected; compiling only while
    // disconnected keeps them fixed for a whole connection.
    if (terminal.Connected())
        return;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        terminal.Channel(channel).triggerList.Clear();
        terminal.Channel(channel).outputList.Clear();
    }
    TLexer lexer;
    TParser parser;
    terminal.ForEachElement([&](TElementBase& e) { CompileElement(terminal, lexer, parser, e); });
    terminal.RebuildInputList();
}
