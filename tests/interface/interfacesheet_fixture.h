#pragma once
// An interface page on a host widget, over its own terminal and interface list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "ports/uUDPPort.h"
#include "support/fakes.h"
#include "project/uProject.h"
#include "views/uInterfaceSheet.h"
#include "views/uPortBox.h"

class InterfaceSheetTest : public testing::Test {
protected:
    InterfaceSheetTest()
    {
        Host = std::make_unique<QWidget>();
        Host->resize(1000, 500);
        Sheet = new TInterfaceSheet(Host.get(), Ports, Project);
        Sheet->setGeometry(Host->rect());
        Sheet->ListDevices = [this] {
            std::vector<TSerialDevice> listed = NamedDevices;
            for (const std::string& path : Devices)
                listed.push_back({path, {}, {}});
            return listed;
        };
        Term.SetUi(&Ui);
        Host->show();
        // Focus moves (and so the range fields' rules) need an active window.
        QApplication::setActiveWindow(Host.get());
    }
    ~InterfaceSheetTest() override
    {
        Term.Disconnect();
        Ports.Clear();
    }

    static TPortBox* BoxOf(TQDPort* port) { return static_cast<TPortBox*>(port->Box.get()); }

    void Click(TPortBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10)); }

    // Types into a field and leaves it (focus to the box column), as a user tabbing on.
    void TypeAndLeave(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        Sheet->BoxColumn->setFocus();
    }

    // A UDP interface that binds a free loopback port.
    TUDPPort* LoopbackUdp()
    {
        auto* udp = Sheet->AddUDPPort();
        udp->LocalPort = "0";
        udp->ClientPort = "9";
        return udp;
    }

    std::vector<std::string> Devices;
    // Listed first, with their stable names and descriptions.
    std::vector<TSerialDevice> NamedDevices;
    FakeTerminalUi Ui;
    TProject Project;
    TTerminal Term;
    TPortList Ports{Term};
    std::unique_ptr<QWidget> Host;
    TInterfaceSheet* Sheet = nullptr;
};

