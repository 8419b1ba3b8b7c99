/*
 * Shows the sheets as a scrollable strip of tabs between two arrows, with a context menu and an
 * edit field for renaming. The strip does not change the list of sheets itself: clicks and menu
 * actions go out through callbacks, a new name goes to the sheet, and Sync then copies captions,
 * count and current sheet back into the tabs. Tabs are slots matched to sheets by position, not
 * bound to a particular sheet. The layout starts at a first visible tab, and the tabs' active
 * states must be up to date before it runs, because the active tab is placed wider.
 */
#include "sheets/uTabLeiste.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "painters/uToolkitBridge.h"
#include "sheets/uSheet.h"

namespace {

const QColor Outline(0x80, 0x80, 0x80);
const QColor InnerLine(0xA0, 0xA0, 0xA0);
constexpr int ArrowWidth = 21;

// The strip's texts, in the catalogue context "utableiste" (with the sheets' given names).
struct TTabText {
    Q_DECLARE_TR_FUNCTIONS(utableiste)
};

QFont Bold(QFont f)
{
    f.setBold(true);
    return f;
}

// A tab's outline: hanging from the strip's top edge, narrowing towards the bottom.
QPolygon TabShape(int w, int h, int slant)
{
    // For w = 100, h = 20 and slant = 10 the corners are (0,0), (10,19), (89,19) and (99,0).
    return QPolygon({QPoint(0, 0), QPoint(slant, h - 1), QPoint(w - 1 - slant, h - 1), QPoint(w - 1, 0)});
}

// Relative luminance of an sRGB colour ($00BBGGRR), 0 for black to 1 for white.
double Luminance(uint32_t colour)
{
    auto linear = [](uint32_t byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) + 0.0722 * linear((colour >> 16) & 0xFF);
}

// The fill is drawn without a pen and the edges as separate lines, because a polygon outline could
// not leave the top open for the active tab.
void DrawTab(QPainter& p, int w, int h, int slant, const QColor& fill, bool active)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(TabShape(w, h, slant));
    p.setPen(Outline);
    p.drawLine(0, 0, slant, h - 1);
    p.drawLine(slant, h - 1, w - 1 - slant, h - 1);
    p.drawLine(w - 1 - slant, h - 1, w - 1, 0);
    p.setPen(InnerLine);
    p.drawLine(1, 0, slant + 1, h - 2);
    p.drawLine(w - 2 - slant, h - 2, w - 2, 0);
    // The active tab is open at the top, joined to the sheet above it.
    if (!active) {
        p.setPen(Outline);
        p.drawLine(0, 0, w - 1, 0);
    }
}

} // namespace

// The limit is about 0.179. Pure red has a luminance of 0.2126 and gets black text, pure blue has
// 0.0722 and gets white.
uint32_t CaptionColourOn(uint32_t fill)
{
    // Black or white, whichever contrasts more with the fill: the contrast ratios
    // (L + 0.05) / 0.05 against black and 1.05 / (L + 0.05) against white are equal at
    // L = sqrt(0.0525) - 0.05.
    return Luminance(fill) > std::sqrt(0.0525) - 0.05 ? 0x000000 : 0xFFFFFF;
}

// ---- tab ----

TTab::TTab(TTabLeiste* strip) : QWidget(strip), Strip(strip) {}

void TTab::SetCaption(const QString& caption)
{
    if (Caption == caption)
        return;
    Caption = caption;
    UpdateToolTip();
    update();
}

// The part between the two slanted edges: a tab 100 wide with a slant of 10 has 80 pixels for
// text, starting at 10. A tab narrower than both slants has room 0 instead of a negative width.
QRect TTab::CaptionRoom() const { return QRect(Strip->Slant, 0, std::max(0, width() - 2 * Strip->Slant), height()); }

QString TTab::ShownCaption() const
{
    // A name too long for the tab ends in "…" rather than in half a letter.
    const QFontMetrics metrics(Active ? Bold(font()) : font());
    return metrics.elidedText(Caption, Qt::ElideRight, CaptionRoom().width());
}

void TTab::UpdateToolTip()
{
    // The whole name is always at hand when the tab shows only its beginning.
    setToolTip(ShownCaption() == Caption ? QString() : Caption);
}

void TTab::SetActive(bool active)
{
    if (Active == active)
        return;
    Active = active;
    // The active caption is bold and so wider, which can change whether it is cut off; the tooltip
    // depends on that and must be worked out after Active is set.
    UpdateToolTip();
    update();
}

void TTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateToolTip();
}

// Measured in bold whether or not the tab is active, so selecting a tab does not shift the ones
// after it. LayoutFrom adds one more Slant to the active tab, which leaves its caption the text
// width plus 6 pixels unless the clamp applies.
int TTab::NaturalWidth() const
{
    const int text = QFontMetrics(Bold(font())).horizontalAdvance(Caption);
    return std::clamp(Strip->Slant + 6 + text, TTabLeiste::MinTabWidth, TTabLeiste::MaxTabWidth);
}

void TTab::paintEvent(QPaintEvent*)
{
    // Drawn off-screen first, then shown in one piece.
    QPixmap look(size());
    // The picture covers the tab's whole rectangle, so the corners beside the slanted edges need
    // the strip's colour.
    look.fill(ToQColor(TTabLeiste::StripColour));
    {
        QPainter p(&look);
        const QColor fill = ToQColor(Active ? Strip->TabColour : TTabLeiste::InactiveColour);
        DrawTab(p, width(), height(), Strip->Slant, fill, Active);
        p.setFont(Active ? Bold(font()) : font());
        // The active tab takes the sheet's colour, which may be dark.
        p.setPen(ToQColor(Active ? CaptionColourOn(Strip->TabColour) : 0x000000));
        p.drawText(CaptionRoom(), Qt::AlignHCenter | Qt::AlignVCenter, ShownCaption());
    }
    QPainter(this).drawPixmap(0, 0, look);
}

void TTab::mousePressEvent(QMouseEvent* event)
{
    // Global coordinates stay comparable between press and release even if the tab is laid out
    // anew in between.
    PressPos = event->globalPosition().toPoint();
    PressButton = event->button();
    Moved = false;
    // A tab does not take the focus when pressed, so the press alone would not end an open rename.
    Strip->FinishRename();
}

void TTab::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint d = event->globalPosition().toPoint() - PressPos;
    // Once set, this holds until the next press: a pointer that leaves the tolerance and comes
    // back no longer makes a click.
    if (std::abs(d.x()) > TTabLeiste::ClickSlop || std::abs(d.y()) > TTabLeiste::ClickSlop)
        Moved = true;
}

void TTab::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton pressed = PressButton;
    PressButton = Qt::NoButton;
    // The released button must be the one pressed last, so pressing a second button meanwhile
    // cancels the click of the first.
    if (!Moved && event->button() == pressed)
        Strip->TabClicked(this, pressed, event->globalPosition().toPoint());
}

// ---- arrows and spacer ----

TTabArrow::TTabArrow(TTabLeiste* strip, bool right) : QWidget(strip), Right(right), Strip(strip)
{
    // The size is needed before the first layout: LayoutFrom places the spacer by the left arrow's
    // width before it sets that arrow's geometry.
    resize(ArrowWidth, TTabLeiste::StripHeight);
}

// Affects the look alone. An inactive arrow still takes clicks, and PageLeft and PageRight then
// find nothing to scroll.
void TTabArrow::SetActive(bool active)
{
    if (Active == active)
        return;
    Active = active;
    update();
}

void TTabArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(TTabLeiste::StripColour));
    p.setPen(Outline);
    p.drawLine(0, 0, width() - 1, 0);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Active ? QColor(0x30, 0x30, 0x30) : QColor(0xB0, 0xB0, 0xB0));
    const int cx = width() / 2, cy = height() / 2;
    const QPolygon arrow = Right ? QPolygon({QPoint(cx - 3, cy - 5), QPoint(cx + 3, cy), QPoint(cx - 3, cy + 5)})
                                 : QPolygon({QPoint(cx + 3, cy - 5), QPoint(cx - 3, cy), QPoint(cx + 3, cy + 5)});
    p.drawPolygon(arrow);
}

void TTabArrow::mouseReleaseEvent(QMouseEvent* event)
{
    // The arrow receives the release even when the pointer has left it, so dragging away before
    // letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (Right)
        Strip->PageRight();
    else
        Strip->PageLeft();
}

TTabDummy::TTabDummy(TTabLeiste* strip) : QWidget(strip), Strip(strip) {}

void TTabDummy::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(TTabLeiste::StripColour));
    p.setPen(Outline);
    p.drawLine(0, 0, width() - 1, 0);
    // The first tab begins here when it is in view: its slanted left edge reaches into the
    // spacer.
    if (Strip->FirstVisible == 0 && !Strip->Tabs.empty()) {
        const TTab* first = Strip->Tabs.front();
        const uint32_t fill = first->Active ? Strip->TabColour : TTabLeiste::InactiveColour;
        // Both positions are in strip coordinates; the difference moves the painter to the tab's
        // origin. With Slant 10 an active first tab lies at 31 and the spacer at 21, so drawing
        // starts at 10.
        const int start = first->x() - x();
        p.translate(start, 0);
        DrawTab(p, first->width(), height(), Strip->Slant, ToQColor(fill), first->Active);
    }
}

// ---- strip ----

TTabLeiste::TTabLeiste(QWidget* parent, TSheetOrder& order) : QWidget(parent), Order(order)
{
    setAutoFillBackground(false);
    resize(parent ? parent->width() : 400, StripHeight);
    LeftArrow = new TTabArrow(this, false);
    RightArrow = new TTabArrow(this, true);
    Dummy = new TTabDummy(this);
    RenameEdit = new QLineEdit(this);
    RenameEdit->setFrame(false);
    RenameEdit->setAlignment(Qt::AlignCenter);
    RenameEdit->hide();
    connect(RenameEdit, &QLineEdit::editingFinished, this, [this] { FinishRename(); });

    TabMenu = new QMenu(this);
    ActionNew = TabMenu->addAction(QString());
    ActionDelete = TabMenu->addAction(QString());
    TabMenu->addSeparator();
    ActionLeft = TabMenu->addAction(QString());
    ActionRight = TabMenu->addAction(QString());
    TabMenu->addSeparator();
    ActionRename = TabMenu->addAction(QString());
    connect(ActionNew, &QAction::triggered, this, [this] { AddTab(); });
    // The tab is looked up when the action fires. If it has left the strip, IndexOf gives -1,
    // which the delete, move and rename methods all reject.
    connect(ActionDelete, &QAction::triggered, this, [this] { DeleteTab(IndexOf(MenuTab)); });
    connect(ActionLeft, &QAction::triggered, this, [this] { MoveTabLeft(IndexOf(MenuTab)); });
    connect(ActionRight, &QAction::triggered, this, [this] { MoveTabRight(IndexOf(MenuTab)); });
    connect(ActionRename, &QAction::triggered, this, [this] { RenameTab(IndexOf(MenuTab)); });
    // The actions were created without text, so they must exist before this call; Sync in turn
    // needs the arrows, the spacer and the edit field.
    UpdateLanguage();
    Sync();
}

void TTabLeiste::UpdateLanguage()
{
    ActionNew->setText(TTabText::tr("Neues Blatt"));
    ActionDelete->setText(TTabText::tr("Blatt Löschen"));
    ActionLeft->setText(TTabText::tr("Nach Links"));
    ActionRight->setText(TTabText::tr("Nach Rechts"));
    ActionRename->setText(TTabText::tr("Umbenennen"));
}

void TTabLeiste::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateLanguage();
    QWidget::changeEvent(event);
}

int TTabLeiste::IndexOf(const TTab* tab) const
{
    const auto it = std::find(Tabs.begin(), Tabs.end(), tab);
    return it == Tabs.end() ? -1 : static_cast<int>(it - Tabs.begin());
}

QString TTabLeiste::GetCaption(int index) const
{
    if (index < 0 || index >= static_cast<int>(Tabs.size()))
        return QStringLiteral("-");
    return Tabs[index]->Caption;
}

void TTabLeiste::SetCaption(int index, const QString& text)
{
    // Both lists are checked because Sync keeps one tab even when there is no sheet.
    if (index < 0 || index >= static_cast<int>(Tabs.size()) || index >= static_cast<int>(Order.Sheets.size()))
        return;
    // The sheet keeps the name; the tab follows through Sync.
    Order.Sheets[index]->SetCaption(text.toStdString());
}

void TTabLeiste::SetTabColour(uint32_t colour)
{
    if (TabColour == colour)
        return;
    TabColour = colour;
    for (TTab* tab : Tabs)
        tab->update();
    // The spacer draws part of the first tab, possibly in this colour.
    Dummy->update();
}

// Brings the tabs in line with the sheets without calling OnChange, so it can run in answer to a
// selection without starting another. At least one tab stays, since the layout relies on a
// non-empty list.
void TTabLeiste::Sync()
{
    const std::size_t n = std::max<std::size_t>(1, Order.Sheets.size());
    while (Tabs.size() < n) {
        auto* tab = new TTab(this);
        tab->resize(150, height());
        Tabs.push_back(tab);
    }
    // Tabs go from the end whichever sheet was deleted: if the first of three sheets goes, the
    // third tab is removed and the other two take over the remaining captions.
    while (Tabs.size() > n) {
        delete Tabs.back();
        Tabs.pop_back();
    }
    for (std::size_t i = 0; i < Order.Sheets.size(); ++i) {
        Tabs[i]->SetCaption(QString::fromStdString(Order.Sheets[i]->Caption));
    }
    // Without a current sheet in the list the first tab counts as active.
    const int active = std::max(0, Order.IndexOf(Order.Current));
    if (active != ActiveIndex)
        PrevIndex = ActiveIndex;
    ActiveIndex = active;
    UpdateTabStates();
    if (!Renaming)
        RenameEdit->hide();
    ShowActive();
}

// Scrolls no further than needed: an active tab left of the view becomes the first one, one right
// of it becomes the last that fits, and otherwise the first visible tab stays.
void TTabLeiste::ShowActive()
{
    if (ActiveIndex < FirstVisible) {
        LayoutFrom(ActiveIndex);
        return;
    }
    LayoutFrom(FirstVisible);
    if (ActiveIndex > LastVisible)
        LayoutFrom(FirstToShowLast(ActiveIndex));
}

void TTabLeiste::UpdateTabStates()
{
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        Tabs[i]->SetActive(static_cast<int>(i) == ActiveIndex);
    }
}

// Places the tabs from f onwards and works out LastVisible, the last tab that fits. With width
// 400, Slant 10 and five tabs of natural width 100, tabs start at 41 and the limit is 389. Tabs 0
// to 2 end at 141, 241 and 341; tab 3 would end at 441, so LastVisible is 2.
void TTabLeiste::LayoutFrom(int f)
{
    const int last = static_cast<int>(Tabs.size()) - 1;
    f = std::clamp(f, 0, last);
    Dummy->setGeometry(LeftArrow->width(), 0, Slant + 10, height());
    LeftArrow->setGeometry(0, 0, ArrowWidth, height());
    RightArrow->setGeometry(width() - ArrowWidth, 0, ArrowWidth, height());
    FirstVisible = f;
    for (int i = 0; i < f; ++i)
        Tabs[i]->hide();
    int x = LeftArrow->width() + Dummy->width();
    // A tab may reach up to 10 pixels under the right arrow and still count as fitting. The room
    // computed in FirstToShowLast and PageRight allows the same 10 pixels and must change along
    // with this.
    const int limit = width() - RightArrow->width() + 10;
    LastVisible = last;
    for (int i = f; i <= last; ++i) {
        TTab* tab = Tabs[i];
        // The active tab starts one Slant further left, over its neighbour, but its right edge
        // stays where it would be otherwise.
        const int extra = tab->Active ? Slant : 0;
        tab->setGeometry(x - extra, 0, tab->NaturalWidth() + extra, height());
        tab->show();
        x = tab->x() + tab->width();
        if (x > limit) {
            LastVisible = i - 1;
            break;
        }
    }
    // The first tab that does not fit stays shown, cut off under the right arrow.
    for (int i = LastVisible + 2; i <= last; ++i)
        Tabs[i]->hide();
    // The stacking order is built from the bottom up: the active tab above its neighbours, the
    // spacer above the tabs, an active first tab above the spacer, then the arrows and last an
    // open edit field.
    if (ActiveIndex >= 0 && ActiveIndex <= last)
        Tabs[ActiveIndex]->raise();
    Dummy->raise();
    if (FirstVisible == 0 && ActiveIndex == 0)
        Tabs[0]->raise();
    LeftArrow->raise();
    RightArrow->raise();
    if (RenameEdit->isVisible())
        RenameEdit->raise();
    LeftArrow->SetActive(FirstVisible > 0);
    RightArrow->SetActive(LastVisible < last);
    Dummy->update();
}

// Walks left from the given tab as long as the natural widths fit. With room for 348 pixels and
// tabs of 100, last = 4 gives 2, since a fourth tab would need 400. A tab too wide for the room is
// returned by itself.
int TTabLeiste::FirstToShowLast(int last) const
{
    const int room = width() - RightArrow->width() + 10 - LeftArrow->width() - (Slant + 10);
    int f = last;
    int used = Tabs[last]->NaturalWidth();
    while (f > 0 && used + Tabs[f - 1]->NaturalWidth() <= room) {
        --f;
        used += Tabs[f]->NaturalWidth();
    }
    return f;
}

void TTabLeiste::PageRight()
{
    const int last = static_cast<int>(Tabs.size()) - 1;
    if (LastVisible >= last)
        return;
    const int from = LastVisible + 1;
    int rest = 0;
    for (int i = from; i <= last; ++i)
        rest += Tabs[i]->NaturalWidth();
    const int room = width() - RightArrow->width() + 10 - LeftArrow->width() - (Slant + 10);
    // If the remaining tabs do not fill the strip, it is filled from the right end. With five tabs
    // of 100 and room for 348, paging on from tab 0 shows tabs 2 to 4, not just 3 and 4.
    LayoutFrom(rest > room ? from : FirstToShowLast(last));
}

void TTabLeiste::PageLeft()
{
    // The tab just left of the view becomes the last visible one, with as many before it as fit.
    if (FirstVisible > 0)
        LayoutFrom(FirstToShowLast(FirstVisible - 1));
}

void TTabLeiste::SelectTab(int i)
{
    if (i == ActiveIndex || i < 0 || i >= static_cast<int>(Order.Sheets.size()) || i >= static_cast<int>(Tabs.size()))
        return;
    // The state is complete before OnChange runs, so a Sync made from the callback finds the same
    // active index and leaves PrevIndex alone.
    PrevIndex = ActiveIndex;
    ActiveIndex = i;
    UpdateTabStates();
    ShowActive();
    if (OnChange)
        OnChange(i);
}

void TTabLeiste::TabClicked(TTab* tab, Qt::MouseButton button, const QPoint& global)
{
    if (button == Qt::LeftButton) {
        SelectTab(IndexOf(tab));
    } else if (button == Qt::RightButton && MenuEnabled) {
        // The menu opens without selecting the tab, so its actions work on this one and not
        // necessarily on the active one.
        MenuTab = tab;
        TabMenu->popup(global);
    }
}

void TTabLeiste::AddTab()
{
    if (OnNew)
        OnNew();
}

void TTabLeiste::DeleteTab(int d)
{
    if (Tabs.size() <= 1 || d < 0 || d >= static_cast<int>(Tabs.size()))
        return;
    // The sheet that takes over the selection is chosen before its neighbour goes.
    if (d == ActiveIndex)
        SelectTab(d == 0 ? 1 : d - 1);
    if (OnDelete)
        OnDelete(d);
}

void TTabLeiste::MoveTabLeft(int m)
{
    if (Tabs.size() <= 1 || m <= 0 || m >= static_cast<int>(Tabs.size()))
        return;
    if (OnMove)
        OnMove(m - 1, m);
}

void TTabLeiste::MoveTabRight(int m)
{
    if (Tabs.size() <= 1 || m < 0 || m >= static_cast<int>(Tabs.size()) - 1)
        return;
    if (OnMove)
        OnMove(m, m + 1);
}

void TTabLeiste::RenameTab(int r)
{
    if (r < 0 || r >= static_cast<int>(Tabs.size()))
        return;
    Renaming = Tabs[r];
    // The field lies between the slanted edges and one pixel inside the top and bottom, so the
    // tab's outline stays visible around it.
    RenameEdit->setGeometry(Tabs[r]->geometry().adjusted(Slant, 1, -Slant, -1));
    RenameEdit->setText(Tabs[r]->Caption);
    RenameEdit->selectAll();
    RenameEdit->show();
    RenameEdit->raise();
    RenameEdit->setFocus();
}

void TTabLeiste::FinishRename()
{
    // Return and the loss of focus both end the edit; only the first counts.
    if (!Renaming)
        return;
    const int index = IndexOf(Renaming);
    // Cleared before hiding, because a field that loses the focus by being hidden can report the
    // end of editing again and re-enter this method.
    Renaming = nullptr;
    RenameEdit->hide();
    // If the tab was removed during the edit, index is -1 and the text is dropped.
    SetCaption(index, RenameEdit->text());
}

void TTabLeiste::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(StripColour));
    p.setPen(Outline);
    p.drawLine(0, 0, width() - 1, 0);
}

void TTabLeiste::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Must come before the layout, since the tabs' natural widths and the spacer's width depend on
    // it.
    Slant = height() / 2;
    // Keeps the scroll position and does not bring the active tab into view. An empty list is
    // skipped because LayoutFrom would clamp to an upper bound of -1.
    if (!Tabs.empty())
        LayoutFrom(FirstVisible);
}
