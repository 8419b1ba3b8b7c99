/*
 * Switches the main window from page to page. Each known page gets its view shown, and the sheets,
 * the instruments, the compile states and the port lamps are brought into line with it. The run,
 * console and terminal pages end with the instruments compiled, whereas the edit page disconnects
 * first and opens the sheets for editing.
 */
#include "sheets/uSheetSelect.h"

#include "app/uMain.h"
#include "core/uCommandQueue.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uTabLeiste.h"
#include "views/uConsoleSheet.h"
#include "views/uTermSheet.h"
#include "views/uInterfaceSheet.h"
#include "ports/uPorts.h"
#include "sheets/uChannelTable.h"

void TSheetSelect::PageChange(int index)
{
    // An index outside the menu bar leaves its selection alone but still goes on to the channel
    // list and the switch, where an index that names no page changes nothing more.
    if (index >= 0 && index < Form.MenueBar->count())
        Form.MenueBar->setCurrentIndex(index);
    // The channel list belongs to the edit page.
    if (index != TMainForm::pgEdit)
        HideChannels();
    switch (index) {
    case TMainForm::pgRun:
        Form.HideEditor();
        Form.ShowWorkView(Form.RunSheetHost);
        SheetsRunMode();
        Form.RunSheetHost->TabLeiste->MenuEnabled = false;
        ShowHiddenInstruments(false);
        CompileAll();
        ShowAllCompileStates();
        TQDPort::HideLamps();
        break;
    // This page keeps the editor available, while the other four hide it. The tab strip's context
    // menu is enabled here and disabled again on the run page.
    case TMainForm::pgEdit:
        Form.Disconnect();
        HideAllCompileStates();
        Form.ShowWorkView(Form.RunSheetHost);
        ShowHiddenInstruments(true);
        SheetsEditMode();
        Form.RunSheetHost->TabLeiste->MenuEnabled = true;
        TQDPort::HideLamps();
        break;
    case TMainForm::pgConsole:
        Form.HideEditor();
        Form.ShowWorkView(Form.ConsoleSheet);
        Form.ConsoleSheet->ScrollToEnd();
        CompileAll();
        TQDPort::HideLamps();
        break;
    case TMainForm::pgTerm:
        Form.HideEditor();
        Form.ShowWorkView(Form.TerminalSheet);
        Form.RefreshInterfaceList();
        CompileAll();
        TQDPort::HideLamps();
        break;
    case TMainForm::pgInterface:
        Form.HideEditor();
        Form.ShowWorkView(Form.InterfaceView);
        Form.InterfaceView->Unmark();
        Form.InterfaceView->RefreshAll();
        Form.InterfaceView->UpdatePorts();
        break;
    default:
        break;
    }
}
