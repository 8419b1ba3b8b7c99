#include "sheets/uEditMode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/uVisibleArea.h"
#include "base/uWidgetPicture.h"
#include "core/uCommandQueue.h"
#include "instruments/uDeleteRule.h"
#include "instruments/uQDControls.h"
#include "painters/uToolkitBridge.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uCopyPaste.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"

std::function<void(QPoint)> OnInstrumentMenu;
std::function<void(QPoint)> OnBackgroundMenu;

namespace {

constexpr int FrameBand = 3;

// A marked image with its selection frame and where it was when the press began.
struct TMark {
    TEditComp* Image;
    QWidget* Frame;
    QPoint Start;
};

std::vector<TMark> Marks;
bool LeftDown = false;
bool RightDown = false;
bool Moved = false;
// Press position in the coordinates of the pressed image's panel, which are the sheet's.
QPoint Down;
QPointer<TEditPanel> PressPanel;
TEditComp* RightClickedImage = nullptr;

void PlaceFrame(const TMark& m)
{
    // Around the image, but never beyond the sheet: at the sheet's edge the band runs along
    // the image's own border, so that an instrument at 0, 0 shows all four sides marked.
    const QRect r = m.Image->geometry()
                        .adjusted(-FrameBand, -FrameBand, FrameBand, FrameBand)
                        .intersected(m.Image->Panel()->rect());
    m.Frame->setGeometry(r);
    // Only a band along the edges is part of the frame: the image stays visible inside.
    const QRegion outer(0, 0, r.width(), r.height());
    m.Frame->setMask(outer.subtracted(QRegion(FrameBand, FrameBand, r.width() - 2 * FrameBand, r.height() - 2 * FrameBand)));
    m.Frame->show();
    m.Frame->raise();
}

QWidget* CreateFrame(TEditComp* image)
{
    auto* frame = new QWidget(image->Panel());
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, ToQColor(MarkFrameColor));
    frame->setPalette(pal);
    return frame;
}

int FindMark(const TEditComp* image)
{
    for (std::size_t i = 0; i < Marks.size(); ++i)
        if (Marks[i].Image == image)
            return static_cast<int>(i);
    return -1;
}

// The next grid line below or above v, also for negative positions.
int GridBelow(int v) { return static_cast<int>(std::floor((v - 1) / static_cast<double>(GridStep))) * GridStep; }
int GridAbove(int v) { return static_cast<int>(std::floor(v / static_cast<double>(GridStep))) * GridStep + GridStep; }

void ShowPropertiesOfSingleMark()
{
    TPropertyEditor* editor = SheetsEditor();
    if (Marks.size() != 1 || !editor || !editor->Show(Marks.front().Image->Element))
        HidePropertyPanel();
}

} // namespace

// ---- edit panel ----

TEditPanel::TEditPanel(TSheet* sheet) : QWidget(sheet->Surface), Sheet(sheet)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(sheet->Surface->rect());
    sheet->Surface->installEventFilter(this);
    setVisible(EditMode);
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
    Sheet->Background->Paint(p, rect(), true);
}

bool TEditPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The panel covers the whole surface however far the instruments make it grow.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void TEditPanel::mousePressEvent(QMouseEvent*) { BkgroundMouseDown(); }

void TEditPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!EditMode || event->button() != Qt::RightButton)
        return;
    // An instrument added from here goes where the user pointed.
    if (CurrentSheet)
        CurrentSheet->MenuPoint = event->position().toPoint();
    if (OnBackgroundMenu)
        OnBackgroundMenu(event->globalPosition().toPoint());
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
    if (QWidget* focus = window()->focusWidget(); focus && Sheet->Surface->isAncestorOf(focus) && !isAncestorOf(focus))
        Sheet->setFocus();
    // The instruments alone: no background, and this panel (in front of them) left out.
    const std::vector<QPixmap> pictures = CutChildPictures(Sheet->Surface, elements, this, Sheet->InstrumentsOnly);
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
    if (!Loading)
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
    const int i = FindMark(this);
    if (i >= 0) {
        delete Marks[i].Frame;
        Marks.erase(Marks.begin() + i);
    }
    if (RightClickedImage == this)
        RightClickedImage = nullptr;
    auto& list = OwnerPanel->EditComponentsList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A picture request for this image may still be queued.
    OwnerPanel->Forget(this);
}

void TEditComp::Invalidate()
{
    setGeometry(Element->geometry());
    if (FindMark(this) >= 0)
        RefreshMarks();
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
        OwnerPanel->Sheet->setFocus();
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

void TEditComp::mousePressEvent(QMouseEvent* event) { EditMouseDown(this, *event); }
void TEditComp::mouseMoveEvent(QMouseEvent* event) { EditMouseMove(*event); }
void TEditComp::mouseReleaseEvent(QMouseEvent* event) { EditMouseUp(this, *event); }

// ---- edit state ----

bool EditMode = false;

void EditModeSet(bool on)
{
    EditMode = on;
    for (TSheet* sheet : SheetList) {
        // Marked first: a panel that appears now takes its pictures as it is shown, once.
        if (on)
            sheet->EditPanel->RetakePictures();
        sheet->EditPanel->setVisible(on);
        if (on)
            sheet->EditPanel->raise();
    }
    if (!on)
        ClearMarks();
}

void Mark(TEditComp* image)
{
    if (!image || static_cast<int>(Marks.size()) >= MaxMarked || FindMark(image) >= 0)
        return;
    Marks.push_back({image, CreateFrame(image), image->pos()});
    PlaceFrame(Marks.back());
}

void MarkElement(TQDElement* element)
{
    if (element && element->EditImage)
        Mark(element->EditImage);
}

void ClearMarks()
{
    for (const TMark& m : Marks)
        delete m.Frame;
    Marks.clear();
}

int QtyMarked() { return static_cast<int>(Marks.size()); }

TEditComp* MarkedImage(int index) { return index >= 0 && index < QtyMarked() ? Marks[index].Image : nullptr; }

QWidget* MarkFrame(int index) { return index >= 0 && index < QtyMarked() ? Marks[index].Frame : nullptr; }

void RefreshMarks()
{
    for (const TMark& m : Marks)
        PlaceFrame(m);
}

void InstrumentAdded(TQDElement* element)
{
    if (!element)
        return;
    MarkProjectModified();
    // Visible and free, never on top of the others at the corner.
    if (TSheet* sheet = element->Sheet ? dynamic_cast<TSheet*>(element->Sheet) : nullptr) {
        const QPoint at = sheet->NewPlace(element);
        element->SetLeft(at.x());
        element->SetTop(at.y());
    }
    TEditComp* image = element->EditImage;
    if (!EditMode || !image)
        return;
    // Seen at once, marked alone, its page open, as after a click on it: nobody should add
    // the same instrument again because the first one did not show.
    image->Refresh();
    if (CurrentSheet)
        CurrentSheet->setFocus();
    ClearMarks();
    Mark(image);
    ShowPropertiesOfSingleMark();
}

void DeleteMarkedInstruments()
{
    if (Marks.empty())
        return;
    MarkProjectModified();
    HidePropertyPanel();
    std::vector<TQDElement*> doomed;
    for (const TMark& m : Marks)
        doomed.push_back(m.Image->Element);
    ClearMarks();
    for (TQDElement* e : doomed) {
        auto* sheet = static_cast<TSheet*>(e->Sheet);
        DeleteInstrument(e);
        if (sheet)
            sheet->UpdateExtent();
    }
}

void ApplyPosition(TEditComp* image)
{
    // Each setter puts the image back onto the instrument: read both first.
    const QPoint p = image->pos();
    const QPoint before = image->Element->pos();
    image->Element->SetLeft(p.x());
    image->Element->SetTop(p.y());
    if (image->Element->pos() != before)
        MarkProjectModified();
    // A position the instrument refused (beyond its limit) puts the image back.
    image->Invalidate();
}

void RefreshEditImage(TEditComp* image) { image->Refresh(); }

void RefreshEditImages(TEditPanel* panel) { panel->RetakePictures(); }

namespace {

// The instrument, its image and its place in the sheet's list to the front or to the back;
// the panel stays in front of all of them.
void Restack(TEditComp* image, bool front)
{
    TQDElement* e = image->Element;
    if (auto* sheet = static_cast<TSheet*>(e->Sheet)) {
        auto& list = sheet->Elements;
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
        list.insert(front ? list.end() : list.begin(), e);
    }
    for (QWidget* w : {static_cast<QWidget*>(e), static_cast<QWidget*>(image)})
        front ? w->raise() : w->lower();
    image->Panel()->raise();
    RefreshMarks();
    MarkProjectModified();
}

} // namespace

void BringImageToFront(TEditComp* image) { Restack(image, true); }

void SendImageToBack(TEditComp* image) { Restack(image, false); }

void CopyMarked()
{
    if (!Marks.empty() && Marks.front().Image->Element->Sheet)
        TCopyPaste::Copy(Marks.front().Image->Element);
}

TEditComp* RightClicked() { return RightClickedImage; }

bool EditKeyDown(const QKeyEvent& key)
{
    if (!EditMode)
        return false;
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    if (ctrl && key.key() == Qt::Key_V) {
        PasteCommand();
        return true;
    }
    if (Marks.empty())
        return false;
    if (ctrl && key.key() == Qt::Key_C) {
        CopyMarked();
        return true;
    }
    int (*stepX)(int) = nullptr;
    int (*stepY)(int) = nullptr;
    switch (key.key()) {
    case Qt::Key_Left:
        stepX = GridBelow;
        break;
    case Qt::Key_Right:
        stepX = GridAbove;
        break;
    case Qt::Key_Up:
        stepY = GridBelow;
        break;
    case Qt::Key_Down:
        stepY = GridAbove;
        break;
    case Qt::Key_Delete:
        DeleteMarkedInstruments();
        return true;
    default:
        return true;
    }
    for (const TMark& m : Marks) {
        QPoint p = m.Image->pos();
        if (stepX)
            p.setX(stepX(p.x()));
        if (stepY)
            p.setY(stepY(p.y()));
        m.Image->move(p);
    }
    RefreshMarks();
    for (const TMark& m : std::vector<TMark>(Marks))
        ApplyPosition(m.Image);
    return true;
}

// ---- mouse ----

void EditMouseDown(TEditComp* image, const QMouseEvent& event)
{
    if (!EditMode)
        return;
    if (CurrentSheet)
        CurrentSheet->setFocus();
    if (!(event.modifiers() & Qt::ControlModifier))
        ClearMarks();
    Mark(image);
    if (event.button() == Qt::LeftButton)
        LeftDown = true;
    else if (event.button() == Qt::RightButton)
        RightDown = true;
    PressPanel = image->Panel();
    Down = image->Panel()->mapFromGlobal(event.globalPosition().toPoint());
    for (TMark& m : Marks)
        m.Start = m.Image->pos();
    Moved = false;
}

void EditMouseMove(const QMouseEvent& event)
{
    if (Marks.empty() || !(LeftDown || RightDown) || !PressPanel)
        return;
    const QPoint delta = PressPanel->mapFromGlobal(event.globalPosition().toPoint()) - Down;
    if (!Moved && (std::abs(delta.x()) >= DragThreshold || std::abs(delta.y()) >= DragThreshold)) {
        Moved = true;
        HidePropertyPanel();
        HideChannels();
    }
    if (!(LeftDown && Moved))
        return;
    const bool grid = event.modifiers() & Qt::ControlModifier;
    for (const TMark& m : Marks) {
        QPoint p = m.Start + delta;
        // The grid truncates towards zero.
        if (grid)
            p = QPoint(p.x() / GridStep * GridStep, p.y() / GridStep * GridStep);
        m.Image->move(p);
        m.Frame->hide();
    }
}

void EditMouseUp(TEditComp* image, const QMouseEvent& event)
{
    RefreshMarks();
    if (LeftDown) {
        if (Moved) {
            for (const TMark& m : std::vector<TMark>(Marks))
                ApplyPosition(m.Image);
        } else {
            HideChannels();
            ShowPropertiesOfSingleMark();
        }
    } else if (RightDown && !Moved) {
        HidePropertyPanel();
        HideChannels();
        RightClickedImage = image;
        if (OnInstrumentMenu)
            OnInstrumentMenu(event.globalPosition().toPoint());
    }
    LeftDown = false;
    RightDown = false;
}

void BkgroundMouseDown()
{
    if (!EditMode)
        return;
    ClearMarks();
    HidePropertyPanel();
    HideChannels();
}
