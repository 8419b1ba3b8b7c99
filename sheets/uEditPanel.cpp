#include "sheets/uEditPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "base/uVisibleArea.h"
#include "base/uWidgetPicture.h"
#include "instruments/uQDControls.h"
#include "sheets/uSheetBckgnd.h"

// ---- edit panel ----

TEditPanel::TEditPanel(const TEditSheet& sheet, IEditInput& input)
    : QWidget(sheet.Surface), Sheet(sheet), Input(input)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(sheet.Surface->rect());
    sheet.Surface->installEventFilter(this);
    setVisible(input.EditModeOn());
}

TEditPanel::~TEditPanel()
{
    // The images leave this panel's list as they go, which must still exist then.
    const std::vector<TEditComp*> images = EditComponentsList;
    for (TEditComp* image : images)
        delete image;
}

void TEditPanel::Forget(TEditComp* image)
{
    if (image->Queued)
        Stale.erase(std::remove(Stale.begin(), Stale.end(), image), Stale.end());
}

void TEditPanel::RetakePictures()
{
    for (TEditComp* image : EditComponentsList)
        image->Outdated = true;
    if (isVisible())
        TakePictures(EditComponentsList);
}

void TEditPanel::DropPictures()
{
    for (TEditComp* image : EditComponentsList) {
        image->Image = QPixmap();
        image->Outdated = true;
    }
}

void TEditPanel::showEvent(QShowEvent*)
{
    std::vector<TEditComp*> outdated;
    for (TEditComp* image : EditComponentsList)
        if (image->Outdated)
            outdated.push_back(image);
    TakePictures(outdated);
}

void TEditPanel::TakePictures(const std::vector<TEditComp*>& images)
{
    for (TEditComp* image : isVisible() && images.size() > 1 ? CutPictures(images) : images)
        image->Refresh();
}

void TEditPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Sheet.Background.Paint(p, rect(), true);
}

bool TEditPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The panel covers the whole surface however far the instruments make it grow.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void TEditPanel::mousePressEvent(QMouseEvent*) { Input.BackgroundMouseDown(); }

void TEditPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        Input.BackgroundMenu(event->position().toPoint(), event->globalPosition().toPoint());
}

void TEditPanel::PictureLater(TEditComp* image)
{
    // A flag, not a search of the list: a load changes every instrument of a sheet many times.
    if (!image->Queued) {
        image->Queued = true;
        Stale.push_back(image);
    }
    if (PictureQueued)
        return;
    PictureQueued = true;
    QTimer::singleShot(0, this, [this] { TakeStalePictures(); });
}

void TEditPanel::TakeStalePictures()
{
    PictureQueued = false;
    std::vector<TEditComp*> stale = std::move(Stale);
    Stale.clear();
    for (TEditComp* image : stale)
        image->Queued = false;
    // A hidden panel takes these pictures when it is shown.
    TakePictures(stale);
}

std::vector<TEditComp*> TEditPanel::CutPictures(const std::vector<TEditComp*>& images)
{
    // Those seen that are not drawn live; whether each can be cut is for the cut to say.
    std::vector<TEditComp*> rest, seen;
    std::vector<QWidget*> elements;
    for (TEditComp* image : images) {
        image->setGeometry(image->Element->geometry());
        if (image->DrawnLive() || VisibleArea(image).isEmpty()) {
            rest.push_back(image);
        } else {
            seen.push_back(image);
            elements.push_back(image->Element);
        }
    }
    // Pictures show instruments unfocused; in edit mode the keys belong to the sheet anyway.
    if (QWidget* focus = window()->focusWidget(); focus && Sheet.Surface->isAncestorOf(focus) && !isAncestorOf(focus))
        Sheet.Focus->setFocus();
    // The instruments alone: no background, and this panel (in front of them) left out.
    const std::vector<QPixmap> pictures = CutChildPictures(Sheet.Surface, elements, this, Sheet.InstrumentsOnly);
    QRect all;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (pictures[i].isNull()) {
            rest.push_back(seen[i]);
            continue;
        }
        seen[i]->Image = pictures[i];
        seen[i]->Outdated = false;
        all |= seen[i]->geometry();
    }
    // One update of the panel: one per image would each be clipped against all its siblings.
    update(all);
    return rest;
}

// ---- edit image ----

TEditComp::TEditComp(TEditPanel* panel, TQDElement* element) : QWidget(panel), Element(element), OwnerPanel(panel)
{
    panel->EditComponentsList.push_back(this);
    // The image follows every move and resize of its instrument, whoever makes it: the
    // instrument's own constructor sizes it without any setter, and a new instrument must
    // not stay an invisible 0 x 0 image until something else refreshes it.
    element->installEventFilter(this);
    // Shown with its instrument when a project file is read.
    if (!panel->Input.LoadingProject())
        show();
}

bool TEditComp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Element && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Invalidate();
    return false;
}

TEditComp::~TEditComp()
{
    OwnerPanel->Input.ImageGone(this);
    auto& list = OwnerPanel->EditComponentsList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A picture request for this image may still be queued.
    OwnerPanel->Forget(this);
}

void TEditComp::Invalidate()
{
    setGeometry(Element->geometry());
    OwnerPanel->Input.ImageMoved(this);
    OwnerPanel->PictureLater(this);
}

void TEditComp::Refresh()
{
    setGeometry(Element->geometry());
    // An edit image shows the instrument as it looks unfocused (no focus ring, no text
    // cursor). In edit mode the keys belong to the sheet anyway, so a field of the instrument
    // that still holds the focus (typed into in run mode) gives it to the sheet first.
    Outdated = true;
    // Nobody sees it (another sheet is shown, or no window at all): taken when it is shown.
    if (!OwnerPanel->isVisible())
        return;
    // Outside the sheet's visible part it is taken when it first paints: every picture costs a
    // pass over the whole window, so taking them all made a crowded sheet's load quadratic.
    if (VisibleArea(this).isEmpty())
        return;
    if (QWidget* focus = Element->window()->focusWidget(); focus && Element->isAncestorOf(focus))
        OwnerPanel->Sheet.Focus->setFocus();
    // An instrument larger than the screen (up to 9000 x 9000) is drawn where it shows, when
    // it shows, instead of held whole as a picture of hundreds of megabytes.
    Image = Element->width() > 0 && Element->height() > 0 && !DrawnLive() ? Element->grab() : QPixmap();
    Outdated = false;
    update();
}

bool TEditComp::DrawnLive() const { return LargerThanScreen(Element); }

void TEditComp::paintEvent(QPaintEvent* event)
{
    // Scrolled into sight with no picture yet (or a stale one): taken right after this paint.
    if (Outdated && !DrawnLive())
        OwnerPanel->PictureLater(this);
    if (!Image.isNull()) {
        QPainter p(this);
        p.drawPixmap(0, 0, Image);
    } else if (!Outdated && DrawnLive()) {
        QPainter p(this);
        Element->render(&p, QPoint(), event->region());
    }
}

void TEditComp::mousePressEvent(QMouseEvent* event) { OwnerPanel->Input.ImageMouseDown(this, *event); }
void TEditComp::mouseMoveEvent(QMouseEvent* event) { OwnerPanel->Input.ImageMouseMove(*event); }
void TEditComp::mouseReleaseEvent(QMouseEvent* event) { OwnerPanel->Input.ImageMouseUp(this, *event); }
