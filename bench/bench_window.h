#pragma once
// The window the instrument benchmarks draw in: a 1000 × 820 offscreen window holding the
// sheets and the property panel, with the instrument kinds registered. Make it right after
// the application object.

#include <QApplication>
#include <QWidget>
#include <memory>

#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"

struct TBenchWindow {
    explicit TBenchWindow(QApplication& app)
    {
        Window.resize(1000, 820);
        auto* host = new QWidget(&Window);
        host->setGeometry(0, 0, 1000, 820);
        auto* panel = new QWidget(&Window);
        Window.show();
        InitSheets(host, Terminal);
        Editor = std::make_unique<TPropertyEditor>(*panel);
        InitPropertyEditor(*Editor);
        InitInstruments(*Editor);
        app.processEvents();
    }
    TTerminal Terminal;
    QWidget Window;
    // Goes before the window that holds its panel.
    std::unique_ptr<TPropertyEditor> Editor;
};
