#include "ports/uPortKinds.h"

#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortList.h"
#include "ports/uReplayPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"

void DeclarePortSections(TPortList& list)
{
    list.AddSection(&TComPort::DeclareSection(list));
    list.AddSection(&TUDPPort::DeclareSection(list));
    list.AddSection(&TTCPPort::DeclareSection(list));
    list.AddSection(&TMQTTPort::DeclareSection(list));
    list.AddSection(&TReplayPort::DeclareSection(list));
    RegisterSaveProvider(TSavePhase::Interfaces, [&list] {
        for (const auto& port : list)
            SaveObject(port->FileSection, port.get());
    });
}
