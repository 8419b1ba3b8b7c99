/*
 * Keeps one box per interface of the list and edits the settings of the one the user clicked. An
 * interface added to the list arrives in PortAdded, which creates its box; BoxCreated and BoxGone
 * keep BoxList, the marking and the edited box in step with the boxes that exist. A click sets
 * MarkedBox and, while the terminal is not connected, EditedBox. The settings' fields then report
 * to handlers that check Editable() and write to EditedBox's interface. StartDefault remembers an
 * untouched serial interface that the first network or replay interface may replace.
 */
#include "views/uInterfaceSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "ports/uComPort.h"
#include "ports/uSerialLine.h"
#include "ports/uMQTTPort.h"
#include "ports/uReplayPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uProject.h"
#include "propedit/uEEDialogs.h"
#include "views/uInterfaceColors.h"
#include "views/uReplayBox.h"

namespace {

constexpr uint32_t FrameLineColor = 0xA0A0A0;
// Counts devices, not lines: a device with a stable name takes two lines, so the text can reach
// 200 lines.
constexpr int MaxListedDevices = 100;

} // namespace

// ---- the page ----

TInterfaceSheet::TInterfaceSheet(QWidget* parent, TPortList& ports, TProject& project)
    : QScrollArea(parent), Ports(ports), Project(project), ListDevices([] { return TSerialLine::ListNamedDevices(); })
{
    setFrameShape(QFrame::NoFrame);
    Form = new QWidget;
    PaintBackground(Form, FormColor);
    // The notebook with its reason line fits the work area of a window of the start size.
    Form->resize(376 + 514 + 16, 16 + NotebookHeightFiltered + 28);
    Form->installEventFilter(this);
    setWidget(Form);
    setWidgetResizable(true);
    // The form grows with the page but never shrinks below its start size; in a smaller window the
    // page scrolls instead.
    Form->setMinimumSize(Form->size());
    PaintBackground(this, FormColor);

    // The boxes scroll in an area of their own, so the settings beside them stay in place.
    BoxArea = new QScrollArea(Form);
    BoxArea->setFrameShape(QFrame::NoFrame);
    BoxArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BoxArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PaintBackground(BoxArea, FormColor);
    BoxColumn = new QWidget;
    PaintBackground(BoxColumn, FormColor);
    BoxColumn->installEventFilter(this);
    BoxArea->setWidget(BoxColumn);
    FrameLine = new QWidget(BoxColumn);
    PaintBackground(FrameLine, FrameLineColor);
    // Restack leaves one pixel free around and between the boxes vertically; this widget lies
    // behind them and shows there as dividing lines.
    FrameLine->lower();

    // The fields must exist before ConnectSettings can attach to their signals.
    SetupSettings(Form);
    ConnectSettings();

    RetranslateSettings();
    // Interfaces that were in the list before this page get their boxes here; later ones come
    // through the observer registered at the end.
    for (const auto& port : Ports)
        PortAdded(*port);
    Restack();
    Ports.AddObserver(this);
}

// Each interface owns its box through a unique_ptr, yet the boxes are deleted here. Ownership is
// therefore released first; otherwise the interface would delete the same box a second time.
TInterfaceSheet::~TInterfaceSheet()
{
    // Deregistered first, so the list no longer calls a page that is being taken apart.
    Ports.RemoveObserver(this);
    // The boxes go with this page, before its lists: the interfaces stay, without boxes.
    for (const auto& p : Ports)
        for (TPortBox* b : BoxList)
            if (p->Box.get() == static_cast<IPortBox*>(b))
                (void)p->Box.release();
    // A copy, because a box that goes is erased from BoxList, which would invalidate a loop over
    // the list itself.
    const std::vector<TPortBox*> boxes = BoxList;
    for (TPortBox* b : boxes)
        delete b;
    MarkedBox = nullptr;
    EditedBox = nullptr;
}

// Editable choices need two signals: editingFinished for typed text and activated for a pick from
// the list. Neither is sent when the program changes the value. A check box's toggled signal is,
// which is why its handlers test Filling themselves.
void TInterfaceSheet::ConnectSettings()
{
    for (QComboBox* c : {ComboBoxPort, ComboBoxBaudrate, ComboBoxDatenbit, ComboBoxParity, ComboBoxStoppbit}) {
        if (c->isEditable())
            connect(c->lineEdit(), &QLineEdit::editingFinished, this, &TInterfaceSheet::ComboBoxEditingDone);
        connect(c, &QComboBox::activated, this, &TInterfaceSheet::ComboBoxEditingDone);
    }
    for (QComboBox* ip : {ComboBoxUDPLocalIP, ComboBoxUDPClientIP}) {
        connect(ip->lineEdit(), &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
        connect(ip, &QComboBox::activated, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
    }
    for (QLineEdit* port : {EditUDPLocalPort, EditUDPClientPort})
        connect(port, &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
    connect(ComboBoxTCPRole, &QComboBox::activated, this, &TInterfaceSheet::ParamsTCPPortEditingDone);
    connect(ComboBoxTCPHost->lineEdit(), &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsTCPPortEditingDone);
    connect(ComboBoxTCPHost, &QComboBox::activated, this, &TInterfaceSheet::ParamsTCPPortEditingDone);
    for (QLineEdit* field : {EditTCPPort, EditTCPMaxClients, EditTCPAcceptFrom})
        connect(field, &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsTCPPortEditingDone);
    connect(ComboBoxMQTTHost->lineEdit(), &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsMQTTPortEditingDone);
    for (QComboBox* c : {ComboBoxMQTTHost, ComboBoxMQTTMode, ComboBoxMQTTQos})
        connect(c, &QComboBox::activated, this, &TInterfaceSheet::ParamsMQTTPortEditingDone);
    for (QLineEdit* field : {EditMQTTPort, EditMQTTClientId, EditMQTTUser, EditMQTTPasswordFile, EditMQTTCaFile,
                             EditMQTTTopicIn, EditMQTTTopicOut})
        connect(field, &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsMQTTPortEditingDone);
    for (QCheckBox* check : {CheckBoxComFilter, CheckBoxUDPFilter, CheckBoxTCPFilter, CheckBoxMQTTFilter, CheckBoxReplayFilter})
        connect(check, &QCheckBox::toggled, this, &TInterfaceSheet::CheckBoxFilterChange);
    for (QCheckBox* check : CheckBoxReconnect)
        connect(check, &QCheckBox::toggled, this, &TInterfaceSheet::ReconnectChange);
    connect(CheckBoxUDPAnySender, &QCheckBox::toggled, this, &TInterfaceSheet::AnySenderChange);
    for (QLineEdit* field :
         {EditComA, EditComB, EditUDPA, EditUDPB, EditTCPA, EditTCPB, EditMQTTA, EditMQTTB, EditReplayA, EditReplayB}) {
        // The filter handles focus and keys, while Enter has its own signal. Enter leaves the
        // focus in the field, so the number stays without "#" until the focus goes.
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, [this, field] { RangeEditDone(field, false); });
    }
    connect(ButtonUpdate, &QPushButton::clicked, this, &TInterfaceSheet::UpdatePorts);
    connect(ButtonReplayFile, &QPushButton::clicked, this, &TInterfaceSheet::AskOtherReplayFile);
}

void TInterfaceSheet::LangUpdate()
{
    RetranslateSettings();
    LangUpdateAll();
    // The open settings show the interface's own values again (the parity list was refilled).
    if (EditedBox && Notebook1->isVisibleTo(Form))
        ShowEditedSettings();
    // UpdatePorts sets this property when no device was listed. The field then holds a translated
    // sentence, which is written anew by listing again.
    if (MemoPorts->property("empty").toBool())
        UpdatePorts();
    ShowNotebookFailure();
}

void TInterfaceSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        LangUpdate();
    QScrollArea::changeEvent(event);
}

// ---- the interface list ----

void TInterfaceSheet::PortAdded(TQDPort& port)
{
    // The interface becomes the owner of its box, so removing the interface removes the box too.
    port.Box = CreateBox(port);
}

std::unique_ptr<IPortBox> TInterfaceSheet::CreateBox(TQDPort& port)
{
    // The interface is still being built: only its kind is known, its settings come later
    // (the kind's constructor and a loaded section set them, then Refresh shows them).
    std::unique_ptr<TPortBox> box;
    if (auto* com = dynamic_cast<TComPort*>(&port))
        box = std::make_unique<TPBCom>(*this, *com);
    else if (auto* udp = dynamic_cast<TUDPPort*>(&port))
        box = std::make_unique<TPBUDP>(*this, *udp);
    else if (auto* tcp = dynamic_cast<TTCPPort*>(&port))
        box = std::make_unique<TPBTCP>(*this, *tcp);
    else if (auto* mqtt = dynamic_cast<TMQTTPort*>(&port))
        box = std::make_unique<TPBMQTT>(*this, *mqtt);
    else if (auto* replay = dynamic_cast<TReplayPort*>(&port))
        box = std::make_unique<TPBReplay>(*this, *replay);
    // A kind outside the chain gets no box, so code that adds an interface tests port.Box before
    // using it.
    if (box)
        box->Refresh();
    return box;
}

// repaint() paints before it returns; update() would only queue the painting until control is back
// in the event loop.
void TInterfaceSheet::ProcessEvents()
{
    // The connection test shows each lamp as soon as its interface was tried, without a
    // nested event loop.
    if (isVisible())
        BoxColumn->repaint();
}

void TInterfaceSheet::ClearSelection()
{
    // EditedBox is left set: a range field that loses the focus as the notebook hides still writes
    // its number to that interface. BoxGone clears the pointer when the box goes.
    Notebook1->hide();
    NotebookFailure->hide();
    if (MarkedBox)
        MarkedBox->SetMarked(false);
    MarkedBox = nullptr;
}

void TInterfaceSheet::Restack()
{
    // Two boxes 40 and 60 pixels high go to 1 and 42, and top ends at 103, which is also the
    // height of the line widget behind them.
    int top = 1;
    for (TPortBox* b : BoxList) {
        b->move(0, top);
        top += b->height() + 1;
    }
    FrameLine->setGeometry(0, 0, ColumnWidth, BoxList.empty() ? 1 : top);
    // Widened by the scroll bar's width, so the bar does not cover the boxes. The 32 is the margin
    // of 16 above and below.
    BoxArea->setGeometry(16, 16, ColumnWidth + BoxArea->verticalScrollBar()->sizeHint().width(),
                         std::max(1, Form->height() - 32));
    // At least as tall as the area, so a click below the boxes lands on the column.
    BoxColumn->resize(ColumnWidth, std::max(top, BoxArea->viewport()->height()));
}

// ---- boxes ----

void TInterfaceSheet::Unmark()
{
    ClearSelection();
}

void TInterfaceSheet::DeleteMarked()
{
    if (TerminalConnected() || !MarkedBox)
        return;
    // Hidden first: a range field that loses the focus writes to the interface still there.
    Notebook1->hide();
    NotebookFailure->hide();
    // Removing the interface also frees the box, so doomed must not be used after that call.
    TPortBox* doomed = MarkedBox;
    MarkedBox = nullptr;
    // Freeing the interface frees its box, which leaves BoxList.
    Ports.Remove(*doomed->Port);
    // BoxGone does not close the gap the box leaves; that is done here, once the interface is
    // gone.
    Restack();
    Project.MarkModified();
}

void TInterfaceSheet::BoxCreated(TPortBox* box)
{
    BoxList.push_back(box);
    Restack();
}

void TInterfaceSheet::BoxGone(TPortBox* box)
{
    BoxList.erase(std::remove(BoxList.begin(), BoxList.end(), box), BoxList.end());
    // Only the address is compared; the interface itself is not accessed while its box goes.
    if (StartDefault == box->Port)
        StartDefault = nullptr;
    if (MarkedBox == box)
        MarkedBox = nullptr;
    if (EditedBox == box) {
        EditedBox = nullptr;
        Notebook1->hide();
        NotebookFailure->hide();
    }
}

void TInterfaceSheet::BoxResized()
{
    Restack();
    ShowNotebookFailure();
}

void TInterfaceSheet::BoxFailureShown(TPortBox* box, bool resized)
{
    if (resized)
        BoxResized();
    // The settings show the edited interface's reason too.
    if (EditedBox == box)
        BoxResized();
}

void TInterfaceSheet::RefreshAll()
{
    for (TPortBox* b : BoxList)
        b->Refresh();
}

void TInterfaceSheet::LangUpdateAll()
{
    for (TPortBox* b : BoxList)
        b->LangUpdate();
}

void TInterfaceSheet::BoxClick(TPortBox* box)
{
    if (MarkedBox)
        MarkedBox->SetMarked(false);
    MarkedBox = box;
    box->SetMarked(true);
    // Moving the focus makes a settings field that had it finish its edit now, while EditedBox
    // still names the previous interface. After the switch below, its value would go to the wrong
    // one.
    box->setFocus();
    // While connected a box can be marked, but the settings stay closed and EditedBox keeps its
    // value.
    if (TerminalConnected())
        return;
    EditedBox = box;
    // Kinds count from 1 and notebook pages from 0: kind 3 opens page 2.
    Notebook1->setCurrentIndex(box->Kind - 1);
    ShowEditedSettings();
    Notebook1->show();
    // Comes after show(), because the reason is given only while the notebook is shown.
    ShowNotebookFailure();
}

// EditedBox outlasts the marking, so true does not mean that the notebook is on screen.
bool TInterfaceSheet::Editable() const { return EditedBox && !TerminalConnected(); }

TComPort* TInterfaceSheet::AddComPort()
{
    if (TerminalConnected())
        return nullptr;
    auto* port = &Ports.Add<TComPort>();
    // Stays empty when no lister is set; calling an empty std::function would throw.
    std::vector<std::string> listed;
    if (ListDevices)
        for (const TSerialDevice& d : ListDevices())
            listed.push_back(d.Path);
    port->PortName = DefaultSerialDevice(listed);
    // The box was built inside Add, before the device was chosen, so it has to be refreshed to
    // show it.
    if (port->Box)
        static_cast<TPortBox*>(port->Box.get())->Refresh();
    Project.MarkModified();
    return port;
}

void TInterfaceSheet::DropStartDefault()
{
    // Forgotten whether or not it is removed below, so a later addition does not try again.
    TQDPort* start = std::exchange(StartDefault, nullptr);
    // The start interface goes only while it is alone; with a second interface in the list both
    // stay.
    if (!start || Ports.Count() != 1 || &Ports[0] != start)
        return;
    Ports.Remove(*start);
}

template <class Kind>
Kind* TInterfaceSheet::AddKind()
{
    if (TerminalConnected())
        return nullptr;
    // Must precede Add: with the new interface already in the list, Count() would be 2 and the
    // start interface would stay.
    DropStartDefault();
    auto* port = &Ports.Add<Kind>();
    if (port->Box)
        static_cast<TPortBox*>(port->Box.get())->Refresh();
    Project.MarkModified();
    return port;
}

TUDPPort* TInterfaceSheet::AddUDPPort() { return AddKind<TUDPPort>(); }

TTCPPort* TInterfaceSheet::AddTCPPort() { return AddKind<TTCPPort>(); }

TMQTTPort* TInterfaceSheet::AddMQTTPort() { return AddKind<TMQTTPort>(); }

void TInterfaceSheet::AskReplayFile()
{
    if (TerminalConnected())
        return;
    // The answer may come after the state has changed, so AddReplayPort tests the connection and
    // the file name again.
    TEEDialogs::Seam().PickFile(window(), tr("Wiedergabe"), tr("Sitzungsaufzeichnungen (*.qcap)"), QString(), false,
                         [this](const QString& file) { AddReplayPort(file); });
}

TReplayPort* TInterfaceSheet::AddReplayPort(const QString& file)
{
    if (TerminalConnected() || file.isEmpty())
        return nullptr;
    // AddKind returns null only while connected, which was ruled out above, so the result is used
    // without a test.
    auto* port = AddKind<TReplayPort>();
    port->File = file.toStdString();
    // AddKind refreshed the box before the file was set.
    if (port->Box)
        static_cast<TPortBox*>(port->Box.get())->Refresh();
    return port;
}

// ---- settings ----

void TInterfaceSheet::ShowEditedSettings()
{
    if (!EditedBox)
        return;
    TQDPort& port = *EditedBox->Port;
    // The static casts rely on Kind matching the interface's class, as paired in CreateBox.
    switch (EditedBox->Kind) {
    case 1: ShowCom(static_cast<TComPort&>(port)); break;
    case 2: ShowUDP(static_cast<TUDPPort&>(port)); break;
    case 3: ShowTCP(static_cast<TTCPPort&>(port)); break;
    case 4: ShowMQTT(static_cast<TMQTTPort&>(port)); break;
    default: ShowReplay(static_cast<TReplayPort&>(port)); break;
    }
    // Called directly, because toggled is not sent when the check box already had this state. It
    // sets the notebook's height; storing the same value does not mark the project as modified.
    CheckBoxFilterChange(port.FilterActive);
}

void TInterfaceSheet::AskOtherReplayFile()
{
    if (!Editable() || EditedBox->Kind != 5)
        return;
    TEEDialogs::Seam().PickFile(window(), tr("Wiedergabe"), tr("Sitzungsaufzeichnungen (*.qcap)"),
                         QString::fromStdString(static_cast<TReplayPort*>(EditedBox->Port)->File), false,
                         [this, port = EditedBox->Port](const QString& file) {
                             // The box may have gone, or another been chosen, while the dialog was open.
                             if (file.isEmpty() || !Editable() || EditedBox->Port != port)
                                 return;
                             // The captured pointer was compared with the edited interface before
                             // this use, so it is not followed if that interface went meanwhile.
                             static_cast<TReplayPort*>(port)->File = file.toStdString();
                             ShowEditedSettings();
                             SettingEdited();
                         });
}

// Callers have checked Editable(), so EditedBox is set.
void TInterfaceSheet::SettingEdited()
{
    // Edited by the user: theirs now, never replaced.
    if (EditedBox && EditedBox->Port == StartDefault)
        StartDefault = nullptr;
    Project.MarkModified();
    EditedBox->HideLamp();
    // Cleared before ShowFailure, which then has no old reason to show.
    EditedBox->Port->Failure = {};
    EditedBox->ShowFailure();
    EditedBox->Refresh();
}

void TInterfaceSheet::KindEdited(int kind, const std::function<bool(TQDPort&)>& take)
{
    // Nothing is taken while Filling is set, while connected, or from fields of another kind. The
    // kind check is what makes the casts in the callers' lambdas valid.
    if (Filling || !Editable() || EditedBox->Kind != kind)
        return;
    // When take reports no change, the lamp, the last failure and the project's modified state are
    // left alone.
    if (take(*EditedBox->Port))
        SettingEdited();
    else
        EditedBox->Refresh();
}

void TInterfaceSheet::ComboBoxEditingDone()
{
    KindEdited(1, [this](TQDPort& p) { return TakeCom(static_cast<TComPort&>(p)); });
}

void TInterfaceSheet::ParamsUDPPortEditingDone()
{
    KindEdited(2, [this](TQDPort& p) { return TakeUDP(static_cast<TUDPPort&>(p)); });
    // Comes after KindEdited, because an accepted edit clears Failure in SettingEdited and would
    // wipe this reason. The exchange empties UdpRefused, so a refusal is reported once.
    if (!UdpRefused.empty() && EditedBox) {
        // Said where the user typed it: the box and the reason under the settings.
        EditedBox->Port->Failure = {TPortFailureKind::SendsToItself, EINVAL, std::exchange(UdpRefused, {})};
        EditedBox->ShowFailure();
    }
}

// Stores the tick without SettingEdited, so the lamp and the last failure stay.
void TInterfaceSheet::AnySenderChange(bool on)
{
    if (Filling || !Editable() || EditedBox->Kind != 2)
        return;
    auto& udp = static_cast<TUDPPort&>(*EditedBox->Port);
    if (udp.AcceptAnySender != on)
        Project.MarkModified();
    udp.AcceptAnySender = on;
}

void TInterfaceSheet::ParamsTCPPortEditingDone()
{
    KindEdited(3, [this](TQDPort& p) { return TakeTCP(static_cast<TTCPPort&>(p)); });
}

void TInterfaceSheet::ParamsMQTTPortEditingDone()
{
    KindEdited(4, [this](TQDPort& p) { return TakeMQTT(static_cast<TMQTTPort&>(p)); });
}

void TInterfaceSheet::ReconnectChange(bool on)
{
    // Needs no kind check: AutoReconnect is reached through the common base class, and all the
    // reconnect boxes report here.
    if (Filling || !Editable())
        return;
    if (EditedBox->Port->AutoReconnect != on)
        Project.MarkModified();
    EditedBox->Port->AutoReconnect = on;
}

void TInterfaceSheet::CheckBoxFilterChange(bool on)
{
    // Runs before the guard, since the height must follow the tick even when nothing may be
    // stored. The reason line below the notebook then moves along.
    Notebook1->resize(Notebook1->width(), on ? NotebookHeightFiltered : NotebookHeightPlain);
    ShowNotebookFailure();
    if (Filling || !Editable())
        return;
    if (EditedBox->Port->FilterActive != on)
        Project.MarkModified();
    EditedBox->Port->FilterActive = on;
    EditedBox->Refresh();
}

void TInterfaceSheet::RangeEditDone(QLineEdit* field, bool withHash)
{
    if (!Editable())
        return;
    QString text = field->text();
    if (text.startsWith('#'))
        text.remove(0, 1);
    const int n = RangeFieldValue(text);
    // The field shows the number that was understood, not the text typed. For 12 that is "#12" on
    // leaving the field and "12" after Enter.
    field->setText(withHash ? "#" + QString::number(n) : QString::number(n));
    // A reference to one of the two limits, so the comparison and the assignment below serve both
    // fields.
    int32_t& bound = IsLowerRangeField(field) ? EditedBox->Port->FilterLow : EditedBox->Port->FilterHigh;
    if (bound != n)
        Project.MarkModified();
    bound = n;
    EditedBox->Refresh();
}

void TInterfaceSheet::ShowNotebookFailure()
{
    // isVisibleTo(Form) ignores whether the page itself is on screen; isVisible() would be false
    // while the page is hidden.
    const QString reason = EditedBox && Notebook1->isVisibleTo(Form) ? EditedBox->ReasonText() : QString();
    NotebookFailure->setText(reason);
    NotebookFailure->setGeometry(Notebook1->x(), Notebook1->y() + Notebook1->height() + 6, Notebook1->width(), 22);
    NotebookFailure->setVisible(!reason.isEmpty());
}

void TInterfaceSheet::UpdatePorts()
{
    const std::vector<TSerialDevice> devices = ListDevices ? ListDevices() : std::vector<TSerialDevice>{};
    MemoPorts->clear();
    QStringList lines;
    QStringList stable;
    for (std::size_t i = 0; i < devices.size() && i < MaxListedDevices; ++i) {
        const TSerialDevice& d = devices[i];
        QString line = QString::fromStdString(d.Path);
        if (!d.Description.empty())
            line += QStringLiteral(" (%1)").arg(QString::fromStdString(d.Description));
        lines << line;
        if (!d.StableName.empty()) {
            lines << QStringLiteral("  → ") + QString::fromStdString(d.StableName);
            stable << QString::fromStdString(d.StableName);
        }
    }
    // LangUpdate reads this to know whether the text needs translating again.
    MemoPorts->setProperty("empty", lines.isEmpty());
    MemoPorts->setPlainText(lines.isEmpty() ? TInterfaceSheet::tr("Keine Schnittstellen verfügbar") : lines.join('\n'));

    // The port choice starts with the stable names of what is plugged in now: chosen there, the
    // interface keeps following its adapter when the kernel names it anew.
    const QString shown = ComboBoxPort->currentText();
    // Removes just the names inserted last time, which head the list, and keeps the other entries.
    // With two adapters before and one now, two entries go, one comes and ListedChoices ends at 1.
    for (; ListedChoices > 0; --ListedChoices)
        ComboBoxPort->removeItem(0);
    ComboBoxPort->insertItems(0, stable);
    ListedChoices = static_cast<int>(stable.size());
    // Changing the items can change the text of the choice, so what the user had there is put
    // back.
    ComboBoxPort->setEditText(shown);
}

bool TInterfaceSheet::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Form || watched == BoxColumn) && event->type() == QEvent::MouseButtonPress) {
        // A click beside the boxes ends the marking.
        Unmark();
        return false;
    }
    if (watched == Form && event->type() == QEvent::Resize) {
        // The box area is placed by hand from the form's height, so it must be laid out again on
        // each resize.
        Restack();
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && IsRangeField(field) && RangeFieldEvent(field, event))
        return true;
    return QScrollArea::eventFilter(watched, event);
}

bool TInterfaceSheet::RangeFieldEvent(QLineEdit* field, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Only the number is edited.
        if (field->text().startsWith('#'))
            field->setText(field->text().mid(1));
        return false;
    case QEvent::FocusOut:
        RangeEditDone(field, true);
        return false;
    case QEvent::KeyPress: {
        // Digits and backspace; every other typed character is swallowed.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, pass; this also guarantees that front() below has
        // a character to read.
        if (key->key() == Qt::Key_Backspace || text.isEmpty())
            return false;
        const QChar c = text.front();
        // True swallows the key: "a" is printable and no digit, so it is dropped, while "7"
        // passes. Tab is a control character, not printable, and passes too.
        return c.isPrint() && !(c.unicode() >= '0' && c.unicode() <= '9');
    }
    default:
        return false;
    }
}

void TInterfaceSheet::BoxSettingChanged() { Project.MarkModified(); }

void TInterfaceSheet::ResetValues()
{
    // The callback is optional; calling an empty std::function would throw.
    if (ValuesReset)
        ValuesReset();
}
