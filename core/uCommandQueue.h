#pragma once
// Compiling instruments into the terminal's channel trigger and output lists, so that
// dispatch reaches exactly the instruments that read a channel.

class TTerminal;

// Compiles every instrument the terminal reaches into its channel tables; does nothing while
// connected.
void CompileAll(TTerminal& terminal);
