#pragma once
// The main window: top bar with file buttons, page tabs, connection lamp and extras menu; the
// ribbon with one page of commands per main page; the work area with the current page's view.
// It builds the parts in start-up order, lays them out, switches pages and closes; the parts
// do the work: the ribbon (TRibbon, and the console and terminal pages' own groups), the
// connection status (which the terminal shows itself through), the view modes, the page switch
// and the file handling.

#include <QWidget>
#include <memory>

#include "app/uCmdArgs.h"
#include "app/uPages.h"
#include "app/uSession.h"
#include "app/uViewMode.h"
#include "project/uSettings.h"

class QLabel;
class QMenu;
class QStackedWidget;
class TChannelTable;
class TConnectionStatus;
class TConsolePage;
class TFileHandling;
class TFormAbout;
class TIconButton;
class TInterfaceSheet;
class TPasswordPrompt;
class TPropertyEditor;
class TRibbon;
class TRibbonBuilder;
class TRunSheet;
class TSheetBook;
class TSheetSelect;
class TTabBar;
class TTermPage;

class TMainForm : public QWidget,
                  public TPages,
                  public IMainPages,
                  public ICommandLineWindow,
                  public IViewModeFrame,
                  public TSettings::IView {
    Q_OBJECT
public:
    explicit TMainForm(TSession& session, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Builds everything in start-up order; the command line is evaluated at the first idle
    // moment afterwards.
    void Init(const QStringList& args);

    // IMainPages, ICommandLineWindow
    void SelectPage(int page) override;
    void Disconnect() override;
    void ShowBusy(bool shown) override;
    void ShowStatusNote(const QString& text) override;
    void HideEditor() override;
    // ICommandLineWindow
    void Connect() override;
    TViewMode& ViewModes() override { return *ViewMode; }
    bool LoadNamedProject(const QString& name) override;
    bool LoadAbandoned() const override { return Session.Project.Abandoned(); }
    int CurrentPage() const;

    // Closes without asking about unsaved changes: a close requested by a signal, where
    // nobody could answer.
    void CloseUnasked();
    // An unattended run ("-headless"): closing never asks.
    bool Unattended = false;

    // IViewModeFrame
    void ShowTopBar(bool shown) override;
    void ShowFloatingBar(QWidget* bar, bool shown) override;
    // TSettings::IView
    void SettingChanged(TSettings::TField field) override;

    // The extras menu: "Sprache" with the three languages, and "Über Quendar". Built afresh
    // each time it opens, in the language of the moment.
    QMenu* BuildExtrasMenu();

    // The parts (from Init on).
    TRibbon& Ribbon() const { return *RibbonPart; }
    TConnectionStatus& Status() const { return *StatusPart; }
    TConsolePage& ConsolePage() const { return *ConsolePart; }
    TTermPage& TermPage() const { return *TermPart; }
    TPropertyEditor& Editor() const { return *PropertyEditor; }

    // The session this window shows and drives, and its terminal.
    TSession& Session;
    TTerminal* const TheTerminal;
    // The command line switches view modes and loads projects through these.
    std::unique_ptr<TViewMode> ViewMode;
    std::unique_ptr<TFileHandling> FileHandling;

    // The widgets left public are those tests work with directly:
    // the top part, which the view modes hide;
    QWidget* Menue = nullptr;
    // the page tabs, whose captions and room beside the lamp are checked;
    TTabBar* TabBar = nullptr;
    // the sheets, whose menus, tab strip and keys are driven;
    TRunSheet* RunSheetHost = nullptr;
    // The sheet book on RunSheetHost (from Init on).
    TSheetBook& Book() const;
    // the interface page, whose boxes are added and clicked;
    TInterfaceSheet* InterfaceView = nullptr;
    // the property panel and the channel list in its place, whose texts are read.
    QWidget* PanelProperties = nullptr;
    QWidget* PanelChannelArea = nullptr;
    std::unique_ptr<TChannelTable> Channels;

protected:
    void resizeEvent(QResizeEvent*) override;
    // A language change: every text set in code again, in the new language.
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTopBar();
    void BuildRibbon();
    void LayoutParts();
    void Retranslate();

    TSettings& Settings;
    std::unique_ptr<TRibbonBuilder> Builder;
    std::unique_ptr<TConnectionStatus> StatusPart;
    std::unique_ptr<TConsolePage> ConsolePart;
    std::unique_ptr<TTermPage> TermPart;
    std::unique_ptr<TRibbon> RibbonPart;
    std::unique_ptr<TSheetSelect> SheetSelect;
    // The property panel over the work area.
    std::unique_ptr<TPropertyEditor> PropertyEditor;
    QStackedWidget* MenueBar = nullptr;
    QWidget* Panel1 = nullptr;
    TIconButton* IconButtonExtras = nullptr;
    QLabel* BusyPanel = nullptr;
    bool TopBarShown = true;
    // The user has answered the save question (or nobody is to be asked): the next close
    // goes through.
    bool CloseDecided = false;
    std::unique_ptr<TFormAbout> About;
    // Asks for broker passwords at connect time (none in an unattended run).
    std::unique_ptr<TPasswordPrompt> PasswordPrompt;
};
