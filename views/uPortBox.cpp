/*
 * Draws the box of one interface and keeps its labels, lamp and height in step with the port it
 * points to. The base class builds the widgets and tells the column about creation, clicks, the
 * Delete key and failure changes; a subclass supplies title and settings line through Title() and
 * Info(). Text flows from port to labels when a method such as Refresh() or ShowFailure() is
 * called, so a changed port shows nothing new until then. The subclass constructors leave the
 * settings line empty: Refresh() has to follow.
 */
#include "views/uPortBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "painters/uToolkitBridge.h"
#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "views/uInterfaceColors.h"
#include "views/uPortFailureText.h"

namespace {

constexpr int LampWidth = 6;

// The 44 x 12 picture of a kind: its name in a small frame.
QPixmap KindPicture(const QString& name)
{
    QPixmap pix(44, 12);
    pix.fill(ToQColor(TPortBox::NormalColor));
    QPainter p(&pix);
    p.setPen(QColor(0x40, 0x40, 0x40));
    // With a one pixel pen Qt draws the right and bottom edges at x + width and y + height, so 43
    // x 11 reaches the last column and row of the 44 x 12 picture.
    p.drawRect(0, 0, 43, 11);
    QFont f("DejaVu Sans");
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 44, 12), Qt::AlignCenter, name);
    return pix;
}

} // namespace

// The subclass part doesn't exist yet while this runs, and Title() and Info() are pure virtual
// here: BoxCreated() must not lead to them, and the subclasses set picture and title in their own
// constructors.
TPortBox::TPortBox(IPortBoxColumn& column, TQDPort& port, int kind)
    : QWidget(column.ColumnWidget()), Kind(kind), Port(&port), Column(column)
{
    setFocusPolicy(Qt::ClickFocus);
    resize(BoxWidth, BoxHeight);
    TitleLabel = new QLabel(this);
    TitleLabel->setGeometry(55, 5, 180, 20);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    InfoLabel = new QLabel(this);
    // 352 - 55 - 6 - 4 = 287 pixels: the line ends 4 pixels short of the lamp, which starts at
    // 346.
    InfoLabel->setGeometry(55, 30, BoxWidth - 55 - LampWidth - 4, 20);
    FilterLabel = new QLabel("50 - 999", this);
    FilterLabel->setGeometry(240, 5, 100, 20);
    FilterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Icon = new QLabel(this);
    Icon->setGeometry(5, 20, 44, 12);
    Lamp = new QWidget(this);
    Lamp->setGeometry(width() - LampWidth, 0, LampWidth, height());
    Lamp->hide();
    FailureLabel = new QLabel(this);
    FailureLabel->setGeometry(5, 51, BoxWidth - 10 - LampWidth, 20);
    PaintFailureText(FailureLabel);
    FailureLabel->hide();
    column.BoxCreated(this);
    show();
}

// The subclass part is already destroyed here, so BoxGone() can't reach a kind's overrides through
// this pointer.
TPortBox::~TPortBox() { Column.BoxGone(this); }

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
    PaintBackground(Lamp, color);
    Lamp->show();
    ShowFailure();
}

void TPortBox::HideLamp() { Lamp->hide(); }

// isVisibleTo() asks whether the lamp would show if the box did, so the answer holds while the
// page is hidden. It takes a non-const widget, hence the cast.
bool TPortBox::LampShown() const { return Lamp->isVisibleTo(const_cast<TPortBox*>(this)); }

// A failure takes precedence over the refused senders; their count stays stored and shows again
// once Failure is None.
QString TPortBox::ReasonText() const
{
    const QString failure = FailureText(*Port);
    return failure.isEmpty() ? RefusedSendersText(RefusedCount, RefusedSender) : failure;
}

void TPortBox::ShowRefusedSenders(long long count, const std::string& latest)
{
    RefusedCount = count;
    RefusedSender = latest;
    ShowFailure();
}

void TPortBox::ShowFailure()
{
    const QString reason = ReasonText();
    FailureLabel->setText(reason);
    FailureLabel->setVisible(!reason.isEmpty());
    Lamp->setToolTip(reason);
    // 55 or 73 pixels plus the kind's own controls. The geometry changes only with the height, but
    // the column is told either way.
    const int h = (reason.isEmpty() ? BoxHeight : FailureBoxHeight) + ControlsHeight();
    const bool resized = height() != h;
    if (resized) {
        resize(width(), h);
        Lamp->setGeometry(width() - LampWidth, 0, LampWidth, h);
        Resized();
    }
    Column.BoxFailureShown(this, resized);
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
        Column.BoxClick(this);
}

// The click focus set in the constructor brings keys here. Keys other than Delete go on to
// QWidget, which lets the parent have them.
void TPortBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // The box may be freed here: nothing of it is used afterwards.
        IPortBoxColumn& column = Column;
        column.DeleteMarked();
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

TPBCom::TPBCom(IPortBoxColumn& column, TComPort& port) : TPortBox(column, port, 1)
{
    Icon->setPixmap(KindPicture("COM"));
    TitleLabel->setText(Title());
}

QString TPBCom::Title() const { return tr("Serielle Schnittstelle"); }

QString TPBCom::Info() const
{
    auto* com = static_cast<TComPort*>(Port);
    return QString::fromStdString(com->PortName) + " | " + QString::number(com->BaudRate) + " |";
}

TPBUDP::TPBUDP(IPortBoxColumn& column, TUDPPort& port) : TPortBox(column, port, 2)
{
    Icon->setPixmap(KindPicture("UDP"));
    TitleLabel->setText(Title());
}

QString TPBUDP::Title() const { return tr("IP/UDP Socket"); }

QString TPBUDP::Info() const
{
    auto* udp = static_cast<TUDPPort*>(Port);
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    return q(udp->LocalIp) + " /" + q(udp->LocalPort) + " | " + q(udp->ClientIp) + " /" + q(udp->ClientPort) + " |";
}

TPBTCP::TPBTCP(IPortBoxColumn& column, TTCPPort& port) : TPortBox(column, port, 3)
{
    Icon->setPixmap(KindPicture("TCP"));
    TitleLabel->setText(Title());
}

void TPBTCP::Refresh()
{
    TitleLabel->setText(Title());
    TPortBox::Refresh();
}

void TPBTCP::ShowPeers(int connected, long long refused)
{
    Peers = connected;
    Refused = refused;
    InfoLabel->setText(Info());
}

QString TPBTCP::Title() const
{
    return static_cast<TTCPPort*>(Port)->Role == TTCPPort::roleServer ? tr("TCP-Server") : tr("TCP-Client");
}

QString TPBTCP::Info() const
{
    auto* tcp = static_cast<TTCPPort*>(Port);
    QString info = QString::fromStdString(tcp->Host) + ":" + QString::fromStdString(tcp->Port) + " |";
    if (tcp->Role == TTCPPort::roleServer && tcp->Connected) {
        // Peers is -1 until the first ShowPeers() and is then shown as 0. With 2 peers and 1
        // refused the line ends in "Gegenstellen: 2, abgewiesen: 1".
        info += " " + tr("Gegenstellen: %1").arg(std::max(0, Peers));
        if (Refused > 0)
            info += ", " + tr("abgewiesen: %1").arg(Refused);
    }
    return info;
}

TPBMQTT::TPBMQTT(IPortBoxColumn& column, TMQTTPort& port) : TPortBox(column, port, 4)
{
    Icon->setPixmap(KindPicture("TCP"));
    TitleLabel->setText(Title());
}

QString TPBMQTT::Title() const { return tr("MQTT-Broker"); }

QString TPBMQTT::Info() const
{
    auto* mqtt = static_cast<TMQTTPort*>(Port);
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    const QString mode = mqtt->Mode == TMQTTPort::modeValues ? tr("Werte") : tr("Befehle");
    return q(mqtt->Host) + ":" + q(mqtt->Port) + " | " + q(mqtt->TopicIn) + " → " + q(mqtt->TopicOut) + " | " + mode;
}
