#include "views/uInterfaceSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "expr/uValueText.h"
#include "painters/uToolkitBridge.h"
#include "ports/uComPort.h"
#include "ports/uSerialLine.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"

namespace {

constexpr uint32_t FrameLineColor = 0xA0A0A0;
constexpr uint32_t FailureTextColor = 0x0000B0;
constexpr int LampWidth = 6;
constexpr int MaxListedDevices = 100;

// The parity letters in the order of the parity choice.
const char ParityLetters[] = {'N', 'E', 'O', 'M', 'S'};

void Paint(QWidget* w, uint32_t color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The 44 x 12 picture of a kind: its name in a small frame.
QPixmap KindPicture(const QString& name)
{
    QPixmap pix(44, 12);
    pix.fill(ToQColor(TPortBox::NormalColor));
    QPainter p(&pix);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 43, 11);
    QFont f("DejaVu Sans");
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 44, 12), Qt::AlignCenter, name);
    return pix;
}

// Where a failed interface is: its device, or its own UDP address.
QString FailurePlace(const TQDPort& port)
{
    if (auto* com = dynamic_cast<const TComPort*>(&port))
        return QString::fromStdString(com->PortName);
    if (auto* udp = dynamic_cast<const TUDPPort*>(&port))
        return "UDP " + QString::fromStdString(udp->LocalIp) + "/" + QString::fromStdString(udp->LocalPort);
    return QString();
}

} // namespace

// ---- failure texts ----

QString FailureText(const TQDPort& port)
{
    const TPortFailure& f = port.Failure;
    const QString s = QString::fromStdString(f.Subject);
    switch (f.Kind) {
    case TPortFailureKind::None: return QString();
    case TPortFailureKind::PortInUse: return TInterfaceSheet::tr("Port %1 ist bereits belegt").arg(s);
    case TPortFailureKind::AddressNotLocal: return TInterfaceSheet::tr("Adresse %1 ist an diesem Rechner nicht vorhanden").arg(s);
    case TPortFailureKind::BadLocalAddress: return TInterfaceSheet::tr("Eigene Adresse \"%1\" ist keine IPv4-Adresse").arg(s);
    case TPortFailureKind::BadLocalPort: return TInterfaceSheet::tr("Port \"%1\" ist keine Portnummer (0 bis 65535)").arg(s);
    case TPortFailureKind::BadClientAddress: return TInterfaceSheet::tr("Gegenstelle \"%1\" ist keine IPv4-Adresse").arg(s);
    case TPortFailureKind::BadClientPort:
        return TInterfaceSheet::tr("Port der Gegenstelle \"%1\" ist keine Portnummer (0 bis 65535)").arg(s);
    case TPortFailureKind::PortNotAllowed: return TInterfaceSheet::tr("Port %1: keine Berechtigung (Ports unter 1024)").arg(s);
    case TPortFailureKind::DeviceMissing: return TInterfaceSheet::tr("%1: Gerät nicht gefunden").arg(s);
    case TPortFailureKind::NoPermission: return TInterfaceSheet::tr("%1: keine Berechtigung (Gruppe dialout?)").arg(s);
    case TPortFailureKind::DeviceBusy: return TInterfaceSheet::tr("%1: wird von einem anderen Programm benutzt").arg(s);
    case TPortFailureKind::NotSerial: return TInterfaceSheet::tr("%1: ist keine serielle Schnittstelle").arg(s);
    case TPortFailureKind::SettingsRefused: return TInterfaceSheet::tr("%1: Einstellungen werden nicht unterstützt").arg(s);
    case TPortFailureKind::LineLost: return TInterfaceSheet::tr("%1: Verbindung unterbrochen (Gerät entfernt?)").arg(s);
    case TPortFailureKind::Other:
        return TInterfaceSheet::tr("%1: Fehler %2 (%3)").arg(s).arg(f.Error).arg(QString::fromLocal8Bit(std::strerror(f.Error)));
    }
    return QString();
}

QString FailureStatusText(const TQDPort& port)
{
    const TPortFailure& f = port.Failure;
    QString reason;
    switch (f.Kind) {
    case TPortFailureKind::None: return QString();
    case TPortFailureKind::PortInUse: reason = TInterfaceSheet::tr("Port bereits belegt"); break;
    case TPortFailureKind::AddressNotLocal: reason = TInterfaceSheet::tr("Adresse nicht vorhanden"); break;
    case TPortFailureKind::BadLocalAddress: reason = TInterfaceSheet::tr("Adresse ungültig"); break;
    case TPortFailureKind::BadLocalPort: reason = TInterfaceSheet::tr("Port ungültig"); break;
    case TPortFailureKind::BadClientAddress:
    case TPortFailureKind::BadClientPort: reason = TInterfaceSheet::tr("Gegenstelle ungültig"); break;
    case TPortFailureKind::PortNotAllowed:
    case TPortFailureKind::NoPermission: reason = TInterfaceSheet::tr("keine Berechtigung"); break;
    case TPortFailureKind::DeviceMissing: reason = TInterfaceSheet::tr("Gerät nicht gefunden"); break;
    case TPortFailureKind::DeviceBusy: reason = TInterfaceSheet::tr("Gerät belegt"); break;
    case TPortFailureKind::NotSerial: reason = TInterfaceSheet::tr("keine serielle Schnittstelle"); break;
    case TPortFailureKind::SettingsRefused: reason = TInterfaceSheet::tr("Einstellungen nicht unterstützt"); break;
    case TPortFailureKind::LineLost: reason = TInterfaceSheet::tr("Gerät entfernt?"); break;
    case TPortFailureKind::Other: reason = TInterfaceSheet::tr("Fehler %1").arg(f.Error); break;
    }
    const QString head = f.Kind == TPortFailureKind::LineLost ? TInterfaceSheet::tr("Verbindung abgebrochen: %1 – %2")
                                                               : TInterfaceSheet::tr("Verbindung fehlgeschlagen: %1 – %2");
    return head.arg(FailurePlace(port), reason);
}

int RangeFieldValue(const QString& text)
{
    const std::string s = text.toStdString();
    bool valid = false;
    const int32_t n = StrToIntCheck(s, valid);
    if (!valid) {
        // Digits only but beyond 32 bits: a channel far above the top, not a typing error.
        const bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        return digits ? 999 : 1;
    }
    if (n == 0)
        return 1;
    return n > 999 ? 999 : n;
}

// ---- boxes ----

TPortBox::TPortBox(TInterfaceSheet& sheet, TQDPort& port, int kind)
    : QWidget(sheet.BoxColumn), Kind(kind), Port(&port), Sheet(sheet)
{
    setFocusPolicy(Qt::ClickFocus);
    resize(TInterfaceSheet::ColumnWidth, BoxHeight);
    TitleLabel = new QLabel(this);
    TitleLabel->setGeometry(55, 5, 180, 20);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    InfoLabel = new QLabel(this);
    InfoLabel->setGeometry(55, 30, TInterfaceSheet::ColumnWidth - 55 - LampWidth - 4, 20);
    FilterLabel = new QLabel("50 - 999", this);
    FilterLabel->setGeometry(240, 5, 100, 20);
    FilterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Icon = new QLabel(this);
    Icon->setGeometry(5, 20, 44, 12);
    Lamp = new QWidget(this);
    Lamp->setGeometry(width() - LampWidth, 0, LampWidth, height());
    Lamp->hide();
    FailureLabel = new QLabel(this);
    FailureLabel->setGeometry(5, 51, TInterfaceSheet::ColumnWidth - 10 - LampWidth, 20);
    QPalette red = FailureLabel->palette();
    red.setColor(QPalette::WindowText, ToQColor(FailureTextColor));
    FailureLabel->setPalette(red);
    FailureLabel->hide();
    sheet.BoxList.push_back(this);
    sheet.Restack();
    show();
}

TPortBox::~TPortBox() { Sheet.BoxGone(this); }

void TPortBox::Refresh()
{
    InfoLabel->setText(Info());
    FilterLabel->setText(Port->FilterActive
                             ? QString::number(Port->FilterLow) + " - " + QString::number(Port->FilterHigh)
                             : QString());
}

void TPortBox::LangUpdate()
{
    TitleLabel->setText(Title());
    ShowFailure();
}

void TPortBox::ShowLamp(uint32_t color)
{
    LampColour = color;
    Paint(Lamp, color);
    Lamp->show();
    ShowFailure();
}

void TPortBox::HideLamp() { Lamp->hide(); }

bool TPortBox::LampShown() const { return Lamp->isVisibleTo(const_cast<TPortBox*>(this)); }

void TPortBox::ShowFailure()
{
    const QString reason = FailureText(*Port);
    FailureLabel->setText(reason);
    FailureLabel->setVisible(!reason.isEmpty());
    Lamp->setToolTip(reason);
    const int h = reason.isEmpty() ? BoxHeight : FailureBoxHeight;
    if (height() != h) {
        resize(width(), h);
        Lamp->setGeometry(width() - LampWidth, 0, LampWidth, h);
        Sheet.BoxResized();
    }
    if (Sheet.EditedBox == this)
        Sheet.BoxResized();
}

void TPortBox::SetMarked(bool marked)
{
    Colour = marked ? MarkedColor : NormalColor;
    update();
}

void TPortBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Colour));
}

void TPortBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Sheet.BoxClick(this);
}

void TPortBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // The box may be freed here: nothing of it is used afterwards.
        TInterfaceSheet& sheet = Sheet;
        sheet.DeleteMarked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPortBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        LangUpdate();
    QWidget::changeEvent(event);
}

TPBCom::TPBCom(TInterfaceSheet& sheet, TComPort& port) : TPortBox(sheet, port, 1)
{
    Icon->setPixmap(KindPicture("COM"));
    TitleLabel->setText(Title());
}

QString TPBCom::Title() const { return TInterfaceSheet::tr("Serielle Schnittstelle"); }

QString TPBCom::Info() const
{
    auto* com = static_cast<TComPort*>(Port);
    return QString::fromStdString(com->PortName) + " | " + QString::number(com->BaudRate) + " |";
}

TPBUDP::TPBUDP(TInterfaceSheet& sheet, TUDPPort& port) : TPortBox(sheet, port, 2)
{
    Icon->setPixmap(KindPicture("UDP"));
    TitleLabel->setText(Title());
}

QString TPBUDP::Title() const { return TInterfaceSheet::tr("IP/UDP Socket"); }

QString TPBUDP::Info() const
{
    auto* udp = static_cast<TUDPPort*>(Port);
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    return q(udp->LocalIp) + " /" + q(udp->LocalPort) + " | " + q(udp->ClientIp) + " /" + q(udp->ClientPort) + " |";
}

// ---- the page ----

TInterfaceSheet::TInterfaceSheet(QWidget* parent, TPortList& ports)
    : QScrollArea(parent), Ports(ports), ListDevices(&TSerialLine::ListDevices)
{
    setFrameShape(QFrame::NoFrame);
    Form = new QWidget;
    Paint(Form, FormColor);
    // The notebook with its reason line fits the work area of a window of the start size.
    Form->resize(376 + 514 + 16, 16 + NotebookHeightFiltered + 28);
    Form->installEventFilter(this);
    setWidget(Form);
    setWidgetResizable(true);
    Form->setMinimumSize(Form->size());
    Paint(this, FormColor);

    BoxArea = new QScrollArea(Form);
    BoxArea->setFrameShape(QFrame::NoFrame);
    BoxArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BoxArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Paint(BoxArea, FormColor);
    BoxColumn = new QWidget;
    Paint(BoxColumn, FormColor);
    BoxColumn->installEventFilter(this);
    BoxArea->setWidget(BoxColumn);
    FrameLine = new QWidget(BoxColumn);
    Paint(FrameLine, FrameLineColor);
    FrameLine->lower();

    Notebook1 = new QStackedWidget(Form);
    Notebook1->setGeometry(376, 16, 514, NotebookHeightPlain);
    Paint(Notebook1, 0xF0F0F0);
    Notebook1->addWidget(BuildComPage());
    Notebook1->addWidget(BuildUDPPage());
    Notebook1->hide();
    NotebookFailure = new QLabel(Form);
    QPalette red = NotebookFailure->palette();
    red.setColor(QPalette::WindowText, ToQColor(FailureTextColor));
    NotebookFailure->setPalette(red);
    NotebookFailure->hide();

    Retranslate();
    for (const auto& port : Ports)
        PortAdded(*port);
    Restack();
    Ports.AddObserver(this);
}

TInterfaceSheet::~TInterfaceSheet()
{
    Ports.RemoveObserver(this);
    // The boxes go with this page, before its lists: the interfaces stay, without boxes.
    for (const auto& p : Ports)
        for (TPortBox* b : BoxList)
            if (p->Box.get() == static_cast<IPortBox*>(b))
                (void)p->Box.release();
    const std::vector<TPortBox*> boxes = BoxList;
    for (TPortBox* b : boxes)
        delete b;
    MarkedBox = nullptr;
    EditedBox = nullptr;
}

QLabel* TInterfaceSheet::AddLabel(QWidget* parent, const char* text, int x, int y, int w)
{
    auto* label = new QLabel(parent);
    label->setGeometry(x, y, w, 22);
    Captions.push_back({label, text});
    return label;
}

QGroupBox* TInterfaceSheet::BuildFilterGroup(QWidget* page, QCheckBox*& check, QLineEdit*& a, QLineEdit*& b)
{
    auto* group = new QGroupBox(page);
    group->setGeometry(10, 200, 494, 140);
    Captions.push_back({group, QT_TR_NOOP("Kanalfilter")});
    check = new QCheckBox(group);
    check->setGeometry(10, 24, 200, 22);
    Captions.push_back({check, QT_TR_NOOP("aktiv")});
    connect(check, &QCheckBox::toggled, this, &TInterfaceSheet::CheckBoxFilterChange);
    // The broadcast channels always pass: shown, not editable.
    AddLabel(group, QT_TR_NOOP("Bereich 1"), 10, 76);
    auto fixed = [group](const char* text, int x) {
        auto* f = new QLineEdit(text, group);
        f->setGeometry(x, 76, 60, 24);
        f->setReadOnly(true);
        f->setFocusPolicy(Qt::NoFocus);
    };
    fixed("#0", 100);
    AddLabel(group, QT_TR_NOOP("bis"), 166, 76, 30);
    fixed("#49", 200);
    AddLabel(group, QT_TR_NOOP("Bereich 2"), 10, 106);
    a = new QLineEdit(group);
    a->setGeometry(100, 106, 60, 24);
    AddLabel(group, QT_TR_NOOP("bis"), 166, 106, 30);
    b = new QLineEdit(group);
    b->setGeometry(200, 106, 60, 24);
    for (QLineEdit* field : {a, b}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, [this, field] { RangeEditDone(field, false); });
    }
    return group;
}

QWidget* TInterfaceSheet::BuildComPage()
{
    auto* page = new QWidget;
    AddLabel(page, QT_TR_NOOP("Verfügbare Schnittstellen"), 10, 6, 230);
    MemoPorts = new QPlainTextEdit(page);
    MemoPorts->setGeometry(10, 30, 230, 124);
    MemoPorts->setReadOnly(true);
    ButtonUpdate = new QPushButton(page);
    ButtonUpdate->setGeometry(10, 160, 130, 28);
    Captions.push_back({ButtonUpdate, QT_TR_NOOP("Aktualisieren")});
    connect(ButtonUpdate, &QPushButton::clicked, this, &TInterfaceSheet::UpdatePorts);

    auto combo = [this, page](const char* caption, int y, bool editable) {
        AddLabel(page, caption, 260, y, 80);
        auto* c = new QComboBox(page);
        c->setGeometry(340, y, 160, 24);
        c->setEditable(editable);
        if (editable)
            connect(c->lineEdit(), &QLineEdit::editingFinished, this, &TInterfaceSheet::ComboBoxEditingDone);
        connect(c, &QComboBox::activated, this, &TInterfaceSheet::ComboBoxEditingDone);
        return c;
    };
    ComboBoxPort = combo(QT_TR_NOOP("Port"), 30, true);
    for (const char* prefix : {"/dev/ttyUSB", "/dev/ttyS"})
        for (int i = 0; i < 5; ++i)
            ComboBoxPort->addItem(prefix + QString::number(i));
    ComboBoxBaudrate = combo(QT_TR_NOOP("Baudrate"), 62, true);
    for (int rate : {300, 600, 1200, 2400, 4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600})
        ComboBoxBaudrate->addItem(QString::number(rate));
    ComboBoxDatenbit = combo(QT_TR_NOOP("Datenbit"), 94, false);
    ComboBoxDatenbit->addItems({"7", "8"});
    ComboBoxParity = combo(QT_TR_NOOP("Parität"), 126, false);
    ComboBoxStoppbit = combo(QT_TR_NOOP("Stoppbit"), 158, false);
    ComboBoxStoppbit->addItems({"1", "2"});
    BuildFilterGroup(page, CheckBoxComFilter, EditComA, EditComB);
    return page;
}

QWidget* TInterfaceSheet::BuildUDPPage()
{
    auto* page = new QWidget;
    auto side = [this, page](const char* caption, int x, QComboBox*& ip, QLineEdit*& port, const QStringList& choices) {
        auto* group = new QGroupBox(page);
        group->setGeometry(x, 10, 240, 110);
        Captions.push_back({group, caption});
        AddLabel(group, QT_TR_NOOP("IP-Adresse"), 10, 32, 80);
        ip = new QComboBox(group);
        ip->setGeometry(95, 32, 135, 24);
        ip->setEditable(true);
        ip->addItems(choices);
        connect(ip->lineEdit(), &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
        connect(ip, &QComboBox::activated, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
        AddLabel(group, QT_TR_NOOP("Port"), 10, 68, 80);
        port = new QLineEdit(group);
        port->setGeometry(95, 68, 80, 24);
        connect(port, &QLineEdit::editingFinished, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
    };
    // Loopback first: nothing leaves the machine unless the user names another address.
    side(QT_TR_NOOP("Eigene Adresse"), 10, ComboBoxUDPLocalIP, EditUDPLocalPort, {"127.0.0.1", "0.0.0.0"});
    side(QT_TR_NOOP("Gegenstelle"), 264, ComboBoxUDPClientIP, EditUDPClientPort, {"127.0.0.1"});
    BuildFilterGroup(page, CheckBoxUDPFilter, EditUDPA, EditUDPB);
    return page;
}

void TInterfaceSheet::FillParity()
{
    const bool was = Filling;
    Filling = true;
    const int index = ComboBoxParity->currentIndex();
    ComboBoxParity->clear();
    for (const char* name : {QT_TR_NOOP("Keine"), QT_TR_NOOP("Gerade"), QT_TR_NOOP("Ungerade"), QT_TR_NOOP("Markierung"),
                             QT_TR_NOOP("Leerzeichen")})
        ComboBoxParity->addItem(TInterfaceSheet::tr(name));
    ComboBoxParity->setCurrentIndex(index);
    Filling = was;
}

void TInterfaceSheet::Retranslate()
{
    for (const TCaption& c : Captions) {
        const QString text = TInterfaceSheet::tr(c.Text);
        if (auto* label = qobject_cast<QLabel*>(c.Widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(c.Widget))
            group->setTitle(text);
        else if (auto* check = qobject_cast<QCheckBox*>(c.Widget))
            check->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(c.Widget))
            button->setText(text);
    }
    FillParity();
}

void TInterfaceSheet::LangUpdate()
{
    Retranslate();
    LangUpdateAll();
    // The open settings show the interface's own values again (the parity list was refilled).
    if (EditedBox && Notebook1->isVisibleTo(Form)) {
        ComPortSettingUpdate();
        UDPSettingUpdate();
    }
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
    if (box)
        box->Refresh();
    return box;
}

void TInterfaceSheet::ProcessEvents()
{
    // The connection test shows each lamp as soon as its interface was tried, without a
    // nested event loop.
    if (isVisible())
        BoxColumn->repaint();
}

void TInterfaceSheet::ClearSelection()
{
    Notebook1->hide();
    NotebookFailure->hide();
    if (MarkedBox)
        MarkedBox->SetMarked(false);
    MarkedBox = nullptr;
}

void TInterfaceSheet::Restack()
{
    int top = 1;
    for (TPortBox* b : BoxList) {
        b->move(0, top);
        top += b->height() + 1;
    }
    FrameLine->setGeometry(0, 0, ColumnWidth, BoxList.empty() ? 1 : top);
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
    TPortBox* doomed = MarkedBox;
    MarkedBox = nullptr;
    // Freeing the interface frees its box, which leaves BoxList.
    Ports.Remove(*doomed->Port);
    Restack();
    MarkProjectModified();
}

void TInterfaceSheet::BoxGone(TPortBox* box)
{
    BoxList.erase(std::remove(BoxList.begin(), BoxList.end(), box), BoxList.end());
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
    box->setFocus();
    if (TerminalConnected())
        return;
    EditedBox = box;
    Notebook1->setCurrentIndex(box->Kind - 1);
    if (box->Kind == 1)
        ComPortSettingUpdate();
    else
        UDPSettingUpdate();
    Notebook1->show();
    ShowNotebookFailure();
}

bool TInterfaceSheet::Editable() const { return EditedBox && !TerminalConnected(); }

TComPort* TInterfaceSheet::AddComPort()
{
    if (TerminalConnected())
        return nullptr;
    auto* port = &Ports.Add<TComPort>();
    port->PortName = DefaultSerialDevice(ListDevices ? ListDevices() : std::vector<std::string>{});
    if (port->Box)
        static_cast<TPortBox*>(port->Box.get())->Refresh();
    MarkProjectModified();
    return port;
}

TUDPPort* TInterfaceSheet::AddUDPPort()
{
    if (TerminalConnected())
        return nullptr;
    auto* port = &Ports.Add<TUDPPort>();
    if (port->Box)
        static_cast<TPortBox*>(port->Box.get())->Refresh();
    MarkProjectModified();
    return port;
}

// ---- settings ----

void TInterfaceSheet::ComPortSettingUpdate()
{
    if (!EditedBox || EditedBox->Kind != 1)
        return;
    auto* com = static_cast<TComPort*>(EditedBox->Port);
    Filling = true;
    ComboBoxPort->setEditText(QString::fromStdString(com->PortName));
    ComboBoxBaudrate->setEditText(QString::number(com->BaudRate));
    ComboBoxDatenbit->setCurrentIndex(com->DataBits == 7 ? 0 : com->DataBits == 8 ? 1 : -1);
    const char* letter = std::find(std::begin(ParityLetters), std::end(ParityLetters), com->Parity);
    ComboBoxParity->setCurrentIndex(letter == std::end(ParityLetters) ? -1 : static_cast<int>(letter - ParityLetters));
    ComboBoxStoppbit->setCurrentIndex(com->StopBits == 0 ? 0 : com->StopBits == 2 ? 1 : -1);
    CheckBoxComFilter->setChecked(com->FilterActive);
    EditComA->setText("#" + QString::number(com->FilterLow));
    EditComB->setText("#" + QString::number(com->FilterHigh));
    Filling = false;
    CheckBoxFilterChange(com->FilterActive);
}

void TInterfaceSheet::UDPSettingUpdate()
{
    if (!EditedBox || EditedBox->Kind != 2)
        return;
    auto* udp = static_cast<TUDPPort*>(EditedBox->Port);
    Filling = true;
    ComboBoxUDPLocalIP->setEditText(QString::fromStdString(udp->LocalIp));
    EditUDPLocalPort->setText(QString::fromStdString(udp->LocalPort));
    ComboBoxUDPClientIP->setEditText(QString::fromStdString(udp->ClientIp));
    EditUDPClientPort->setText(QString::fromStdString(udp->ClientPort));
    CheckBoxUDPFilter->setChecked(udp->FilterActive);
    EditUDPA->setText("#" + QString::number(udp->FilterLow));
    EditUDPB->setText("#" + QString::number(udp->FilterHigh));
    Filling = false;
    CheckBoxFilterChange(udp->FilterActive);
}

void TInterfaceSheet::SettingEdited()
{
    MarkProjectModified();
    EditedBox->HideLamp();
    EditedBox->Port->Failure = {};
    EditedBox->ShowFailure();
    EditedBox->Refresh();
}

void TInterfaceSheet::ComboBoxEditingDone()
{
    if (Filling || !Editable() || EditedBox->Kind != 1)
        return;
    auto* com = static_cast<TComPort*>(EditedBox->Port);
    const std::string name = ComboBoxPort->currentText().toStdString();
    bool valid = false;
    const int32_t baud = StrToIntCheck(ComboBoxBaudrate->currentText().toStdString(), valid);
    const int32_t dataBits = ComboBoxDatenbit->currentIndex() == 0 ? 7 : ComboBoxDatenbit->currentIndex() == 1 ? 8 : com->DataBits;
    const int parity = ComboBoxParity->currentIndex();
    const int stop = ComboBoxStoppbit->currentIndex();
    const bool changed = name != com->PortName || (valid && baud != com->BaudRate) || dataBits != com->DataBits ||
                         (parity >= 0 && ParityLetters[parity] != com->Parity) ||
                         (stop >= 0 && (stop == 0 ? 0 : 2) != com->StopBits);
    com->PortName = name;
    if (valid)
        com->BaudRate = baud;
    com->DataBits = dataBits;
    if (parity >= 0 && parity < static_cast<int>(std::size(ParityLetters)))
        com->Parity = ParityLetters[parity];
    if (stop >= 0)
        com->StopBits = stop == 0 ? 0 : 2;
    // An invalid baud rate stays visible as it was before.
    if (!valid) {
        Filling = true;
        ComboBoxBaudrate->setEditText(QString::number(com->BaudRate));
        Filling = false;
    }
    if (changed)
        SettingEdited();
    else
        EditedBox->Refresh();
}

void TInterfaceSheet::ParamsUDPPortEditingDone()
{
    if (Filling || !Editable() || EditedBox->Kind != 2)
        return;
    auto* udp = static_cast<TUDPPort*>(EditedBox->Port);
    const std::string texts[] = {ComboBoxUDPLocalIP->currentText().toStdString(), EditUDPLocalPort->text().toStdString(),
                                 ComboBoxUDPClientIP->currentText().toStdString(), EditUDPClientPort->text().toStdString()};
    const bool changed = texts[0] != udp->LocalIp || texts[1] != udp->LocalPort || texts[2] != udp->ClientIp ||
                         texts[3] != udp->ClientPort;
    udp->LocalIp = texts[0];
    udp->LocalPort = texts[1];
    udp->ClientIp = texts[2];
    udp->ClientPort = texts[3];
    if (changed)
        SettingEdited();
    else
        EditedBox->Refresh();
}

void TInterfaceSheet::CheckBoxFilterChange(bool on)
{
    Notebook1->resize(Notebook1->width(), on ? NotebookHeightFiltered : NotebookHeightPlain);
    ShowNotebookFailure();
    if (Filling || !Editable())
        return;
    if (EditedBox->Port->FilterActive != on)
        MarkProjectModified();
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
    field->setText(withHash ? "#" + QString::number(n) : QString::number(n));
    int32_t& bound = field == EditComA || field == EditUDPA ? EditedBox->Port->FilterLow : EditedBox->Port->FilterHigh;
    if (bound != n)
        MarkProjectModified();
    bound = n;
    EditedBox->Refresh();
}

void TInterfaceSheet::ShowNotebookFailure()
{
    const QString reason = EditedBox && Notebook1->isVisibleTo(Form) ? FailureText(*EditedBox->Port) : QString();
    NotebookFailure->setText(reason);
    NotebookFailure->setGeometry(Notebook1->x(), Notebook1->y() + Notebook1->height() + 6, Notebook1->width(), 22);
    NotebookFailure->setVisible(!reason.isEmpty());
}

void TInterfaceSheet::UpdatePorts()
{
    const std::vector<std::string> names = ListDevices ? ListDevices() : std::vector<std::string>{};
    MemoPorts->clear();
    QStringList lines;
    for (std::size_t i = 0; i < names.size() && i < MaxListedDevices; ++i)
        lines << QString::fromStdString(names[i]);
    MemoPorts->setProperty("empty", lines.isEmpty());
    MemoPorts->setPlainText(lines.isEmpty() ? TInterfaceSheet::tr("Keine Schnittstellen verfügbar") : lines.join('\n'));
}

bool TInterfaceSheet::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Form || watched == BoxColumn) && event->type() == QEvent::MouseButtonPress) {
        // A click beside the boxes ends the marking.
        Unmark();
        return false;
    }
    if (watched == Form && event->type() == QEvent::Resize) {
        Restack();
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || !(field == EditComA || field == EditComB || field == EditUDPA || field == EditUDPB))
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Only the number is edited.
        if (field->text().startsWith('#'))
            field->setText(field->text().mid(1));
        break;
    case QEvent::FocusOut:
        RangeEditDone(field, true);
        break;
    case QEvent::KeyPress: {
        // Digits and backspace; every other typed character is swallowed.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || text.isEmpty())
            break;
        const QChar c = text.front();
        if (c.isPrint() && !(c.unicode() >= '0' && c.unicode() <= '9'))
            return true;
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
