#pragma once
// A panel as the main window builds it, without the window: a 1000-pixel-wide client area
// with the sheets' host and the property panel, the fixture's own property editor, the
// instrument classes and the terminal.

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

// The property editor of a panel in panel, with the pages of the sheet background and every
// instrument kind; a write through it marks the project modified, as in the window.
inline std::unique_ptr<TPropertyEditor> OpenPropertyEditor(QWidget& panel)
{
    auto editor = std::make_unique<TPropertyEditor>(panel);
    editor->ValueChanged = [] { MarkProjectModified(); };
    InitPropertyEditor(*editor);
    InitInstruments(*editor);
    return editor;
}

// Undoes what building a panel set up, so the next test starts from nothing. The property
// editor is the fixture's own and goes with it.
inline void ClosePanel(TTerminal& term, TPortList& ports)
{
    term.Disconnect();
    ports.Clear();
    DoneSheets();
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
        Editor = OpenPropertyEditor(*Panel);
    }
    ~GuiFixture() override { ClosePanel(Term, Ports); }

    // The page of class T in the fixture's editor, built on the first ask.
    template <class T>
    TEEListing* PageOf() const
    {
        return Editor->Page(typeid(T));
    }

    FakeTerminalUi Ui;
    TTerminal Term;
    TPortList Ports{Term};
    std::unique_ptr<QWidget> Client;
    QWidget* Host = nullptr;
    QWidget* Panel = nullptr;
    // Goes before the panel it fills.
    std::unique_ptr<TPropertyEditor> Editor;
};
