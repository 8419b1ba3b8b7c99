/*
 * Draws a row of page tabs and keeps one of them selected. A left press on a tab reaches the bar
 * as a signal carrying the tab's index; the bar swaps the active state, lays the row out again and
 * then announces the change. The tabs paint from two ready pictures, which are redrawn when their
 * caption or size changes, so a mere change of state needs just a repaint.
 */
#include "sheets/uTabBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor TabOutline(0x8F, 0x8F, 0x8F);
const QColor BarColor(0xC0, 0xC0, 0xC0);
} // namespace

TTabElement::TTabElement(QWidget* parent, int pageIndex) : QWidget(parent), PageIndex(pageIndex) {}

void TTabElement::SetCaption(const QString& caption)
{
    if (CaptionText == caption)
        return;
    CaptionText = caption;
    DrawLooks();
    update();
}

void TTabElement::SetActive(bool active)
{
    if (IsActive == active)
        return;
    IsActive = active;
    update();
}

// Renders both looks at the current size and does nothing while the tab has no area, since a
// painter cannot work on an empty pixmap; the resize that gives it an area calls this again.
void TTabElement::DrawLooks()
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    InactiveLook = QPixmap(w, h);
    {
        QPainter p(&InactiveLook);
        for (int y = 0; y < h; ++y) {
            // The grey falls slowly at first, from 245 in rows 0 to 2 to 221 in row 10, then from
            // 220 in row 11 to 205 in row h - 2. The test of h > 13 keeps the divisor above zero.
            int grey;
            if (y <= 10)
                grey = 245 - 3 * std::max(0, y - 2);
            else
                grey = 220 - (h > 13 ? 15 * (y - 11) / (h - 13) : 0);
            p.setPen(QColor(grey, grey, grey));
            p.drawLine(0, y, w - 1, y);
        }
        p.setPen(TabOutline);
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, CaptionText);
    }
    ActiveLook = QPixmap(w, h);
    {
        QPainter p(&ActiveLook);
        p.fillRect(0, 0, w, h, Qt::white);
        p.setPen(TabOutline);
        p.drawLine(0, h - 1, 0, 0);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, CaptionText);
    }
}

void TTabElement::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, IsActive ? ActiveLook : InactiveLook);
}

void TTabElement::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit pressed(PageIndex);
}

void TTabElement::resizeEvent(QResizeEvent*)
{
    DrawLooks();
}

TTabBar::TTabBar(QWidget* parent, int tabCount)
    : QWidget(parent), TabCount(tabCount), Captions(tabCount), Widths(tabCount, 100), Lefts(tabCount, 0), Shown(tabCount, true)
{
    for (int i = 0; i < TabCount; ++i) {
        auto* e = new TTabElement(this, i);
        connect(e, &TTabElement::pressed, this, &TTabBar::SelectPage);
        TabElements.push_back(e);
    }
    if (TabCount > 0)
        TabElements[0]->SetActive(true);
}

void TTabBar::SetCaption(int index, const QString& caption)
{
    if (index < 0 || index >= TabCount)
        return;
    Captions[index] = caption;
    TabElements[index]->SetCaption(caption);
}

void TTabBar::SetTabShown(int index, bool shown)
{
    if (index < 0 || index >= TabCount)
        return;
    Shown[index] = shown;
    ArrangeTabs();
    // The window makes room for the row (it learns of it through a layout request).
    updateGeometry();
}

// Must match the steps of ArrangeTabs: three shown tabs of width 100 give 2 + 3 * 101 + 2 = 307,
// and the last one, if active, ends at 306.
int TTabBar::NaturalWidth() const
{
    int width = 2;
    for (int i = 0; i < TabCount; ++i)
        if (Shown[i])
            width += Widths[i] + 1;
    return width + 2;
}

QSize TTabBar::minimumSizeHint() const { return QSize(NaturalWidth(), height()); }

void TTabBar::ArrangeTabs()
{
    const int h = height();
    int left = 2;
    for (int i = 0; i < TabCount; ++i) {
        // A hidden tab gets a left edge but takes no room, so the next shown tab starts at the
        // same place.
        Lefts[i] = left;
        TTabElement* e = TabElements[i];
        e->setVisible(Shown[i]);
        if (!Shown[i])
            continue;
        // The active tab grows by 2 pixels on both sides and 4 at the top, so it has to be raised
        // above the neighbours it overlaps.
        if (i == Active) {
            e->setGeometry(Lefts[i] - 2, 0, Widths[i] + 4, h);
            e->raise();
        } else {
            e->setGeometry(Lefts[i], 4, Widths[i], h - 4);
        }
        left += Widths[i] + 1;
    }
    update();
}

void TTabBar::SelectPage(int index)
{
    if (index == Active || index < 0 || index >= TabCount)
        return;
    TabElements[Active]->SetActive(false);
    Active = index;
    TabElements[Active]->SetActive(true);
    // Resizes both the old and the new active tab, which redraws their looks. The signal comes
    // last, so listeners already see the new index and layout.
    ArrangeTabs();
    emit changed(Active);
}

void TTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), BarColor);
    p.setPen(TabOutline);
    // The tabs are children and paint over this line; the white active tab interrupts it.
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TTabBar::resizeEvent(QResizeEvent*)
{
    ArrangeTabs();
}
