#pragma once
// The window the instrument benchmarks draw in: a 1000 × 820 offscreen window holding a sheet
// book and the property panel, with the instrument kinds registered in its project. Make it
// right after the application object.

#include <QApplication>
#include <QWidget>
#include <memory>

#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "project/uProject.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uSheetBook.h"

struct TBenchWindow {
    explicit TBenchWindow(QApplication& app)
    {
        Window.resize(1000, 820);
        auto* host = new QWidget(&Window);
        host->setGeometry(0, 0, 1000, 820);
        auto* panel = new QWidget(&Window);
        Window.show();
        Book = std::make_unique<TSheetBook>(host, Terminal, Project);
        Editor = std::make_unique<TPropertyEditor>(*panel);
        InitPropertyEditor(*Editor);
        Book->SetEditor(Editor.get());
        InitInstruments(*Editor);
        DeclareInstrumentSections(Project.Sections, [this]() -> IInstrumentHost* { return Book->Current; });
        app.processEvents();
    }
    ~TBenchWindow() { Book.reset(); }

    TProject Project;
    TTerminal Terminal;
    QWidget Window;
    std::unique_ptr<TSheetBook> Book;
    // Goes before the window that holds its panel.
    std::unique_ptr<TPropertyEditor> Editor;
};
