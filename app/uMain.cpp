#include "app/uMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

#include "app/uAbout.h"
#include "app/uCmdArgs.h"
#include "app/uConnectionStatus.h"
#include "app/uFileHandlingUi.h"
#include "app/uLangUpdate.h"
#include "app/uRibbon.h"
#include "app/uSheetSelect.h"
#include "instruments/uInstruments.h"
#include "painters/uToolkitBridge.h"
#include "project/uProject.h"
#include "propedit/uPropertyEditor.h"
#include "propedit/uPropertyForm.h"
#include "ports/uComPort.h"
#include "ports/uPortKinds.h"
#include "sheets/uChannelTable.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheetBook.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uTabBar.h"
#include "views/uColorPanel.h"
#include "views/uConsolePage.h"
#include "views/uConsoleSheet.h"
#include "views/uIcons.h"
#include "views/uInterfaceSheet.h"
#include "views/uReplayGroup.h"
#include "views/uPasswordPrompt.h"
#include "views/uRibbonBuilder.h"
#include "views/uTermPage.h"
#include "views/uTermSheet.h"

namespace {

constexpr int TopBarHeight = 120;
constexpr int TabRowHeight = 30;
// The top row: file buttons left of the page tabs; right of them the lamp, the alive
// indicator and the extras button.
constexpr int TabBarLeft = 120;
constexpr int RightOfTabs = 135;

} // namespace

TMainForm::TMainForm(TSession& session, QWidget* parent)
    : QWidget(parent), Session(session), TheTerminal(&session.Terminal), Settings(session.Settings)
{
    resize(954, 509);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(TColorPanel::Silver));
    setPalette(pal);
    setFont(QFont("DejaVu Sans", 10));
}

TMainForm::~TMainForm()
{
    TheTerminal->Disconnect();
    TheTerminal->SetUi(nullptr);
    Session.Ports.SetPasswordPrompt(nullptr);
    // The view's logic works on the terminal's feed: it goes first.
    if (TermPart)
        TermPart->Stop();
    Session.Ports.Clear();
    if (RunSheetHost) {
        // The list goes before the book it listens to, the book before the window's children.
        Channels.reset();
        Session.Book = nullptr;
        RunSheetHost->Book.reset();
        PropertyEditor.reset();
        Session.Project.ClearSaveProviders();
        Session.Project.Sections.Clear();
    }
    if (Settings.View == this)
        Settings.View = nullptr;
}

void TMainForm::Init(const QStringList& args)
{
    ViewMode = std::make_unique<TViewMode>(*this, *this);
    Builder = std::make_unique<TRibbonBuilder>();
    BuildTopBar();
    Panel1 = new QWidget(this);
    RunSheetHost = new TRunSheet(Panel1);
    ConsolePart = std::make_unique<TConsolePage>(Panel1, *TheTerminal, Settings, &Session.Project.FileDir());
    TermPart = std::make_unique<TTermPage>(Panel1, *TheTerminal, Session.Ports, Settings);
    StatusPart->Follow(*ConsolePart);
    StatusPart->Follow(*TermPart);
    BusyPanel = new QLabel("...", this);
    BusyPanel->setAlignment(Qt::AlignCenter);
    BusyPanel->setAutoFillBackground(true);
    QPalette busy = BusyPanel->palette();
    busy.setColor(QPalette::Window, ToQColor(0x00D2EAEC));
    BusyPanel->setPalette(busy);
    BusyPanel->hide();
    BuildRibbon();
    ViewMode->BuildBars(
        *Builder,
        [this] {
            SelectPage(pgRun);
            Connect();
        },
        [this] { Disconnect(); });

    // Sheets first (their section leads the declarations), then the property panel over the
    // work area, the general and interface sections, the default interface, and the
    // instrument classes with their pages and sections.
    LayoutParts();
    RunSheetHost->Init(*TheTerminal, Session.Project);
    Session.Book = RunSheetHost->Book.get();
    PanelProperties = new QWidget(Panel1);
    PanelProperties->setGeometry(Panel1->width() - TPropertyEditor::PanelWidth, 0, TPropertyEditor::PanelWidth, Panel1->height());
    PropertyEditor = std::make_unique<TPropertyEditor>(*PanelProperties);
    PropertyEditor->ValueChanged = [this] { Session.Project.MarkModified(); };
    PropertyEditor->ProjectFolder = [this] { return Session.Project.FileDir(); };
    InitPropertyEditor(*PropertyEditor);
    Book().SetEditor(PropertyEditor.get());
    PanelChannelArea = new QWidget(Panel1);
    PanelChannelArea->setGeometry(Panel1->width() - TPropertyEditor::PanelWidth, 0, TPropertyEditor::PanelWidth, Panel1->height());
    Channels = std::make_unique<TChannelTable>(PanelChannelArea, *TheTerminal, Book());
    InterfaceView = new TInterfaceSheet(Panel1, Session.Ports, Session.Project);
    InterfaceView->ValuesReset = [this] { Book().ResetAllValues(); };
    InterfaceView->hide();
    RibbonPart->Attach(*Channels, *InterfaceView);
    RibbonPart->OpenChannelList = [this] {
        SelectPage(pgEdit);
        PropertyEditor->Hide();
        Channels->ShowChannels();
    };
    // The quick start ends on live values: the new displays run at once.
    Channels->DisplaysCreated = [this] {
        // Compiled on the way to the run page, which needs the connection ended first.
        Disconnect();
        SelectPage(pgRun);
        Connect();
    };
    SheetSelect = std::make_unique<TSheetSelect>(TSheetSelect::TParts{*this, *TheTerminal, Session.Ports, *MenueBar, *Panel1,
                                                                      *RunSheetHost, *ConsolePart->Sheet, *TermPart,
                                                                      *InterfaceView});
    connect(TabBar, &TTabBar::changed, this, [this](int index) { SheetSelect->PageChange(index); });
    TabBar->SetTabShown(pgInterface, true);
    DeclareSettingsSection(Settings, Session.Project);
    DeclarePortSections(Session.Ports, Session.Project);
    Settings.View = this;
    // Nobody answers questions in an unattended run: a broker password must come from its file.
    if (!Unattended) {
        PasswordPrompt = std::make_unique<TPasswordPrompt>(this, Session.Ports, [this] { Connect(); });
        Session.Ports.SetPasswordPrompt(PasswordPrompt.get());
    }
    InterfaceView->StartDefault = InterfaceView->AddComPort(); // the default interface of a fresh start
    InterfaceView->Unmark();
    InitInstruments(*PropertyEditor);
    DeclareInstrumentSections(Session.Project.Sections, [&book = Book()]() -> IInstrumentHost* { return book.Current; });

    TheTerminal->SetUi(StatusPart.get());
    TheTerminal->SetConsole(&ConsolePart->Cons);
    TermPart->Start(&Session.Project.FileDir());
    FileHandling = std::make_unique<TFileHandling>(*this, *this, Session.Project, Session.Ports, *RunSheetHost);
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
    Session.Project.ClearModified();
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
        Builder->Texts([b, hint = f.hint] {
            b->SetCaption(tr(hint));
            b->setToolTip(tr(hint));
        });
        b->setObjectName(QString("IconButton") + f.icon);
        auto action = f.action;
        connect(b, &TIconButton::clicked, this, [this, action] { (FileHandling.get()->*action)(); });
        x += 28;
    }
    TabBar = new TTabBar(Menue, PageCount);
    Builder->Texts([this] {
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
    StatusPart = std::make_unique<TConnectionStatus>(TConnectionStatus::TParts{
        *TheTerminal, Session.Ports, Menue, TabBar, [this] { SelectPage(pgInterface); }, [this] { LayoutParts(); }});
    IconButtonExtras = new TIconButton(Menue);
    IconButtonExtras->setObjectName("IconButtonExtras");
    IconButtonExtras->SetAlpha(IconBackground);
    IconButtonExtras->SetPicture(DrawIcon("extras"));
    Builder->Texts([this] {
        IconButtonExtras->SetCaption(tr("Extras"));
        IconButtonExtras->setToolTip(tr("Extras"));
    });
    connect(IconButtonExtras, &TIconButton::clicked, this, [this] {
        BuildExtrasMenu()->popup(IconButtonExtras->mapToGlobal(QPoint(0, IconButtonExtras->height())));
    });
    MenueBar = new QStackedWidget(Menue);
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
    RibbonPart = std::make_unique<TRibbon>(*Builder, *MenueBar, Session, *ViewMode);
    RibbonPart->BuildRunPage();
    RibbonPart->BuildEditPage();
    ConsolePart->BuildRibbon(*Builder, MenueBar->widget(pgConsole));
    TermPart->BuildRibbon(*Builder, MenueBar->widget(pgTerm));
    RibbonPart->BuildInterfacePage();
    RibbonPart->BuildManualCommands();
    StatusPart->Follow(*RibbonPart->Replay);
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
        connect(a, &QAction::triggered, this, [this, code = QString::fromLatin1(item.code)] {
            QTimer::singleShot(0, this, [code] { TLanguage::SetLanguage(code); });
        });
    }
    menu->addAction(tr("Über Quendar"), this, [this] { About->open(); })->setObjectName("MenuItemAbout");
    return menu;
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
        StatusPart->Place(w);
        IconButtonExtras->setGeometry(w - 26, 2, 24, 24);
        MenueBar->setGeometry(0, TabRowHeight, w, TopBarHeight - TabRowHeight);
    }
    // The property panel lies over the work area; the property form keeps it at its side.
    if (Panel1) {
        Panel1->setGeometry(0, top, w, h - top);
        QWidget* console = ConsolePart ? ConsolePart->Sheet : nullptr;
        QWidget* term = TermPart ? TermPart->Sheet : nullptr;
        for (QWidget* v : {static_cast<QWidget*>(RunSheetHost), console, term, static_cast<QWidget*>(InterfaceView)})
            if (v)
                v->setGeometry(Panel1->rect());
        if (PanelChannelArea)
            PanelChannelArea->setGeometry(Panel1->width() - TPropertyEditor::PanelWidth, 0, TPropertyEditor::PanelWidth,
                                          Panel1->height());
    }
    if (BusyPanel)
        BusyPanel->setGeometry(0, top, w, h - top);
    if (ViewMode)
        ViewMode->PlaceBars();
}

void TMainForm::resizeEvent(QResizeEvent*)
{
    LayoutParts();
}

void TMainForm::changeEvent(QEvent* event)
{
    // Only once Init has built what Retranslate words (the terminal view comes last).
    if (event->type() == QEvent::LanguageChange && TermPart && TermPart->Started())
        Retranslate();
    QWidget::changeEvent(event);
}

void TMainForm::Retranslate()
{
    Builder->Retranslate();
    StatusPart->Retranslate();
    // The property pages are built from their captions: built again, closed meanwhile.
    PropertyEditor->Hide();
    PropertyEditor->Recaption();
    Book().RenameDefaultSheets();
    ConsolePart->ShowIndicator();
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
    if (shown)
        bar->raise();
    StatusPart->MoveAliveTo(shown ? bar : nullptr);
    LayoutParts();
}

void TMainForm::ShowStatusNote(const QString& text) { StatusPart->ShowNote(text); }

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

bool TMainForm::LoadNamedProject(const QString& name) { return FileHandling->LoadProject(name); }

TSheetBook& TMainForm::Book() const { return *RunSheetHost->Book; }

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Menue && event->type() == QEvent::LayoutRequest)
        LayoutParts();
    return QWidget::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Unsaved work is not thrown away without a word. The question leaves the window open
    // and answers later; only its answer closes the window (or not).
    if (!CloseDecided && !Unattended && FileHandling && Session.Project.Modified()) {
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

void TMainForm::SettingChanged(TSettings::TField field)
{
    if (ConsolePart->SettingChanged(field) || (TermPart && TermPart->SettingChanged(field)))
        return;
    if (field == TSettings::sfShowCompileState)
        RibbonPart->CompileStateSettingChanged();
}

void TMainForm::HideEditor()
{
    if (PropertyEditor)
        PropertyEditor->Hide();
}
