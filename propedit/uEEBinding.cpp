#include "propedit/uEEBinding.h"

#include "project/uProject.h"

QPointer<QObject> CurrentObject;
TProject* PanelProject = nullptr;

namespace {
// Writes of the panel in progress (see Bind).
int PanelWrites = 0;
} // namespace

void BeginPanelWrite() { ++PanelWrites; }

void EndPanelWrite(bool changed)
{
    --PanelWrites;
    if (changed && PanelProject)
        PanelProject->MarkModified();
}

bool PanelWriting() { return PanelWrites != 0; }
