#pragma once
// The ribbon pages of running, editing and the interfaces: connecting, view modes, the
// compile state, the manual commands, the add-instrument menus and the interface commands.
// (The console and terminal pages fill their own ribbon pages.)

#include <QCoreApplication>
#include <functional>

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QWidget;
class TCaptureGroup;
class TChannelTable;
class TInterfaceSheet;
class TReplayGroup;
class TRibbonBuilder;
class TSession;
class TViewMode;
struct TMenuGroupInfo;

class TRibbon {
    Q_DECLARE_TR_FUNCTIONS(TRibbon)

public:
    // pages holds one ribbon page per main page, in page order.
    TRibbon(TRibbonBuilder& builder, QStackedWidget& pages, TSession& session, TViewMode& viewMode);

    void BuildRunPage();
    void BuildEditPage();
    void BuildInterfacePage();
    // The "Manuelle Befehle" group of the run page.
    void BuildManualCommands();
    // The channel list and the interface page, which the buttons work on, exist from here on.
    void Attach(TChannelTable& channels, TInterfaceSheet& interfaces);

    // The general setting "show compile state" changed.
    void CompileStateSettingChanged();

    // The manual commands: a frame handed to the terminal as if received (no interface, so no
    // filter), and a text sent on every interface.
    bool SimulateReceive();
    void SimulateSend();

    // Tests work these as a user does: "Kompilierstatus" and the manual commands' texts.
    QCheckBox* CheckBoxCompileState = nullptr;
    QLineEdit* EditSimulateRecv = nullptr;
    QLineEdit* EditSimulateSend = nullptr;
    // The run page's session capture toggle.
    TCaptureGroup* Capture = nullptr;
    // The run page's replay controls, shown while a replay plays.
    TReplayGroup* Replay = nullptr;
    // The interface page's "Kanalliste": the edit page with the channel list (the window's).
    std::function<void()> OpenChannelList;

private:
    // A ribbon button whose click opens the add-instrument menu of one group.
    void AddMenuButton(QWidget* group, const TMenuGroupInfo& info, int x, int y);
    void CompileStateToggled(bool on);

    TRibbonBuilder& Builder;
    QStackedWidget& Pages;
    TSession& Session;
    TViewMode& ViewMode;
    TChannelTable* Channels = nullptr;
    TInterfaceSheet* Interfaces = nullptr;
    QWidget* PanelRecvSimu = nullptr;
    QWidget* PanelSendSimu = nullptr;
};
