#include "propedit/uPropertyForm.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "painters/uToolkitBridge.h"
#include "propedit/uPropertyEditor.h"

namespace {
constexpr uint32_t RowBoxColor = 0xF0F0F0;
}

TPropertyForm::TPropertyForm(QWidget* panel) : QWidget(panel), PanelWidget(panel)
{
    QLayout* host = panel->layout();
    if (!host) {
        host = new QVBoxLayout(panel);
        host->setContentsMargins(0, 0, 0, 0);
    }
    host->addWidget(this);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(0);
    setFont(panel->font());
    panel->resize(TPropertyEditor::PanelWidth, panel->height());
    panel->hide();
    if (QWidget* area = panel->parentWidget())
        area->installEventFilter(this);
    Replace();
}

QScrollArea* TPropertyForm::CreateRowBox()
{
    auto* box = new QScrollArea(this);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(false);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, ToQColor(RowBoxColor));
    box->setPalette(pal);
    box->setAutoFillBackground(true);
    auto* rows = new QWidget;
    rows->setPalette(pal);
    rows->setAutoFillBackground(true);
    rows->resize(TEEEintrag::RowWidth, 0);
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

void TPropertyForm::Replace()
{
    QWidget* area = PanelWidget->parentWidget();
    if (!area)
        return;
    const int top = PanelWidget->y();
    const int left = OnLeft ? 0 : area->width() - TPropertyEditor::PanelWidth;
    PanelWidget->setGeometry(left, top, TPropertyEditor::PanelWidth, std::max(0, area->height() - top));
}

bool TPropertyForm::eventFilter(QObject* watched, QEvent* event)
{
    // Anchored top and bottom and to its side: follows the work area's size.
    if (event->type() == QEvent::Resize && watched == PanelWidget->parentWidget())
        Replace();
    return QWidget::eventFilter(watched, event);
}

