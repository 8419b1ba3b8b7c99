#include "app/uMain.h"

#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPainter>
#include <QShortcut>

#include "app/uAbout.h"
#include "app/uCmdArgs.h"
#include "app/uFileHandlingUi.h"
#include "app/uIcons.h"
#include "app/uLangUpdate.h"
#include "app/uViewMode.h"
#include "core/uCommandQueue.h"
#include "core/uConsole.h"
#include "instruments/uFileProblem.h"
#include "instruments/uInstruments.h"
#include "instruments/uSendAnim.h"
#include "propedit/uPropertyEditor.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "views/uConsoleSheet.h"
#include "painters/uToolkitBridge.h"
#include "views/uTermSheet.h"
#include "core/uTerm.h"
#include "ports/uComPort.h"
#include "project/uFileHandling.h"
#include "ports/uPortKinds.h"
#include "views/uInterfaceSheet.h"
#include "ports/uUDPPort.h"
#include "sheets/uChannelTable.h"
#include "sheets/uEditMode.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uRunSheet.h"
#include "app/uSheetSelect.h"
#include "sheets/uTabBar.h"

TMainForm* MainForm = nullptr;

namespace {

constexpr int TopBarHeight = 120;
constexpr int TabRowHeight = 30;
// The top row: file buttons left of the page tabs; right of them the lamp, the alive
// indicator and the extras button.
constexpr int TabBarLeft = 120;
constexpr int RightOfTabs = 135;
constexpr uint32_t Silver = 0x00C0C0C0;
constexpr uint32_t LampYellow = 0x0000FFFF;
constexpr uint32_t LampGreenColor = 0x00008000;
constexpr int StatusLampWidth = 100;

// A plain panel filled with one colour.
class TColorPanel : public QWidget {
public:
    explicit TColorPanel(QWidget* parent, uint32_t color = Silver) : QWidget(parent), Color(color) {}
    void SetColor(uint32_t c)
    {
        if (Color == c)
            return;
        Color = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(Color));
    }

private:
    uint32_t Color;
};

} // namespace

TMainForm::TMainForm(TSession& session, QWidget* parent)
    : QWidget(parent), Session(session), TheTerminal(&session.Terminal), Settings(session.Settings)
{
    MainForm = this;
    resize(954, 509);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(Silver));
    setPalette(pal);
    setFont(QFont("DejaVu Sans", 10));
    RefreshTimer.setInterval(400);
    LoopTimer.setInterval(10);
    connect(&RefreshTimer, &QTimer::timeout, this, [this] { TheTerminal->RefreshDisplays(); });
    connect(&LoopTimer, &QTimer::timeout, this, [this] {
        if (!TheTerminal->ConnectionLoopStep())
            LoopTimer.stop();
    });
}

TMainForm::~TMainForm()
{
    TheTerminal->Disconnect();
    TheTerminal->SetUi(nullptr);
    // The view's logic works on the terminal's feed: it goes first.
    Term.reset();
    Session.Ports.Clear();
    if (RunSheetHost) {
        DoneSheets();
        TPropertyEditor::EEInit(nullptr);
        TFLSet::FreeAll();
        ClearSaveProviders();
    }
    if (Settings.View == this)
        Settings.View = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::Init(const QStringList& args)
{
    ViewMode = std::make_unique<TViewMode>(*this);
    BuildTopBar();
    Panel1 = new QWidget(this);
    RunSheetHost = new TRunSheet(Panel1);
    ConsoleSheet = new TConsoleSheet(Panel1);
    ConsoleSheet->hide();
    Cons = std::make_unique<TCons>();
    Cons->View = ConsoleSheet;
    Cons->ProjectFolder = &FileDir;
    TerminalSheet = new TTerminalSheet(Panel1);
    TerminalSheet->hide();
    BusyPanel = new QLabel("...", this);
    BusyPanel->setAlignment(Qt::AlignCenter);
    BusyPanel->setAutoFillBackground(true);
    QPalette busy = BusyPanel->palette();
    busy.setColor(QPalette::Window, ToQColor(0x00D2EAEC));
    BusyPanel->setPalette(busy);
    BusyPanel->hide();
    BuildRibbon();
    BuildFloatingBars();
    SheetSelect = std::make_unique<TSheetSelect>(*this);
    connect(TabBar, &TTabBar::changed, this, [this](int index) { SheetSelect->PageChange(index); });

    // Sheets first (their section leads the declarations), then the property panel over the
    // work area, the general and interface sections, the default interface, and the
    // instrument classes with their pages and sections.
    LayoutParts();
    RunSheetHost->Init(*TheTerminal);
    PanelProperties = new QWidget(Panel1);
    PanelProperties->setGeometry(Panel1->width() - TPropertyEditor::PanelWidth, 0, TPropertyEditor::PanelWidth, Panel1->height());
    InitPropertyEditor(PanelProperties);
    PanelChannelArea = new QWidget(Panel1);
    PanelChannelArea->setGeometry(Panel1->width() - TPropertyEditor::PanelWidth, 0, TPropertyEditor::PanelWidth, Panel1->height());
    Channels = std::make_unique<TChannelTable>(PanelChannelArea, *TheTerminal);
    InterfaceView = new TInterfaceSheet(Panel1, Session.Ports);
    InterfaceView->hide();
    TabBar->SetTabShown(pgInterface, true);
    DeclareSettingsSection(Settings);
    DeclarePortSections(Session.Ports);
    Settings.View = this;
    InterfaceView->AddComPort(); // the default interface of a fresh start
    InterfaceView->Unmark();
    InitInstruments();

    TheTerminal->SetUi(this);
    TheTerminal->SetConsole(Cons.get());
    Term = std::make_unique<TTerm>(*TheTerminal);
    Term->ProjectFolder = &FileDir;
    Term->View = TerminalSheet;
    Term->Clear();
    UpdateTermIndicator();
    FileHandling = std::make_unique<TFileHandling>(*this);
    FileHandling->SetTitle(false);
    About = std::make_unique<TFormAbout>(this);
    auto* save = new QShortcut(QKeySequence("Ctrl+S"), this);
    save->setContext(Qt::ApplicationShortcut);
    connect(save, &QShortcut::activated, this, [this] { FileHandling->SaveProject(); });
    auto* open = new QShortcut(QKeySequence("Ctrl+O"), this);
    open->setContext(Qt::ApplicationShortcut);
    connect(open, &QShortcut::activated, this, [this] { FileHandling->AskOpenProject(); });
    // Inside the run-sheet form the form takes these keys (and the window's shortcuts stay
    // quiet), since edit mode may claim them.
    RunSheetHost->OnSave = [this] { FileHandling->SaveProject(); };
    RunSheetHost->OnOpen = [this] { FileHandling->AskOpenProject(); };

    Settings.SetShowCompileState(true);
    // The console follows the general settings from the start.
    for (auto field : {TSettings::sfConsoleActive, TSettings::sfConsoleRecActive, TSettings::sfConsoleRecFile,
                       TSettings::sfConsoleFont, TSettings::sfConsoleBackColor})
        SettingChanged(field);
    TabBar->SelectPage(pgEdit);
    LayoutParts();
    // A fresh start holds nothing to save.
    ClearProjectModified();
    FileHandling->SetTitle(false);

    // The command line waits until the window is up and the event loop idle.
    QTimer::singleShot(0, this, [this, args] { TCmdArgs::Process(*this, args); });
}

void TMainForm::BuildTopBar()
{
    Menue = new TColorPanel(this);
    struct {
        const char* icon;
        const char* hint;
        void (TFileHandling::*action)();
    } files[] = {
        {"new", QT_TR_NOOP("Neu"), &TFileHandling::AskNewProject},
        {"open", QT_TR_NOOP("Öffnen"), &TFileHandling::AskOpenProject},
        {"saveas", QT_TR_NOOP("Speichern unter..."), &TFileHandling::SaveProjectAs},
        {"save", QT_TR_NOOP("Speichern"), &TFileHandling::SaveProject},
    };
    int x = 2;
    for (const auto& f : files) {
        auto* b = new TIconButton(Menue);
        b->setGeometry(x, 2, 26, 26);
        b->SetAlpha(IconBackground);
        b->SetPicture(DrawIcon(f.icon));
        Texts([b, hint = f.hint] {
            b->SetCaption(tr(hint));
            b->setToolTip(tr(hint));
        });
        b->setObjectName(QString("IconButton") + f.icon);
        auto action = f.action;
        connect(b, &TIconButton::clicked, this, [this, action] { (FileHandling.get()->*action)(); });
        x += 28;
    }
    TabBar = new TTabBar(Menue, PageCount);
    Texts([this] {
        const char* captions[] = {QT_TR_NOOP("Ausführen"), QT_TR_NOOP("Bearbeiten"), QT_TR_NOOP("Konsole"),
                                  QT_TR_NOOP("Terminal"), QT_TR_NOOP("Schnittstelle")};
        for (int i = 0; i < PageCount; ++i)
            TabBar->SetCaption(i, tr(captions[i]));
    });
    // The interface page joins the row when its view exists.
    for (int i = pgInterface; i < PageCount; ++i)
        TabBar->SetTabShown(i, false);

    // Tabs shown or hidden later change the row's width.
    Menue->installEventFilter(this);
    ConnectStatus3 = new TColorPanel(Menue, Silver);
    ConnectStatus3->setObjectName("ConnectStatus3");
    StatusLabel = new QLabel(tr("Getrennt"), ConnectStatus3);
    StatusLabel->setObjectName("StatusLabel");
    FullStatus = StatusLabel->text();
    StatusLabel->setAlignment(Qt::AlignCenter);
    Alive = new TColorPanel(Menue, 0x00FFFFFF);
    Alive->hide();
    IconButtonExtras = new TIconButton(Menue);
    IconButtonExtras->setObjectName("IconButtonExtras");
    IconButtonExtras->SetAlpha(IconBackground);
    IconButtonExtras->SetPicture(DrawIcon("extras"));
    Texts([this] {
        IconButtonExtras->SetCaption(tr("Extras"));
        IconButtonExtras->setToolTip(tr("Extras"));
    });
    connect(IconButtonExtras, &TIconButton::clicked, this, [this] {
        BuildExtrasMenu()->popup(IconButtonExtras->mapToGlobal(QPoint(0, IconButtonExtras->height())));
    });
    MenueBar = new QStackedWidget(Menue);
}

QMenu* TMainForm::BuildExtrasMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName("MenuExtras");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu* languages = menu->addMenu(tr("Sprache"));
    languages->setObjectName("MenuLanguage");
    // Each language is named in its own words, so a reader of it finds it in any language.
    const struct {
        const char* code;
        const char* name;
    } items[] = {{"de", "Deutsch"}, {"en", "English"}, {"zh", "中文"}};
    for (const auto& item : items) {
        QAction* a = languages->addAction(QString::fromUtf8(item.name));
        a->setObjectName(QStringLiteral("MenuItem_") + QLatin1String(item.code));
        a->setCheckable(true);
        a->setChecked(TLanguage::Current() == QLatin1String(item.code));
        // After the menu has gone: the switch rebuilds what the menu was opened over.
        connect(a, &QAction::triggered, this, [code = QString::fromLatin1(item.code)] {
            QTimer::singleShot(0, MainForm, [code] { TLanguage::SetLanguage(code); });
        });
    }
    menu->addAction(tr("Über Quendar"), this, &TMainForm::ShowAbout)->setObjectName("MenuItemAbout");
    return menu;
}

void TMainForm::Texts(std::function<void()> apply)
{
    apply();
    TextSetters.push_back(std::move(apply));
}

QWidget* TMainForm::AddGroup(QWidget* page, const char* caption, int x, int width)
{
    auto* group = new QWidget(page);
    group->setGeometry(x, 0, width, 90);
    auto* label = new QLabel(group);
    Texts([label, caption] { label->setText(tr(caption)); });
    label->setGeometry(0, 70, width, 18);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(8);
    label->setFont(f);
    return group;
}

TRibbonButton* TMainForm::AddRibbonButton(QWidget* group, const char* caption, const QString& icon, int x, int y, int w, int h)
{
    auto* b = new TRibbonButton(group);
    b->setGeometry(x, y, w, h);
    if (caption && *caption)
        Texts([b, caption] { b->SetCaption(tr(caption)); });
    b->SetAlpha(IconBackground);
    b->SetPicture(DrawIcon(icon, h - 4));
    b->SetPicLeft(3);
    b->SetPicTop(2);
    b->SetTextLeft(h + 2);
    b->setObjectName(QStringLiteral("Button") + QString::fromUtf8(caption ? caption : ""));
    return b;
}

void TMainForm::BuildRibbon()
{
    for (int i = 0; i < PageCount; ++i) {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, Qt::white);
        page->setPalette(pal);
        MenueBar->addWidget(page);
    }
    QWidget* run = MenueBar->widget(pgRun);
    AddConnectGroup(run, 4);
    QWidget* g = AddGroup(run, QT_TR_NOOP("Instrumente"), 128, 144);
    connect(AddRibbonButton(g, QT_TR_NOOP("Werte löschen"), "reset", 4, 2, 136, 32), &TRibbonButton::clicked, this, [] { ResetAllValues(); });
    g = AddGroup(run, QT_TR_NOOP("Ansicht"), 276, 124);
    connect(AddRibbonButton(g, QT_TR_NOOP("Vollfenster"), "fullwindow", 4, 2, 116, 32), &TRibbonButton::clicked, this, [this] { ViewMode->FullWindow(); });
    connect(AddRibbonButton(g, QT_TR_NOOP("Vollbild"), "fullscreen", 4, 36, 116, 32), &TRibbonButton::clicked, this, [this] { ViewMode->FullScreen(); });
    g = AddGroup(run, QT_TR_NOOP("Anzeige"), 404, 140);
    CheckBoxCompileState = new QCheckBox(g);
    Texts([this] { CheckBoxCompileState->setText(tr("Kompilierstatus")); });
    CheckBoxCompileState->setGeometry(6, 8, 132, 24);
    connect(CheckBoxCompileState, &QCheckBox::toggled, this, &TMainForm::CompileStateToggled);

    BuildEditPage();
    BuildConsolePage();
    BuildTermPage();
    BuildInterfacePage();
    g = AddGroup(run, QT_TR_NOOP("Manuelle Befehle"), 548, 230);
    auto* recvLabel = new QLabel(g);
    Texts([recvLabel] { recvLabel->setText(tr("Eingang")); });
    recvLabel->setGeometry(4, 8, 60, 22);
    PanelRecvSimu = new QWidget(g);
    PanelRecvSimu->setGeometry(64, 4, 125, 4);
    EditSimulateRecv = new QLineEdit("#1F10;", g);
    EditSimulateRecv->setGeometry(64, 8, 125, 24);
    EditSimulateRecv->setMaxLength(255);
    EditSimulateRecv->installEventFilter(this);
    auto* recvButton = AddRibbonButton(g, nullptr, "connect", 194, 8, 28, 24);
    recvButton->setObjectName("BitBtnRecvSimu");
    connect(recvButton, &TRibbonButton::clicked, this, &TMainForm::SimulateReceive);
    auto* sendLabel = new QLabel(g);
    Texts([sendLabel] { sendLabel->setText(tr("Ausgang")); });
    sendLabel->setGeometry(4, 40, 60, 22);
    PanelSendSimu = new QWidget(g);
    PanelSendSimu->setGeometry(64, 36, 125, 4);
    EditSimulateSend = new QLineEdit("#25STest;", g);
    EditSimulateSend->setGeometry(64, 40, 125, 24);
    EditSimulateSend->installEventFilter(this);
    auto* sendButton = AddRibbonButton(g, nullptr, "disconnect", 194, 40, 28, 24);
    sendButton->setObjectName("BitBtnSendSimu");
    connect(sendButton, &TRibbonButton::clicked, this, &TMainForm::SimulateSend);
}

void TMainForm::AddMenuButton(QWidget* group, const TMenuGroupInfo& info, int x, int y)
{
    auto* button = AddRibbonButton(group, nullptr, "instrument", x, y, 160, 32);
    button->setObjectName(info.ObjectName);
    Texts([button, &info] { button->SetCaption(MenuCaption(info)); });
    // The menu opens directly below the button, left edges aligned; its captions are taken in
    // the language of the moment.
    connect(button, &TRibbonButton::clicked, this, [this, button, group = info.Group] {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const TKindInfo* kind : KindsOfMenu(group)) {
            QAction* item = menu->addAction(KindCaption(*kind), [create = kind->Create] { InstrumentAdded(create()); });
            item->setObjectName(QStringLiteral("MenuItem") + QString::fromLatin1(kind->KindName));
        }
        menu->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
    });
}

void TMainForm::AddConnectGroup(QWidget* page, int x)
{
    QWidget* g = AddGroup(page, QT_TR_NOOP("Schnittstelle"), x, 120);
    connect(AddRibbonButton(g, QT_TR_NOOP("Verbinden"), "connect", 4, 2, 112, 32), &TRibbonButton::clicked, this, &TMainForm::Connect);
    connect(AddRibbonButton(g, QT_TR_NOOP("Trennen"), "disconnect", 4, 36, 112, 32), &TRibbonButton::clicked, this, &TMainForm::Disconnect);
}

void TMainForm::BuildEditPage()
{
    QWidget* page = MenueBar->widget(pgEdit);
    QWidget* g = AddGroup(page, QT_TR_NOOP("Bearbeiten"), 4, 112);
    auto* remove = AddRibbonButton(g, QT_TR_NOOP("Entfernen"), "delete", 4, 2, 104, 32);
    remove->setObjectName("ButtonDelete");
    connect(remove, &TRibbonButton::clicked, this, [] { DeleteMarkedInstruments(); });
    // One menu button per group that has kinds, two to a column, in ribbon order; each menu
    // lists its kinds in menu order and creates one on the current sheet.
    std::vector<const TMenuGroupInfo*> groups;
    for (const TMenuGroupInfo& group : MenuGroups())
        if (!KindsOfMenu(group.Group).empty())
            groups.push_back(&group);
    const int columns = std::max<int>(1, (static_cast<int>(groups.size()) + 1) / 2);
    const int addWidth = 4 + 164 * columns;
    g = AddGroup(page, QT_TR_NOOP("Instrumente Hinzufügen"), 120, addWidth);
    for (std::size_t i = 0; i < groups.size(); ++i)
        AddMenuButton(g, *groups[i], 4 + 164 * static_cast<int>(i / 2), i % 2 ? 36 : 2);
    g = AddGroup(page, QT_TR_NOOP("Hilfsmittel"), 120 + addWidth + 4, 120);
    connect(AddRibbonButton(g, QT_TR_NOOP("Hintergrund"), "background", 4, 2, 112, 32), &TRibbonButton::clicked, this, [] {
        HideChannels();
        TPropertyEditor::HideEditor();
        TSheetBckgnd::ShowListing();
    });
    auto* channels = AddRibbonButton(g, QT_TR_NOOP("Kanalliste"), "instrument", 4, 36, 112, 32);
    channels->setObjectName("ButtonKanalliste");
    connect(channels, &TRibbonButton::clicked, this, [this] {
        TPropertyEditor::HideEditor();
        Channels->ShowChannels();
    });
}

void TMainForm::BuildInterfacePage()
{
    QWidget* page = MenueBar->widget(pgInterface);
    QWidget* g = AddGroup(page, QT_TR_NOOP("Schnittstelle Hinzufügen"), 4, 150);
    auto* com = AddRibbonButton(g, QT_TR_NOOP("Serielle"), "new", 4, 2, 142, 32);
    com->setObjectName("BitBtnCom");
    connect(com, &TRibbonButton::clicked, this, [this] { InterfaceView->AddComPort(); });
    auto* udp = AddRibbonButton(g, QT_TR_NOOP("UDP-Verbindung"), "new", 4, 36, 142, 32);
    udp->setObjectName("BitBtnUDP");
    connect(udp, &TRibbonButton::clicked, this, [this] { InterfaceView->AddUDPPort(); });
    g = AddGroup(page, QT_TR_NOOP("Bearbeiten"), 158, 112);
    auto* remove = AddRibbonButton(g, QT_TR_NOOP("Entfernen"), "delete", 4, 2, 104, 32);
    remove->setObjectName("BitBtnEntf");
    connect(remove, &TRibbonButton::clicked, this, [this] { InterfaceView->DeleteMarked(); });
    g = AddGroup(page, QT_TR_NOOP("Hilfsmittel"), 274, 150);
    auto* test = AddRibbonButton(g, QT_TR_NOOP("Verbindungstest"), "connect", 4, 2, 142, 32);
    test->setObjectName("ButtonTest");
    connect(test, &TRibbonButton::clicked, this, [this] { Session.Ports.TestConnections(); });
    auto* help = new QLabel(page);
    Texts([help] {
        help->setText(tr("Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur "
                         "Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und "
                         "gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar)."));
    });
    help->setObjectName("HelpInterface");
    help->setGeometry(430, 4, 500, 64);
    help->setWordWrap(true);
    QFont hf = help->font();
    hf.setPointSize(8);
    help->setFont(hf);
}

void TMainForm::BuildConsolePage()
{
    QWidget* page = MenueBar->widget(pgConsole);
    QWidget* g = AddGroup(page, QT_TR_NOOP("Konsole"), 4, 176);
    // A check box bound to one console setting, with its indicator beside it.
    auto flag = [this, g](const char* caption, int y, bool (TSettings::*get)() const, void (TSettings::*set)(bool),
                          QCheckBox*& box, QWidget*& indicator) {
        box = new QCheckBox(g);
        Texts([box, caption] { box->setText(tr(caption)); });
        box->setGeometry(22, y, 152, 24);
        connect(box, &QCheckBox::toggled, this, [&settings = Settings, get, set](bool on) {
            if ((settings.*get)() != on)
                (settings.*set)(on);
        });
        indicator = new TColorPanel(g, 0x00B4B4B4);
        indicator->setGeometry(6, y + 6, 12, 12);
    };
    flag(QT_TR_NOOP("Konsole aktiv"), 6, &TSettings::ConsoleActive, &TSettings::SetConsoleActive, CheckBoxConsActive, StatusFrame1);
    flag(QT_TR_NOOP("Dateiaufzeichnung"), 38, &TSettings::ConsoleRecActive, &TSettings::SetConsoleRecActive, CheckBoxConsRec,
         StatusFrameConsRec);

    AddConnectGroup(page, 184);

    g = AddGroup(page, QT_TR_NOOP("Anzeige"), 308, 270);
    connect(AddRibbonButton(g, QT_TR_NOOP("Anzeige Löschen"), "delete", 4, 2, 150, 32), &TRibbonButton::clicked, this, [this] { ConsoleSheet->Clear(); });
    auto* fontButton = AddRibbonButton(g, QT_TR_NOOP("Schrift"), "instrument", 4, 36, 150, 32);
    connect(fontButton, &TRibbonButton::clicked, this, [this] {
        auto* dlg = new QFontDialog(ToQFont(Settings.ConsoleFont()), this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        connect(dlg, &QFontDialog::fontSelected, this, [this](const QFont& f) {
            Settings.SetConsoleFont(FromQFont(f, Settings.ConsoleFont().Color));
        });
        dlg->open();
    });
    auto swatch = [this, g](int y, const char* caption, QWidget*& target, bool text) {
        auto* label = new QLabel(g);
        Texts([label, caption] { label->setText(tr(caption)); });
        label->setGeometry(160, y, 84, 22);
        auto* sample = new TColorPanel(g, 0);
        sample->setGeometry(246, y + 3, 18, 16);
        sample->setCursor(Qt::PointingHandCursor);
        sample->installEventFilter(this);
        sample->setProperty("consoleSwatch", text ? "text" : "back");
        target = sample;
    };
    swatch(6, QT_TR_NOOP("Schriftfarbe"), ConsFontColor, true);
    swatch(40, QT_TR_NOOP("Hintergrund"), ConsBackColor, false);

    g = AddGroup(page, QT_TR_NOOP("Aufzeichnung"), 582, 112);
    connect(AddRibbonButton(g, QT_TR_NOOP("Datei..."), "saveas", 4, 2, 104, 32), &TRibbonButton::clicked, this, [this] {
        if (Cons->FileOpen())
            return;
        auto* dlg = new QFileDialog(this, tr("Datei"), QDir::currentPath());
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->selectFile(QString::fromStdString(Settings.ConsoleRecFile()));
        connect(dlg, &QFileDialog::fileSelected, this, [this](const QString& name) {
            Settings.SetConsoleRecFile(MakeRelative(name.toStdString()));
        });
        dlg->open();
    });
    auto* help = new QLabel(page);
    Texts([help] { help->setText(tr("Zeilenumbrüche werden mit \"\\n\" erzeugt.")); });
    help->setGeometry(700, 8, 240, 60);
    help->setWordWrap(true);
    QFont hf = help->font();
    hf.setPointSize(8);
    help->setFont(hf);
}

void TMainForm::BuildTermPage()
{
    QWidget* page = MenueBar->widget(pgTerm);
    QWidget* g = AddGroup(page, QT_TR_NOOP("Terminal"), 4, 236);
    CheckBox1 = new QCheckBox(g);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(22, 4, 210, 22);
    StatusFrame = new TColorPanel(g, 0x00B4B4B4);
    StatusFrame->setGeometry(6, 9, 12, 12);
    auto* portLabel = new QLabel(g);
    Texts([this, portLabel] {
        CheckBox1->setText(tr("Terminal aktiv"));
        portLabel->setText(tr("Terminalschnittstelle:"));
    });
    portLabel->setGeometry(6, 26, 226, 18);
    ComboPortChoice = new QComboBox(g);
    ComboPortChoice->setObjectName("ComboPortChoice");
    ComboPortChoice->setGeometry(6, 44, 226, 24);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        Term->SetActive(on);
        UpdateTermIndicator();
    });
    connect(ComboPortChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ComboPortChoice->isEnabled())
            Term->InterfaceChosen(index);
    });

    AddConnectGroup(page, 244);

    QWidget* view = AddGroup(page, QT_TR_NOOP("Anzeige"), 368, 160);
    auto* clear = AddRibbonButton(view, QT_TR_NOOP("Anzeige Löschen"), "delete", 4, 2, 152, 32);
    clear->setObjectName("ButtonTermClear");
    connect(clear, &TRibbonButton::clicked, this, [this] { Term->Clear(); });
    CheckBoxPause = new QCheckBox(view);
    CheckBoxPause->setObjectName("CheckBoxPause");
    CheckBoxPause->setGeometry(8, 40, 148, 24);
    Texts([this] { CheckBoxPause->setText(tr("Anhalten")); });
    connect(CheckBoxPause, &QCheckBox::toggled, this, [this](bool on) { Term->SetPaused(on); });

    QWidget* capture = AddGroup(page, QT_TR_NOOP("Mitschnitt"), 532, 146);
    CheckBoxCapture = new QCheckBox(capture);
    CheckBoxCapture->setObjectName("CheckBoxCapture");
    CheckBoxCapture->setGeometry(8, 4, 138, 24);
    Texts([this] { CheckBoxCapture->setText(tr("Mitschnitt")); });
    connect(CheckBoxCapture, &QCheckBox::toggled, this, [this](bool on) { Term->SetCapturing(on); });
    auto* file = AddRibbonButton(capture, QT_TR_NOOP("Datei..."), "saveas", 4, 34, 142, 32);
    file->setObjectName("ButtonCaptureFile");
    connect(file, &TRibbonButton::clicked, this, [this] {
        if (Term->CaptureOpen())
            return;
        auto* dlg = new QFileDialog(this, tr("Datei"), QDir::currentPath());
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->selectFile(QString::fromStdString(Term->CapturePath()));
        connect(dlg, &QFileDialog::fileSelected, this, [this](const QString& name) {
            Term->SetCaptureFileName(MakeRelative(name.toStdString()));
        });
        dlg->open();
    });

    auto* help = new QLabel(page);
    help->setGeometry(680, 2, 270, 86);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont hf = help->font();
    // The longest help text of the ribbon: smaller than the others so it fits its field.
    hf.setPointSize(7);
    help->setFont(hf);

    Texts([help] {
        help->setText(tr("Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in \"Terminalschnittstelle\" "
                         "ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster "
                         "aufgelistet. Das 'x' zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde."));
    });
}

void TMainForm::RefreshInterfaceList()
{
    // Disabled while filling, so the refill is not taken for the user's choice.
    ComboPortChoice->setEnabled(false);
    ComboPortChoice->clear();
    const TPortList& ports = Session.Ports;
    for (std::size_t i = 0; i < ports.Count(); ++i)
        ComboPortChoice->addItem(QString::number(i + 1) + ": " + QString::fromStdString(ports[i].GetInfo()));
    Term->InterfaceListChanged(static_cast<int>(ports.Count()));
    ComboPortChoice->setCurrentIndex(ports.Empty() ? -1 : Term->SelectedInterface());
    ComboPortChoice->setEnabled(true);
    UpdateTermIndicator();
}

uint32_t TMainForm::TermIndicatorColor() const
{
    if (!Term || !Term->Active())
        return 0x00B4B4B4;
    return TheTerminal->Connected() ? 0x0000FF00 : 0x0000FFFF;
}

void TMainForm::UpdateTermIndicator()
{
    if (StatusFrame)
        static_cast<TColorPanel*>(StatusFrame)->SetColor(TermIndicatorColor());
}

void TMainForm::UpdateConsoleIndicators()
{
    // Yellow: on but not connected; green: on and connected; grey: off.
    auto colour = [this](bool on) -> uint32_t {
        if (!on)
            return 0x00B4B4B4;
        return TheTerminal->Connected() ? 0x0000FF00 : 0x0000FFFF;
    };
    static_cast<TColorPanel*>(StatusFrame1)->SetColor(colour(Cons->Shown()));
    // Red with the reason when the log could not be opened: recording is then off.
    const bool failed = Cons->Recording() && !Cons->FileOpen() && Cons->LastOpenError() != 0 &&
                        TheTerminal->Connected();
    static_cast<TColorPanel*>(StatusFrameConsRec)->SetColor(failed ? 0x000000FF : colour(Cons->Recording()));
    const QString why = failed ? QString::fromStdString(Cons->RecordPath()) + ": " + FileOpenProblem(Cons->LastOpenError()) : QString();
    StatusFrameConsRec->setToolTip(why);
    CheckBoxConsRec->setToolTip(why);
}

void TMainForm::ApplyConsoleLook()
{
    const TFont& f = Settings.ConsoleFont();
    ConsoleSheet->Memo1->setFont(ToQFont(f));
    QPalette pal = ConsoleSheet->Memo1->palette();
    pal.setColor(QPalette::Text, ToQColor(f.Color));
    pal.setColor(QPalette::Base, ToQColor(Settings.ConsoleBackColor()));
    ConsoleSheet->Memo1->setPalette(pal);
    static_cast<TColorPanel*>(ConsFontColor)->SetColor(f.Color);
    static_cast<TColorPanel*>(ConsBackColor)->SetColor(Settings.ConsoleBackColor());
}

void TMainForm::ShowWorkView(QWidget* view)
{
    for (QWidget* v : {static_cast<QWidget*>(RunSheetHost), static_cast<QWidget*>(ConsoleSheet),
                       static_cast<QWidget*>(TerminalSheet), static_cast<QWidget*>(InterfaceView)})
        v->setVisible(v == view);
    if (view)
        view->setGeometry(Panel1->rect());
}

void TMainForm::BuildFloatingBars()
{
    auto makeBar = [this](bool withClose) {
        auto* bar = new TColorPanel(this, Silver);
        struct {
            const char* icon;
            const char* hint;
            std::function<void()> action;
        } buttons[] = {
            {"connect", QT_TR_NOOP("Verbinden"), [this] {
                 SelectPage(pgRun);
                 Connect();
             }},
            {"disconnect", QT_TR_NOOP("Trennen"), [this] { Disconnect(); }},
            {"leave", QT_TR_NOOP("Ansicht verlassen"), [this] {
                 if (ViewMode->Mode() == TViewMode::vmFullScreen)
                     ViewMode->StopFullScreen();
                 else
                     ViewMode->StopFullWindow();
             }},
            {"close", QT_TR_NOOP("Beenden"), [this] { close(); }},
        };
        int x = 30;
        for (auto& b : buttons) {
            if (!withClose && std::string_view(b.icon) == "close")
                continue;
            auto* ib = new TIconButton(bar);
            ib->setGeometry(x, 2, 24, 24);
            ib->SetAlpha(IconBackground);
            ib->SetPicture(DrawIcon(b.icon));
            Texts([ib, hint = b.hint] {
                ib->SetCaption(tr(hint));
                ib->setToolTip(tr(hint));
            });
            connect(ib, &TIconButton::clicked, this, b.action);
            x += 26;
        }
        bar->resize(x + 2, 28);
        bar->hide();
        return bar;
    };
    FullWindowMenu = makeBar(false);
    FullScreenMenu = makeBar(true);
}

void TMainForm::LayoutParts()
{
    const int w = width(), h = height();
    const int top = TopBarShown ? TopBarHeight : 0;
    if (Menue) {
        // Tabs and lamp never overlap and every page tab stays whole and reachable: the
        // window is never narrower than the top row; the ribbon below clips instead.
        const int tabs = TabBar->NaturalWidth();
        setMinimumWidth(TabBarLeft + tabs + RightOfTabs);
        Menue->setGeometry(0, 0, w, TopBarHeight);
        TabBar->setGeometry(TabBarLeft, 0, std::max(tabs, w - TabBarLeft - RightOfTabs), TabRowHeight);
        ConnectStatus3->setGeometry(w - 30 - StatusWidth, 4, StatusWidth, 22);
        StatusLabel->setGeometry(0, 0, StatusWidth, 22);
        IconButtonExtras->setGeometry(w - 26, 2, 24, 24);
        MenueBar->setGeometry(0, TabRowHeight, w, TopBarHeight - TabRowHeight);
        if (Alive->parentWidget() == Menue)
            Alive->setGeometry(w - 36, 6, 4, 4);
    }
    // The property panel lies over the work area; the property form keeps it at its side.
    if (Panel1) {
        Panel1->setGeometry(0, top, w, h - top);
        for (QWidget* v : {static_cast<QWidget*>(RunSheetHost), static_cast<QWidget*>(ConsoleSheet),
                           static_cast<QWidget*>(TerminalSheet), static_cast<QWidget*>(InterfaceView)})
            if (v)
                v->setGeometry(Panel1->rect());
        if (PanelChannelArea)
            PanelChannelArea->setGeometry(Panel1->width() - TPropertyEditor::PanelWidth, 0, TPropertyEditor::PanelWidth,
                                          Panel1->height());
    }
    if (BusyPanel)
        BusyPanel->setGeometry(0, top, w, h - top);
    for (QWidget* bar : {FullWindowMenu, FullScreenMenu})
        if (bar)
            bar->move(w - bar->width(), 0);
}

void TMainForm::resizeEvent(QResizeEvent*)
{
    LayoutParts();
}

void TMainForm::changeEvent(QEvent* event)
{
    // Only once Init has built what Retranslate words (the terminal view comes last).
    if (event->type() == QEvent::LanguageChange && Term)
        Retranslate();
    QWidget::changeEvent(event);
}

void TMainForm::Retranslate()
{
    for (const auto& apply : TextSetters)
        apply();
    // The status shows the state it showed, in the new words (a failure's reason too).
    ShowConnectionState(ConnectionState);
    // The property pages are built from their captions: built again, closed meanwhile.
    TPropertyEditor::HideEditor();
    RebuildInstrumentListings();
    TSheetBckgnd::BuildListing();
    RenameDefaultSheets();
    UpdateConsoleIndicators();
    FileHandling->LangUpdate();
    LayoutParts();
}

void TMainForm::ShowTopBar(bool shown)
{
    TopBarShown = shown;
    Menue->setVisible(shown);
    LayoutParts();
}

void TMainForm::ShowFloatingBar(QWidget* bar, bool shown)
{
    bar->setVisible(shown);
    if (shown) {
        bar->raise();
        Alive->setParent(bar);
        Alive->setGeometry(22, 2, 4, 4);
    } else {
        Alive->setParent(Menue);
    }
    Alive->setVisible(TheTerminal->Connected());
    LayoutParts();
}

void TMainForm::ShowBusy(bool shown)
{
    BusyPanel->setVisible(shown);
    if (shown)
        BusyPanel->raise();
}

void TMainForm::SelectPage(int page)
{
    TabBar->SelectPage(page);
}

int TMainForm::CurrentPage() const
{
    return TabBar->ActiveIndex();
}

void TMainForm::Connect() { TheTerminal->Connect(); }

void TMainForm::Disconnect() { TheTerminal->Disconnect(); }

bool TMainForm::SimulateReceive()
{
    const std::string text = EditSimulateRecv->text().left(255).toStdString();
    const auto hash = text.find('#');
    const bool trigger = hash == std::string::npos || hash == 0 || text[hash - 1] != '/';
    const std::string frame = hash == std::string::npos ? text : text.substr(hash);
    const bool forwarded = TheTerminal->ProcessCommand(frame, nullptr, trigger);
    TAnim::Create(PanelRecvSimu, forwarded ? soSent : soUnusable, 6, PanelRecvSimu->width());
    TheTerminal->RefreshDisplays();
    return forwarded;
}

void TMainForm::SimulateSend()
{
    bool sent = false;
    // Channel 1 is a broadcast channel: the text goes to every interface, whatever it names.
    if (TheTerminal->Connected())
        TheTerminal->SendCommand(1, EditSimulateSend->text().toStdString(), sent);
    TAnim::Create(PanelSendSimu, sent ? soSent : soNotSent, 6, PanelSendSimu->width());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Menue && event->type() == QEvent::LayoutRequest) {
        LayoutParts();
        return false;
    }
    const QVariant swatch = watched->property("consoleSwatch");
    if (swatch.isValid() && event->type() == QEvent::MouseButtonRelease) {
        const bool text = swatch.toString() == "text";
        const uint32_t current = text ? Settings.ConsoleFont().Color : Settings.ConsoleBackColor();
        auto* dlg = new QColorDialog(ToQColor(current), this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        connect(dlg, &QColorDialog::colorSelected, this, [this, text](const QColor& c) {
            if (text) {
                TFont f = Settings.ConsoleFont();
                f.Color = FromQColor(c);
                Settings.SetConsoleFont(f);
            } else {
                Settings.SetConsoleBackColor(FromQColor(c));
            }
        });
        dlg->open();
        return true;
    }
    if (swatch.isValid() && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // The swatch's outline lights up under the pointer.
        static_cast<QWidget*>(watched)->setStyleSheet(event->type() == QEvent::Enter ? "border: 1px solid #86A8D0;" : "");
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == EditSimulateRecv) {
                SimulateReceive();
                return true;
            }
            if (watched == EditSimulateSend) {
                SimulateSend();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Unsaved work is not thrown away without a word. The question leaves the window open
    // and answers later; only its answer closes the window (or not).
    if (!CloseDecided && !Unattended && FileHandling && ProjectModified()) {
        event->ignore();
        FileHandling->AskToSave([this] {
            CloseDecided = true;
            close();
        });
        return;
    }
    // Closing always ends the connection first: recorders and logs are closed cleanly.
    Disconnect();
    event->accept();
}

void TMainForm::CloseUnasked()
{
    CloseDecided = true;
    close();
}

void TMainForm::CompileStateToggled(bool on)
{
    TheTerminal->CompileStateWanted = on;
    if (Settings.ShowCompileState() != on)
        Settings.SetShowCompileState(on);
    if (on)
        ShowAllCompileStates(*TheTerminal, EditMode);
    else
        HideAllCompileStates(*TheTerminal);
}

void TMainForm::ShowAbout()
{
    About->open();
}

void TMainForm::ShowConnectionState(TConnectionState state)
{
    // Kept, so that a language switch shows the same state in the new words.
    ConnectionState = state;
    switch (state) {
    case TConnectionState::Connecting:
        Lamp = LampYellow;
        SetStatusText(tr("Verbinden..."));
        break;
    case TConnectionState::Connected:
        Lamp = LampGreenColor;
        SetStatusText(tr("Verbunden"));
        break;
    case TConnectionState::Disconnected: {
        Lamp = Silver;
        // After a failed connect or a line that ended the connection: which one, and why.
        QString failure;
        for (const auto& p : Session.Ports)
            if (p->Failure) {
                failure = FailureStatusText(*p);
                break;
            }
        SetStatusText(failure.isEmpty() ? tr("Getrennt") : failure);
        break;
    }
    }
    static_cast<TColorPanel*>(ConnectStatus3)->SetColor(Lamp);
}

void TMainForm::SetStatusText(const QString& text)
{
    FullStatus = text;
    const QFontMetrics fm(StatusLabel->font());
    // Grows to the left over the free part of the tab row, never over a tab.
    int tabsRight = 0;
    for (QWidget* tab : TabBar->TabElements)
        if (tab->isVisibleTo(TabBar))
            tabsRight = std::max(tabsRight, tab->geometry().right());
    const int room = std::max(StatusLampWidth, width() - 30 - (TabBar->x() + tabsRight + 8));
    StatusWidth = std::min(room, std::max(StatusLampWidth, fm.horizontalAdvance(text) + 12));
    StatusLabel->setText(fm.elidedText(text, Qt::ElideRight, StatusWidth - 6));
    StatusLabel->setToolTip(text == StatusLabel->text() ? QString() : text);
    LayoutParts();
}

void TMainForm::ProcessEvents()
{
    // Shows the lamp at once without running a nested event loop.
    if (isVisible())
        ConnectStatus3->repaint();
}

void TMainForm::ShowAlive(bool visible, bool white)
{
    static_cast<TColorPanel*>(Alive)->SetColor(white ? 0x00FFFFFF : 0x00000000);
    Alive->setVisible(visible);
}

bool TMainForm::AliveVisible() const
{
    return Alive->isVisibleTo(Alive->parentWidget()) && Alive->parentWidget()->isVisibleTo(const_cast<TMainForm*>(this));
}

void TMainForm::ShowInterfacePage()
{
    // The interface page shows which interface failed, with its red lamp and the reason.
    SelectPage(pgInterface);
}

void TMainForm::UpdateTerminalIndicator()
{
    UpdateConsoleIndicators();
    UpdateTermIndicator();
}

void TMainForm::StartConsoleRecording()
{
    Cons->Connected = true;
    Cons->StartRecording();
    UpdateConsoleIndicators();
    // The terminal's capture opens with the console log, before the first byte can arrive.
    Term->Connected = true;
    Term->StartCapture();
}

void TMainForm::StopConsoleRecording()
{
    Cons->Connected = false;
    Cons->StopRecording();
    UpdateConsoleIndicators();
    Term->Connected = false;
    Term->StopCapture();
}

void TMainForm::DrainViews()
{
    if (Cons->Shown() || Cons->Recording())
        Cons->Update();
    Term->Update();
}

void TMainForm::RunTimers(bool running)
{
    if (running) {
        RefreshTimer.start();
        LoopTimer.start();
    } else {
        RefreshTimer.stop();
        LoopTimer.stop();
    }
}

void TMainForm::SettingChanged(TSettings::TField field)
{
    switch (field) {
    case TSettings::sfConsoleActive:
        Cons->SetShown(Settings.ConsoleActive());
        CheckBoxConsActive->setChecked(Settings.ConsoleActive());
        UpdateConsoleIndicators();
        return;
    case TSettings::sfConsoleRecActive:
        Cons->SetRecording(Settings.ConsoleRecActive());
        CheckBoxConsRec->setChecked(Settings.ConsoleRecActive());
        UpdateConsoleIndicators();
        return;
    case TSettings::sfConsoleRecFile:
        Cons->SetRecordFileName(Settings.ConsoleRecFile());
        return;
    case TSettings::sfConsoleFont:
    case TSettings::sfConsoleBackColor:
        ApplyConsoleLook();
        return;
    default:
        break;
    }
    if (field == TSettings::sfShowCompileState) {
        const bool on = Settings.ShowCompileState();
        if (CheckBoxCompileState->isChecked() != on)
            CheckBoxCompileState->setChecked(on);
        else
            CompileStateToggled(on);
    }
}

void TMainForm::HideEditor()
{
    TPropertyEditor::HideEditor();
}

QString TMainForm::StatusText() const
{
    return FullStatus;
}
