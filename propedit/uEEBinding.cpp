#include "propedit/uEEBinding.h"

#include "project/uFileHandling.h"

QPointer<QObject> CurrentObject;

namespace {
// Writes of the panel in progress (see Bind).
int PanelWrites = 0;
} // namespace

void BeginPanelWrite() { ++PanelWrites; }

void EndPanelWrite(bool changed)
{
    --PanelWrites;
    if (changed)
        MarkProjectModified();
}

bool PanelWriting() { return PanelWrites != 0; }
