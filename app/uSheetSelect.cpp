/*
 * Carries out a switch of the main page. PageChange moves the ribbon, puts away the channel list
 * and then, page by page, sets the sheets, the terminal and the interface list to suit, with
 * ShowWorkView bringing up the one matching view. Order counts within a page: the editor is hidden
 * before anything is compiled, and the edit page disconnects before the sheets go into edit mode.
 */
#include "app/uSheetSelect.h"

#include "app/uPages.h"
#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheetBook.h"
#include "sheets/uTabLeiste.h"
#include "views/uConsoleSheet.h"
#include "views/uInterfaceSheet.h"
#include "views/uTermPage.h"
#include "views/uTermSheet.h"

void TSheetSelect::PageChange(int index)
{
    TTerminal& terminal = Parts.Terminal;
    TPortList& ports = Parts.Ports;
    IMainPages& window = Parts.Window;
    // The book is used without a check, so the run sheet must have one before the first page
    // change.
    TSheetBook& book = *Parts.RunSheet.Book;
    // An index such as -1 keeps the ribbon page and reaches the default branch below, so the work
    // view stays too.
    if (index >= 0 && index < Parts.Ribbon.count())
        Parts.Ribbon.setCurrentIndex(index);
    // The channel list belongs to the edit page.
    if (index != TPages::pgEdit && book.HideChannels)
        book.HideChannels();
    switch (index) {
    case TPages::pgRun:
        window.HideEditor();
        ShowWorkView(&Parts.RunSheet);
        book.RunMode();
        Parts.RunSheet.TabLeiste->MenuEnabled = false;
        ShowHiddenInstruments(terminal, false);
        CompileAll(terminal);
        ShowAllCompileStates(terminal, book.EditModeOn());
        ports.HideLamps();
        break;
    case TPages::pgEdit:
        window.Disconnect();
        HideAllCompileStates(terminal);
        ShowWorkView(&Parts.RunSheet);
        ShowHiddenInstruments(terminal, true);
        book.EditMode();
        Parts.RunSheet.TabLeiste->MenuEnabled = true;
        ports.HideLamps();
        break;
    case TPages::pgConsole:
        window.HideEditor();
        ShowWorkView(&Parts.ConsoleSheet);
        Parts.ConsoleSheet.ScrollToEnd();
        CompileAll(terminal);
        ports.HideLamps();
        break;
    case TPages::pgTerm:
        window.HideEditor();
        ShowWorkView(Parts.TermPage.Sheet);
        Parts.TermPage.RefreshInterfaceList();
        CompileAll(terminal);
        ports.HideLamps();
        break;
    case TPages::pgInterface:
        window.HideEditor();
        ShowWorkView(&Parts.InterfaceSheet);
        // There is no HideLamps() call here, unlike on the other four pages.
        Parts.InterfaceSheet.Unmark();
        Parts.InterfaceSheet.RefreshAll();
        Parts.InterfaceSheet.UpdatePorts();
        break;
    default:
        break;
    }
}

void TSheetSelect::ShowWorkView(QWidget* view)
{
    for (QWidget* v : {static_cast<QWidget*>(&Parts.RunSheet), static_cast<QWidget*>(&Parts.ConsoleSheet),
                       static_cast<QWidget*>(Parts.TermPage.Sheet), static_cast<QWidget*>(&Parts.InterfaceSheet)})
        v->setVisible(v == view);
    // Sized at each switch, as a view hidden until now may still have the bounds of an earlier
    // work area.
    view->setGeometry(Parts.WorkArea.rect());
}
