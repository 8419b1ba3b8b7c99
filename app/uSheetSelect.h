#pragma once
// The main page switch: shows the ribbon page and the work view of the selected page tab and
// puts the program into the matching mode (compiling on leaving the editor, disconnecting on
// entering it).

#include <QStackedWidget>

class IMainPages;
class QWidget;
class TConsoleSheet;
class TInterfaceSheet;
class TPortList;
class TRunSheet;
class TTermPage;
class TTerminal;

class TSheetSelect {
public:
    struct TParts {
        IMainPages& Window;
        TTerminal& Terminal;
        TPortList& Ports;
        // One ribbon page per main page; the work views fill workArea, one at a time.
        QStackedWidget& Ribbon;
        QWidget& WorkArea;
        TRunSheet& RunSheet;
        TConsoleSheet& ConsoleSheet;
        TTermPage& TermPage;
        TInterfaceSheet& InterfaceSheet;
    };
    explicit TSheetSelect(TParts parts) : Parts(parts) {}
    void PageChange(int index);

private:
    // Shows exactly one work view.
    void ShowWorkView(QWidget* view);

    TParts Parts;
};
