#include "app/uSheetSelect.h"

#include "app/uMain.h"
#include "core/uTerminal.h"
#include "core/uCommandQueue.h"
#include "sheets/uEditMode.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uTabLeiste.h"
#include "views/uConsoleSheet.h"
#include "views/uTermSheet.h"
#include "views/uInterfaceSheet.h"
#include "sheets/uChannelTable.h"

void TSheetSelect::PageChange(int index)
{
    TTerminal& terminal = Form.Session.Terminal;
    TPortList& ports = Form.Session.Ports;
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
        ShowHiddenInstruments(terminal, false);
        CompileAll(terminal);
        ShowAllCompileStates(terminal, EditMode);
        ports.HideLamps();
        break;
    case TMainForm::pgEdit:
        Form.Disconnect();
        HideAllCompileStates(terminal);
        Form.ShowWorkView(Form.RunSheetHost);
        ShowHiddenInstruments(terminal, true);
        SheetsEditMode();
        Form.RunSheetHost->TabLeiste->MenuEnabled = true;
        ports.HideLamps();
        break;
    case TMainForm::pgConsole:
        Form.HideEditor();
        Form.ShowWorkView(Form.ConsoleSheet);
        Form.ConsoleSheet->ScrollToEnd();
        CompileAll(terminal);
        ports.HideLamps();
        break;
    case TMainForm::pgTerm:
        Form.HideEditor();
        Form.ShowWorkView(Form.TerminalSheet);
        Form.RefreshInterfaceList();
        CompileAll(terminal);
        ports.HideLamps();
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
