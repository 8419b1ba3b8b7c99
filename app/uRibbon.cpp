/*
 * Fills the ribbon's run, edit and interface pages and carries out their commands. The Build
 * methods place groups on the stacked pages through the shared builder, which also keeps the text
 * callbacks that run again on a language change. Clicks act on the terminal, the ports, the sheet
 * book or the attached views. The main window creates the book and those views after the pages, so
 * the handlers look them up at click time. The compile-state check box and its setting are kept
 * equal in both directions.
 */
#include "app/uRibbon.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <functional>

#include "app/uPages.h"
#include "app/uSession.h"
#include "app/uViewMode.h"
#include "core/uCommandQueue.h"
#include "instruments/uInstruments.h"
#include "instruments/uSendAnim.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uSheetBook.h"
#include "sheets/uSheetBckgnd.h"
#include "views/uCaptureGroup.h"
#include "views/uInterfaceSheet.h"
#include "views/uReplayControls.h"
#include "views/uReplayGroup.h"
#include "views/uRibbonBuilder.h"

namespace {

// Return or Enter in a line edit runs a command and goes no further.
class TReturnKey : public QObject {
public:
    // The edit is also the QObject parent, so the filter is deleted with it and the caller need
    // not keep the pointer.
    TReturnKey(QObject* edit, std::function<void()> command) : QObject(edit), Command(std::move(command))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Command();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Command;
};

} // namespace

TRibbon::TRibbon(TRibbonBuilder& builder, QStackedWidget& pages, TSession& session, TViewMode& viewMode)
    : Builder(builder), Pages(pages), Session(session), ViewMode(viewMode)
{
}

// Keeps plain pointers; the main window owns both objects. It must run before the first click on
// the channel list button or an interface button, since those handlers use the pointers directly.
void TRibbon::Attach(TChannelTable& channels, TInterfaceSheet& interfaces)
{
    Channels = &channels;
    Interfaces = &interfaces;
}

void TRibbon::BuildRunPage()
{
    QWidget* run = Pages.widget(TPages::pgRun);
    Builder.AddConnectGroup(run, 4, Session.Terminal);
    // Groups stand side by side with a gap of 4: this one covers 128 to 272, the next starts at
    // 276. A changed width moves every group to its right, including those at 548 and 782 in
    // BuildManualCommands.
    QWidget* g = Builder.AddGroup(run, tr, QT_TR_NOOP("Instrumente"), 128, 144);
    QObject::connect(Builder.AddButton(g, tr, QT_TR_NOOP("Werte löschen"), "reset", 4, 2, 136, 32), &TRibbonButton::clicked, g,
                     [this] {
                         // The book is null until the main window has set up the sheets, and again
                         // while it closes.
                         if (Session.Book)
                             Session.Book->ResetAllValues();
                     });
    g = Builder.AddGroup(run, tr, QT_TR_NOOP("Ansicht"), 276, 124);
    QObject::connect(Builder.AddButton(g, tr, QT_TR_NOOP("Vollfenster"), "fullwindow", 4, 2, 116, 32), &TRibbonButton::clicked, g,
                     [this] { ViewMode.FullWindow(); });
    QObject::connect(Builder.AddButton(g, tr, QT_TR_NOOP("Vollbild"), "fullscreen", 4, 36, 116, 32), &TRibbonButton::clicked, g,
                     [this] { ViewMode.FullScreen(); });
    g = Builder.AddGroup(run, tr, QT_TR_NOOP("Anzeige"), 404, 140);
    CheckBoxCompileState = new QCheckBox(g);
    Builder.Texts([this] { CheckBoxCompileState->setText(tr("Kompilierstatus")); });
    CheckBoxCompileState->setGeometry(6, 8, 132, 24);
    // The toggled signal also fires when code changes the box, and CompileStateSettingChanged
    // relies on that.
    QObject::connect(CheckBoxCompileState, &QCheckBox::toggled, g, [this](bool on) { CompileStateToggled(on); });
}

// Creates Replay, so it must run before the main window lets the connection status follow that
// group.
void TRibbon::BuildManualCommands()
{
    QWidget* g = Builder.AddGroup(Pages.widget(TPages::pgRun), tr, QT_TR_NOOP("Manuelle Befehle"), 548, 230);
    // One row per direction: caption, the strip its outcome flashes in, the text, and a button
    // (or Return) that runs it.
    auto row = [this, g](int y, const char* caption, const char* text, const char* icon, const char* name, QWidget*& strip,
                         std::function<void()> command) {
        auto* label = new QLabel(g);
        Builder.Texts([label, caption] { label->setText(tr(caption)); });
        label->setGeometry(4, y, 60, 22);
        // strip is a reference to the caller's member, so this sets PanelRecvSimu or
        // PanelSendSimu. It fills the 4 pixels right above the edit: for y = 40 it covers 36 to
        // 40.
        strip = new QWidget(g);
        strip->setGeometry(64, y - 4, 125, 4);
        auto* edit = new QLineEdit(text, g);
        edit->setGeometry(64, y, 125, 24);
        // Return and the button get copies of the same command, so both ways behave alike.
        new TReturnKey(edit, command);
        auto* button = Builder.AddButton(g, tr, nullptr, icon, 194, y, 28, 24);
        button->setObjectName(name);
        QObject::connect(button, &TRibbonButton::clicked, g, command);
        return edit;
    };
    EditSimulateRecv =
        row(8, QT_TR_NOOP("Eingang"), "#1F10;", "connect", "BitBtnRecvSimu", PanelRecvSimu, [this] { SimulateReceive(); });
    EditSimulateRecv->setMaxLength(255);
    EditSimulateSend =
        row(40, QT_TR_NOOP("Ausgang"), "#25STest;", "disconnect", "BitBtnSendSimu", PanelSendSimu, [this] { SimulateSend(); });
    Capture = new TCaptureGroup(Builder, Pages.widget(TPages::pgRun), 782, Session.Ports);
    Replay = new TReplayGroup(Builder, g, Session.Ports, Session.Project);
    // A seek in the replay resets the sheets' values just as the button on the run page does.
    Replay->Controls->Seeked = [this] {
        if (Session.Book)
            Session.Book->ResetAllValues();
    };
}

void TRibbon::AddMenuButton(QWidget* group, const TMenuGroupInfo& info, int x, int y)
{
    auto* button = Builder.AddButton(group, tr, nullptr, "instrument", x, y, 160, 32);
    button->setObjectName(info.ObjectName);
    // The callback holds info by reference and runs again on a language change, so info must
    // outlive the button. The click handler below copies only the group.
    Builder.Texts([button, &info] { button->SetCaption(MenuCaption(info)); });
    // The menu opens directly below the button, left edges aligned; its captions are taken in
    // the language of the moment.
    QObject::connect(button, &TRibbonButton::clicked, group, [this, button, group = info.Group] {
        // popup returns at once, so the menu has to live on the heap; it deletes itself when
        // closed.
        auto* menu = new QMenu(Pages.window());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const TKindInfo* kind : KindsOfMenu(group)) {
            QAction* item = menu->addAction(KindCaption(*kind), [this, create = kind->Create] {
                // The book and its current sheet are read when the item is chosen, not when the
                // menu was opened.
                if (TSheetBook* book = Session.Book)
                    book->Edit.InstrumentAdded(create(book->Current));
            });
            item->setObjectName(QStringLiteral("MenuItem") + QString::fromLatin1(kind->KindName));
        }
        menu->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
    });
}

void TRibbon::BuildEditPage()
{
    QWidget* page = Pages.widget(TPages::pgEdit);
    QWidget* g = Builder.AddGroup(page, tr, QT_TR_NOOP("Bearbeiten"), 4, 112);
    auto* remove = Builder.AddButton(g, tr, QT_TR_NOOP("Entfernen"), "delete", 4, 2, 104, 32);
    remove->setObjectName("ButtonDelete");
    QObject::connect(remove, &TRibbonButton::clicked, g, [this] {
        if (Session.Book)
            Session.Book->Edit.DeleteMarkedInstruments();
    });
    // One menu button per group that has kinds, two to a column, in ribbon order; each menu
    // lists its kinds in menu order and creates one on the current sheet.
    std::vector<const TMenuGroupInfo*> groups;
    // Decides only which buttons exist; the kinds are fetched again at each click to fill the
    // menu. The pointers go on into AddMenuButton's text callbacks, so the group entries must
    // last.
    for (const TMenuGroupInfo& group : MenuGroups())
        if (!KindsOfMenu(group.Group).empty())
            groups.push_back(&group);
    // Rounds up to full columns: 5 groups give (5 + 1) / 2 = 3 columns and a width of 4 + 164 * 3
    // = 496, which puts the next group at 120 + 496 + 4 = 620. Without groups one column's width
    // remains.
    const int columns = std::max<int>(1, (static_cast<int>(groups.size()) + 1) / 2);
    const int addWidth = 4 + 164 * columns;
    g = Builder.AddGroup(page, tr, QT_TR_NOOP("Instrumente Hinzufügen"), 120, addWidth);
    // Fills column by column: indexes 0 and 1 stand at x = 4 in the rows at 2 and 36, index 2
    // starts the next column at x = 168.
    for (std::size_t i = 0; i < groups.size(); ++i)
        AddMenuButton(g, *groups[i], 4 + 164 * static_cast<int>(i / 2), i % 2 ? 36 : 2);
    g = Builder.AddGroup(page, tr, QT_TR_NOOP("Hilfsmittel"), 120 + addWidth + 4, 120);
    QObject::connect(Builder.AddButton(g, tr, QT_TR_NOOP("Hintergrund"), "background", 4, 2, 112, 32), &TRibbonButton::clicked, g, [this] {
        TSheetBook* book = Session.Book;
        if (!book || !book->Current)
            return;
        // The channel list covers the same strip at the right edge as the property panel, so it
        // makes way before the listing is shown.
        if (book->HideChannels)
            book->HideChannels();
        book->Current->Background->ShowListing();
    });
    auto* channels = Builder.AddButton(g, tr, QT_TR_NOOP("Kanalliste"), "instrument", 4, 36, 112, 32);
    channels->setObjectName("ButtonKanalliste");
    QObject::connect(channels, &TRibbonButton::clicked, g, [this] {
        // The reverse of the background button: here the property panel makes way for the channel
        // list.
        if (Session.Book)
            Session.Book->HidePropertyPanel();
        Channels->ShowChannels();
    });
}

void TRibbon::BuildInterfacePage()
{
    QWidget* page = Pages.widget(TPages::pgInterface);
    QWidget* g = Builder.AddGroup(page, tr, QT_TR_NOOP("Schnittstelle Hinzufügen"), 4, 296);
    // Three kinds in the height of two rows of the other groups, and a broker beside them.
    auto* com = Builder.AddButton(g, tr, QT_TR_NOOP("Serielle"), "new", 4, 2, 142, 21);
    com->setObjectName("BitBtnCom");
    QObject::connect(com, &TRibbonButton::clicked, g, [this] { Interfaces->AddComPort(); });
    // Rows of 21 in steps of 23 end at 48 + 21 = 69, level with two rows of 32, which end at 68.
    auto* udp = Builder.AddButton(g, tr, QT_TR_NOOP("UDP-Verbindung"), "new", 4, 25, 142, 21);
    udp->setObjectName("BitBtnUDP");
    QObject::connect(udp, &TRibbonButton::clicked, g, [this] { Interfaces->AddUDPPort(); });
    auto* tcp = Builder.AddButton(g, tr, QT_TR_NOOP("TCP-Verbindung"), "new", 4, 48, 142, 21);
    tcp->setObjectName("BitBtnTCP");
    QObject::connect(tcp, &TRibbonButton::clicked, g, [this] { Interfaces->AddTCPPort(); });
    auto* mqtt = Builder.AddButton(g, tr, QT_TR_NOOP("MQTT-Broker"), "new", 150, 2, 142, 21);
    mqtt->setObjectName("BitBtnMQTT");
    QObject::connect(mqtt, &TRibbonButton::clicked, g, [this] { Interfaces->AddMQTTPort(); });
    auto* replay = Builder.AddButton(g, tr, QT_TR_NOOP("Wiedergabe"), "new", 150, 25, 142, 21);
    replay->setObjectName("BitBtnReplay");
    QObject::connect(replay, &TRibbonButton::clicked, g, [this] { Interfaces->AskReplayFile(); });
    g = Builder.AddGroup(page, tr, QT_TR_NOOP("Bearbeiten"), 304, 112);
    auto* remove = Builder.AddButton(g, tr, QT_TR_NOOP("Entfernen"), "delete", 4, 2, 104, 32);
    remove->setObjectName("BitBtnEntf");
    QObject::connect(remove, &TRibbonButton::clicked, g, [this] { Interfaces->DeleteMarked(); });
    g = Builder.AddGroup(page, tr, QT_TR_NOOP("Hilfsmittel"), 420, 150);
    auto* test = Builder.AddButton(g, tr, QT_TR_NOOP("Verbindungstest"), "connect", 4, 2, 142, 32);
    test->setObjectName("ButtonTest");
    QObject::connect(test, &TRibbonButton::clicked, g, [this] { Session.Ports.TestConnections(); });
    // From a new interface to its channels without a detour over the edit page's ribbon.
    auto* channels = Builder.AddButton(g, tr, QT_TR_NOOP("Kanalliste"), "instrument", 4, 36, 142, 32);
    channels->setObjectName("ButtonKanallisteInterface");
    QObject::connect(channels, &TRibbonButton::clicked, g, [this] {
        // The main window sets this hook after the page is built. It switches to the edit page and
        // hides the property panel before it shows the list.
        if (OpenChannelList)
            OpenChannelList();
    });
    Builder.AddConnectGroup(page, 574, Session.Terminal);
    QLabel* help = Builder.AddHelp(page, tr,
                                   QT_TR_NOOP("Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur "
                                              "Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und "
                                              "gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar)."),
                                   QRect(698, 4, 252, 86), 7);
    help->setObjectName("HelpInterface");
}

// Runs the typed text through the terminal's command processing without an interface having
// received it. The result picks the flash in the strip and is also returned to the caller.
bool TRibbon::SimulateReceive()
{
    TTerminal& terminal = Session.Terminal;
    // The cut counts QString characters; the UTF-8 text made from them can be longer than 255
    // bytes.
    const std::string text = EditSimulateRecv->text().left(255).toStdString();
    const auto hash = text.find('#');
    // A slash right before the first '#' turns the trigger off: "/#1F10;" gives the frame "#1F10;"
    // with trigger false, while "#1F10;" alone gives true. Text before the '#' is dropped; without
    // any '#' the whole text goes on with trigger true. The test for hash == 0 must come before
    // text[hash - 1] is read.
    const bool trigger = hash == std::string::npos || hash == 0 || text[hash - 1] != '/';
    const std::string frame = hash == std::string::npos ? text : text.substr(hash);
    const bool forwarded = terminal.ProcessCommand(frame, nullptr, trigger);
    TAnim::Create(PanelRecvSimu, forwarded ? soSent : soUnusable, 6, PanelRecvSimu->width());
    // The refresh clock ticks only while the terminal is connected, so the pass is run here to
    // show the simulated value offline too.
    terminal.RefreshDisplays();
    return forwarded;
}

void TRibbon::SimulateSend()
{
    // Stays false without a connection, so the strip then flashes soNotSent and no send is tried.
    bool sent = false;
    // Channel 1 is a broadcast channel: the text goes to every interface, whatever it names.
    if (Session.Terminal.Connected())
        Session.Terminal.SendCommand(1, EditSimulateSend->text().toStdString(), sent);
    TAnim::Create(PanelSendSimu, sent ? soSent : soNotSent, 6, PanelSendSimu->width());
}

// Reached by a click on the box, by setChecked, and directly from CompileStateSettingChanged, so
// it must bear being called again with the same value.
void TRibbon::CompileStateToggled(bool on)
{
    TTerminal& terminal = Session.Terminal;
    TSettings& settings = Session.Settings;
    terminal.CompileStateWanted = on;
    // Written only when it differs; otherwise the box and the setting could go on setting each
    // other through CompileStateSettingChanged.
    if (settings.ShowCompileState() != on)
        settings.SetShowCompileState(on);
    // Without a book the sheets count as not being in edit mode.
    if (on)
        ShowAllCompileStates(terminal, Session.Book && Session.Book->EditModeOn());
    else
        HideAllCompileStates(terminal);
}

void TRibbon::CompileStateSettingChanged()
{
    const bool on = Session.Settings.ShowCompileState();
    // setChecked emits toggled only on a real change, and that signal runs CompileStateToggled. If
    // the box already agrees, say both are off, no signal would come, so the state is applied
    // directly.
    if (CheckBoxCompileState->isChecked() != on)
        CheckBoxCompileState->setChecked(on);
    else
        CompileStateToggled(on);
}
