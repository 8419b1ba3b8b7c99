#pragma once
// Compiling instruments into channel trigger and output lists, and dispatching arriving
// values to exactly the instruments that read the channel.

#include <string_view>

class TElementBase;

// Compiles every instrument of every sheet; does nothing while connected.
void CompileAll();
// Numeric dispatch: evaluate the instrument's program and deliver the result.
void Calculate(TElementBase* element);
// Text dispatch: deliver the channel's current text to text instruments.
void UpdateText(TElementBase* element);

// The "Kompilierstatus" check box of the main window, read by ShowAllCompileStates.
extern bool CompileStateWanted;
// Set by the edit mode while the page "Bearbeiten" is active.
extern bool EditMode;
void ShowAllCompileStates();
void HideAllCompileStates();
void ShowHiddenInstruments(bool visible);
