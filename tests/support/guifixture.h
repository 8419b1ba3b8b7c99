#pragma once
// A panel as the main window builds it, without the window: a 1000-pixel-wide client area
// with the sheets' host and the property panel, the property editor, the instrument classes,
// the project and the terminal. A panel owns everything it builds: several can live side by
// side in one process, and nothing is left behind when one goes.

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "project/uFileHandling.h"
#include "project/uProject.h"
#include "propedit/uPropertyEditor.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uEditMode.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uSheetBook.h"
#include "support/fakes.h"

// The property editor of a panel in panel, with the pages of the sheet background and every
// instrument kind; a write through it marks project modified, as in the window.
inline std::unique_ptr<TPropertyEditor> OpenPropertyEditor(QWidget& panel, TProject& project)
{
    auto editor = std::make_unique<TPropertyEditor>(panel);
    editor->ValueChanged = [&project] { project.MarkModified(); };
    editor->ProjectFolder = [&project] { return project.FileDir(); };
    InitPropertyEditor(*editor);
    InitInstruments(*editor);
    return editor;
}

class TTestPanel {
public:
    TTestPanel()
    {
        Client = std::make_unique<QWidget>();
        Client->resize(1000, 700);
        Host = new QWidget(Client.get());
        Host->setGeometry(0, 0, 1000, 700);
        Panel = new QWidget(Client.get());
        Panel->setGeometry(600, 0, 400, 700);
        Client->show();
        Term.SetUi(&Ui);
        Book = std::make_unique<TSheetBook>(Host, Term, Project);
        Editor = OpenPropertyEditor(*Panel, Project);
        Book->SetEditor(Editor.get());
        DeclareInstrumentSections(Project.Sections, [this]() -> IInstrumentHost* { return Book->Current; });
    }
    virtual ~TTestPanel()
    {
        Term.Disconnect();
        Ports.Clear();
        Book.reset();
    }
    TTestPanel(const TTestPanel&) = delete;
    TTestPanel& operator=(const TTestPanel&) = delete;

    // The page of class T in the panel's editor, built on the first ask.
    template <class T>
    TEEListing* PageOf() const
    {
        return Editor->Page(typeid(T));
    }

    FakeTerminalUi Ui;
    TProject Project;
    TTerminal Term;
    TPortList Ports{Term};
    std::unique_ptr<QWidget> Client;
    QWidget* Host = nullptr;
    QWidget* Panel = nullptr;
    std::unique_ptr<TSheetBook> Book;
    // Goes before the panel it fills.
    std::unique_ptr<TPropertyEditor> Editor;
};

class GuiFixture : public testing::Test, public TTestPanel {};
