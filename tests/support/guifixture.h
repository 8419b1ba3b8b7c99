#pragma once
// A panel as the main window builds it, without the window: a 1000-pixel-wide client area
// with the sheets' host and the property panel, the property editor, the instrument classes
// and the terminal.

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "sheets/uEditMode.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyEditor.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "support/fakes.h"

// Undoes what building a panel set up, so the next test starts from nothing.
inline void ClosePanel(TTerminal& term, TPortList& ports)
{
    term.Disconnect();
    ports.Clear();
    DoneSheets();
    TPropertyEditor::EEInit(nullptr);
    TFLSet::FreeAll();
    ClearSaveProviders();
    term.CompileStateWanted = false;
    EditMode = false;
    ClearProjectModified();
}

class GuiFixture : public testing::Test {
protected:
    GuiFixture()
    {
        Client = std::make_unique<QWidget>();
        Client->resize(1000, 700);
        Host = new QWidget(Client.get());
        Host->setGeometry(0, 0, 1000, 700);
        Panel = new QWidget(Client.get());
        Panel->setGeometry(600, 0, 400, 700);
        Client->show();
        Term.SetUi(&Ui);
        InitSheets(Host, Term);
        InitPropertyEditor(Panel);
        InitInstruments();
    }
    ~GuiFixture() override { ClosePanel(Term, Ports); }

    FakeTerminalUi Ui;
    TTerminal Term;
    TPortList Ports{Term};
    std::unique_ptr<QWidget> Client;
    QWidget* Host = nullptr;
    QWidget* Panel = nullptr;
};
