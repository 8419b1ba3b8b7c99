#pragma once
// Compiling instruments into channel trigger and output lists, and dispatching arriving
// values to exactly the instruments that read the channel.

#include <string_view>

class TElementBase;
class TTerminal;

// Compiles every instrument the terminal reaches into its channel tables; does nothing while
// connected.
void CompileAll(TTerminal& terminal);
// Numeric dispatch: evaluate the instrument's program and deliver the result.
void Calculate(TTerminal& terminal, TElementBase* element);
// Text dispatch: deliver the channel's current text to text instruments.
void UpdateText(const TTerminal& terminal, TElementBase* element);

// The compile state of every instrument, shown while disconnected outside the edit mode
// (editing: the window's page "Bearbeiten" is active) when the terminal's CompileStateWanted
// is set.
void ShowAllCompileStates(TTerminal& terminal, bool editing);
void HideAllCompileStates(TTerminal& terminal);
void ShowHiddenInstruments(TTerminal& terminal, bool visible);
