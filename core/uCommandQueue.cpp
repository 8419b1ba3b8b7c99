#include "core/uCommandQueue.h"

#include "core/uElementBase.h"
#include "core/uTerminal.h"

bool CompileStateWanted = false;
bool EditMode = false;

namespace {
bool CompileStateShown = false;
}

void CompileAll()
{
    // interim: replaced by the compile pass
}

void Calculate(TElementBase* element)
{
    if (!element->CompiledOk || (element->IoType != ioNumericInput && element->IoType != ioInOut))
        return;
}

void UpdateText(TElementBase* element)
{
    if (!element->CompiledOk || element->Channels.Count() == 0)
        return;
    if (element->IoType == ioTextInput || (element->IoType == ioInOut && !element->ComputedForward))
        element->SetText(Terminal->ChannelText(element->Channels[0]));
}

void ShowAllCompileStates()
{
    if (!CompileStateWanted || (Terminal && Terminal->Connected()) || EditMode)
        return;
    CompileStateShown = true;
    ForEachElement([](TElementBase& e) { e.ShowCompileState(); });
    ShowHiddenInstruments(true);
}

void HideAllCompileStates()
{
    if (!CompileStateShown)
        return;
    CompileStateShown = false;
    ForEachElement([](TElementBase& e) { e.HideCompileState(); });
    ShowHiddenInstruments(false);
}

void ShowHiddenInstruments(bool visible)
{
    ForEachElement([visible](TElementBase& e) {
        if (e.HiddenInRun && !e.IsSubElement)
            e.SetShownInRun(visible);
    });
}
