#include "project/uPortSections.h"

#include <string>

#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"

TFLSet* ComPortSection = nullptr;
TFLSet* UDPPortSection = nullptr;

void DeclarePortSections()
{
    // The factories hand the new interface to PortList, which owns it from then on.
    TFLSection<TComPort, TQDPort> com("QDCOMPORT", [] { return new TComPort; });
    com.String("port", &TComPort::PortName);
    com.Integer("baudrate", &TComPort::BaudRate);
    com.Integer("databit", &TComPort::DataBits);
    // One letter, stored as a text; an empty text keeps the parity.
    com.String(
        "parity", [](const TComPort& p) { return std::string(1, p.Parity); },
        [](TComPort& p, const std::string& text) {
            if (!text.empty())
                p.Parity = text.front();
        });
    com.Integer("stopbit", &TComPort::StopBits);
    // Where the UDP section keeps "acceptAnySender": the interface's own behaviour first.
    com.Bool("autoReconnect", &TComPort::AutoReconnect);
    com.Bool("filterActive", &TComPort::FilterActive);
    com.IntXY("filterBounds", &TComPort::FilterLow, &TComPort::FilterHigh);
    ComPortSection = &com.Set;

    TFLSection<TUDPPort, TQDPort> udp("QDUDPPORT", [] { return new TUDPPort; });
    udp.String("ip", &TUDPPort::LocalIp);
    udp.String("port", &TUDPPort::LocalPort);
    udp.String("clientIp", &TUDPPort::ClientIp);
    udp.String("clientPort", &TUDPPort::ClientPort);
    udp.Bool("acceptAnySender", &TUDPPort::AcceptAnySender);
    udp.Bool("autoReconnect", &TUDPPort::AutoReconnect);
    udp.Bool("filterActive", &TUDPPort::FilterActive);
    udp.IntXY("filterBounds", &TUDPPort::FilterLow, &TUDPPort::FilterHigh);
    UDPPortSection = &udp.Set;

    RegisterSaveProvider(TSavePhase::Interfaces, [] {
        for (TQDPort* port : TQDPort::PortList)
            SaveObject(port->FileSection, port);
    });
}
