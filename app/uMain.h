#pragma once
// The main window: top bar with file buttons, page tabs, connection lamp and extras menu; the
// ribbon with one page of commands per main page; the work area with the current page's view.
// It is also what the terminal and the settings show themselves through.

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/uSession.h"
#include "core/uTerminal.h"
#include "project/uFileLoader.h"
#include "project/uSettings.h"

class TTabBar;
class TRibbonButton;
struct TMenuGroupInfo;
class TIconButton;
class TViewMode;
class TFileHandling;
class TSheetSelect;
class TFormAbout;
class TConsoleSheet;
class TCons;
class TTerminalSheet;
class TTerm;
class QComboBox;
class QMenu;
class TRunSheet;
class TInterfaceSheet;
class TChannelTable;
class TQDElement;

class TMainForm : public QWidget, public ITerminalUi, public TSettings::IView, public IFileUi {
    Q_OBJECT
public:
    enum TPage { pgRun = 0, pgEdit = 1, pgConsole = 2, pgTerm = 3, pgInterface = 4, PageCount = 5 };

    explicit TMainForm(TSession& session, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Builds everything in start-up order; the command line is evaluated at the first idle
    // moment afterwards.
    void Init(const QStringList& args);

    void SelectPage(int page);
    int CurrentPage() const;
    void Connect();
    void Disconnect();
    // The window's manual commands: a frame handed to the terminal as if received (no
    // interface, so no filter), and a text sent on every interface.
    bool SimulateReceive();
    void SimulateSend();

    // Closes without asking about unsaved changes: a close requested by a signal, where
    // nobody could answer.
    void CloseUnasked();
    // An unattended run ("-headless"): closing never asks.
    bool Unattended = false;

    void ShowTopBar(bool shown);
    void ShowFloatingBar(QWidget* bar, bool shown);
    void ShowBusy(bool shown);

    // ITerminalUi
    void ShowConnectionState(TConnectionState state) override;
    void ProcessEvents() override;
    void ShowAlive(bool visible, bool white) override;
    void ShowInterfacePage() override;
    void UpdateTerminalIndicator() override;
    void StartConsoleRecording() override;
    void StopConsoleRecording() override;
    void RunTimers(bool running) override;
    void DrainViews() override;
    // TSettings::IView
    void SettingChanged(TSettings::TField field) override;
    // IFileUi
    void HideEditor() override;

    QString StatusText() const;
    // The extras menu: "Sprache" with the three languages, and "Über Quendar". Built afresh
    // each time it opens, in the language of the moment.
    QMenu* BuildExtrasMenu();
    uint32_t LampColor() const { return Lamp; }
    bool AliveVisible() const;

    // Parts the view modes, the page switch and the file handling work with.
    QWidget* Menue = nullptr;
    QStackedWidget* MenueBar = nullptr;
    QWidget* Panel1 = nullptr;
    // The work views inside Panel1; one is visible at a time.
    TRunSheet* RunSheetHost = nullptr;
    TConsoleSheet* ConsoleSheet = nullptr;
    std::unique_ptr<TCons> Cons;
    TInterfaceSheet* InterfaceView = nullptr;
    // Beside the work views, where the property panel is: the channel list.
    QWidget* PanelChannelArea = nullptr;
    std::unique_ptr<TChannelTable> Channels;
    QCheckBox* CheckBoxConsActive = nullptr;
    QCheckBox* CheckBoxConsRec = nullptr;
    TTerminalSheet* TerminalSheet = nullptr;
    std::unique_ptr<TTerm> Term;
    // The terminal page's controls: "Terminal aktiv", the interface choice, the pause and the
    // capture.
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboPortChoice = nullptr;
    QCheckBox* CheckBoxPause = nullptr;
    QCheckBox* CheckBoxCapture = nullptr;
    // Refills the interface choice (when the terminal page is shown).
    void RefreshInterfaceList();
    uint32_t TermIndicatorColor() const;
    // Shows exactly one work view.
    void ShowWorkView(QWidget* view);
    QWidget* PanelProperties = nullptr;
    QWidget* FullWindowMenu = nullptr;
    QWidget* FullScreenMenu = nullptr;
    TTabBar* TabBar = nullptr;
    QCheckBox* CheckBoxCompileState = nullptr;
    QLineEdit* EditSimulateRecv = nullptr;
    QLineEdit* EditSimulateSend = nullptr;
    QWidget* PanelRecvSimu = nullptr;
    QWidget* PanelSendSimu = nullptr;

    // The session this window shows and drives, and its terminal.
    TSession& Session;
    TTerminal* const TheTerminal;
    TSettings& Settings;
    std::unique_ptr<TViewMode> ViewMode;
    std::unique_ptr<TFileHandling> FileHandling;
    std::unique_ptr<TSheetSelect> SheetSelect;

protected:
    void resizeEvent(QResizeEvent*) override;
    // A language change: every text set in code again, in the new language.
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTopBar();
    void BuildRibbon();
    void BuildFloatingBars();
    void LayoutParts();
    void ShowAbout();
    // Captions are source texts (QT_TR_NOOP), shown translated now and after every switch.
    TRibbonButton* AddRibbonButton(QWidget* group, const char* caption, const QString& icon, int x, int y, int w, int h);
    QWidget* AddGroup(QWidget* page, const char* caption, int x, int width);
    // Runs apply now and again after every language change.
    void Texts(std::function<void()> apply);
    void Retranslate();
    void CompileStateToggled(bool on);
    // The "Schnittstelle" group with the connect and disconnect buttons.
    void AddConnectGroup(QWidget* page, int x);
    void BuildEditPage();
    // A ribbon button whose click opens the add-instrument menu of one group.
    void AddMenuButton(QWidget* group, const TMenuGroupInfo& info, int x, int y);
    void BuildConsolePage();
    void BuildTermPage();
    void UpdateTermIndicator();
    void BuildInterfacePage();
    // The status label's text; the lamp grows to the left for a longer one.
    void SetStatusText(const QString& text);
    void UpdateConsoleIndicators();
    void ApplyConsoleLook();

    QWidget* ConnectStatus3 = nullptr;
    QLabel* StatusLabel = nullptr;
    QWidget* Alive = nullptr;
    TIconButton* IconButtonExtras = nullptr;
    QLabel* BusyPanel = nullptr;
    QWidget* StatusFrame1 = nullptr;
    QWidget* StatusFrame = nullptr;
    QWidget* StatusFrameConsRec = nullptr;
    QWidget* ConsFontColor = nullptr;
    QWidget* ConsBackColor = nullptr;
    QTimer RefreshTimer;
    QTimer LoopTimer;
    uint32_t Lamp = 0x00C0C0C0;
    TConnectionState ConnectionState = TConnectionState::Disconnected;
    std::vector<std::function<void()>> TextSetters;
    QString FullStatus;
    int StatusWidth = 100;
    bool TopBarShown = true;
    // The user has answered the save question (or nobody is to be asked): the next close
    // goes through.
    bool CloseDecided = false;
    std::unique_ptr<TFormAbout> About;
};

// The one main window (set by its constructor).
extern TMainForm* MainForm;
