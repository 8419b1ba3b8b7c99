/*
 * Keeps the panel against one edge of its parent and reports geometry changes of one watched
 * widget. Its event filter serves both: a resize of the parent makes Replace compute the panel's
 * place again from OnLeft, and a move or resize of the watched widget is emitted as ObjectMoved.
 * The row boxes share the form's layout and start hidden.
 */
#include "propedit/uPropertyForm.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "painters/uToolkitBridge.h"

namespace {
constexpr uint32_t RowBoxColor = 0xF0F0F0;
}

TPropertyForm::TPropertyForm(QWidget* panel) : QWidget(panel), PanelWidget(panel)
{
    QLayout* host = panel->layout();
    // A widget can have only one layout, so an existing one is used.
    if (!host) {
        host = new QVBoxLayout(panel);
        host->setContentsMargins(0, 0, 0, 0);
    }
    host->addWidget(this);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(0);
    setFont(panel->font());
    panel->resize(PanelWidth, panel->height());
    panel->hide();
    // The panel needs its parent by now, because the filter that follows the parent's size is
    // installed only here.
    if (QWidget* area = panel->parentWidget())
        area->installEventFilter(this);
    Replace();
}

QScrollArea* TPropertyForm::CreateRowBox(int rowsWidth)
{
    auto* box = new QScrollArea(this);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(false);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, ToQColor(RowBoxColor));
    box->setPalette(pal);
    box->setAutoFillBackground(true);
    // Has no parent yet because setWidget takes ownership. As the box does not resize it, it stays
    // 0 high until rows are added.
    auto* rows = new QWidget;
    rows->setPalette(pal);
    rows->setAutoFillBackground(true);
    rows->resize(rowsWidth, 0);
    box->setWidget(rows);
    box->hide();
    layout()->addWidget(box);
    return box;
}

void TPropertyForm::PlacePanel(bool onLeft)
{
    OnLeft = onLeft;
    Replace();
}

int TPropertyForm::PanelLeftFor(int left, int width, int clientWidth)
{
    // With a client width of 1000, an object at 650 and 100 wide ends at 750, past 600, and gives
    // 0. One at 300 and 500 wide also passes 600 but starts within the left 400, so the result is
    // 600.
    if (left > PanelWidth && left + width > clientWidth - PanelWidth)
        return 0;
    return clientWidth - PanelWidth;
}

void TPropertyForm::Watch(QObject* object)
{
    if (Watched)
        Watched->removeEventFilter(this);
    // Null or an object that is not a widget leaves nothing watched.
    Watched = qobject_cast<QWidget*>(object);
    if (Watched)
        Watched->installEventFilter(this);
}

void TPropertyForm::Replace()
{
    QWidget* area = PanelWidget->parentWidget();
    if (!area)
        return;
    const int top = PanelWidget->y();
    const int left = OnLeft ? 0 : area->width() - PanelWidth;
    // A panel top below the parent's bottom edge gives height 0, not a negative one.
    PanelWidget->setGeometry(left, top, PanelWidth, std::max(0, area->height() - top));
}

bool TPropertyForm::eventFilter(QObject* watched, QEvent* event)
{
    // Anchored top and bottom and to its side: follows the work area's size.
    if (event->type() == QEvent::Resize && watched == PanelWidget->parentWidget())
        Replace();
    const bool geometry = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (geometry && Watched && watched == Watched.data())
        emit ObjectMoved(watched);
    return QWidget::eventFilter(watched, event);
}

