/*
 * Hands each kind's file section to the list, which matches sections to interfaces by name, and
 * adds the interfaces to project saving.
 */
#include "ports/uPortKinds.h"

#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortList.h"
#include "ports/uReplayPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "project/uProject.h"

void DeclarePortSections(TPortList& list, TProject& project)
{
    list.AddSection(&TComPort::DeclareSection(project.Sections, list));
    list.AddSection(&TUDPPort::DeclareSection(project.Sections, list));
    list.AddSection(&TTCPPort::DeclareSection(project.Sections, list));
    list.AddSection(&TMQTTPort::DeclareSection(project.Sections, list));
    list.AddSection(&TReplayPort::DeclareSection(project.Sections, list));
    // The list is walked at save time, through references, so it must live as long as this
    // provider can be called.
    project.RegisterSaveProvider(TSavePhase::Interfaces, [&list, &project] {
        for (const auto& port : list)
            project.SaveObject(port->FileSection, port.get());
    });
}
