/*
 * Turns mouse and key input on the edit images into marks, moves, restacking and deletion of
 * instruments. A press sets the marks and records where each image starts, moving shifts only the
 * images, and the release hands their positions to the instruments through ApplyPosition; the
 * arrow keys end in the same step. Marks is the state they share: each entry pairs an image with a
 * frame widget that the session creates and deletes. ImageGone has to be called when an image
 * goes, or its entry would dangle.
 */
#include "sheets/uEditMode.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "instruments/uDeleteRule.h"
#include "instruments/uQDControls.h"
#include "painters/uToolkitBridge.h"
#include "project/uProject.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uCopyPaste.h"
#include "sheets/uSheet.h"

namespace {

constexpr int FrameBand = 3;

void PlaceFrame(TEditComp* image, QWidget* frame)
{
    // Around the image, but never beyond the sheet: at the sheet's edge the band runs along
    // the image's own border, so that an instrument at 0, 0 shows all four sides marked.
    const QRect r = image->geometry()
                        .adjusted(-FrameBand, -FrameBand, FrameBand, FrameBand)
                        .intersected(image->Panel()->rect());
    // On a large enough sheet, an image of 100 by 50 at 20, 20 gets a frame of 106 by 56 at 17,
    // 17. At 0, 0 the clipping leaves 103 by 53 at 0, 0.
    frame->setGeometry(r);
    // Only a band along the edges is part of the frame: the image stays visible inside.
    const QRegion outer(0, 0, r.width(), r.height());
    // The hole leaves 3 pixels on each side: for a frame of 103 by 53 it is 97 by 47, starting at
    // 3, 3.
    frame->setMask(outer.subtracted(QRegion(FrameBand, FrameBand, r.width() - 2 * FrameBand, r.height() - 2 * FrameBand)));
    frame->show();
    frame->raise();
}

QWidget* CreateFrame(TEditComp* image)
{
    auto* frame = new QWidget(image->Panel());
    // Presses on the band go through to what lies beneath, so the frame never takes a click or a
    // drag from an image.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, ToQColor(MarkFrameColor));
    frame->setPalette(pal);
    return frame;
}

// The next grid line below or above v, also for negative positions.
int GridBelow(int v) { return static_cast<int>(std::floor((v - 1) / static_cast<double>(GridStep))) * GridStep; }
// A value already on a line moves a full step: 20 goes to 10 or 30, while 23 goes to 20 or 30. The
// floor on a double keeps this right below zero, where integer division truncates: 0 goes down to
// -10, and -5 goes up to 0.
int GridAbove(int v) { return static_cast<int>(std::floor(v / static_cast<double>(GridStep))) * GridStep + GridStep; }

} // namespace

TEditSession::TEditSession(TSheetOrder& order, TProject& project) : Order(order), Project(project) {}

bool TEditSession::LoadingProject() const { return Project.Loading(); }

int TEditSession::FindMark(const TEditComp* image) const
{
    for (std::size_t i = 0; i < Marks.size(); ++i)
        if (Marks[i].Image == image)
            return static_cast<int>(i);
    return -1;
}

void TEditSession::HidePropertyPanel()
{
    if (Editor)
        Editor->Hide();
}

void TEditSession::HidePanels()
{
    HidePropertyPanel();
    if (HideChannels)
        HideChannels();
}

void TEditSession::ShowPropertiesOfSingleMark()
{
    // The order of the tests matters: front() is reached only with exactly one mark and an editor
    // present. A false result from Show also hides the panel.
    if (Marks.size() != 1 || !Editor || !Editor->Show(Marks.front().Image->Element))
        HidePropertyPanel();
}

void TEditSession::ImageMoved(TEditComp* image)
{
    if (FindMark(image) >= 0)
        RefreshMarks();
}

void TEditSession::ImageGone(TEditComp* image)
{
    const int i = FindMark(image);
    if (i >= 0) {
        // The frame is a child of the panel, not of the image, so it does not go with the image
        // and is deleted here.
        delete Marks[i].Frame;
        Marks.erase(Marks.begin() + i);
    }
    // Keeps RightClicked from handing out an image that no longer exists.
    if (RightClickedImage == image)
        RightClickedImage = nullptr;
}

void TEditSession::BackgroundMenu(QPoint at, QPoint global)
{
    if (!On)
        return;
    // An instrument added from here goes where the user pointed.
    if (Order.Current)
        Order.Current->MenuPoint = at;
    if (OnBackgroundMenu)
        OnBackgroundMenu(global);
}

// ---- edit state ----

void TEditSession::SetEditMode(bool on)
{
    On = on;
    for (TSheet* sheet : Order.Sheets) {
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

void TEditSession::Mark(TEditComp* image)
{
    // Null, an image already marked and anything beyond MaxMarked are dropped silently, so callers
    // can pass every hit without checking.
    if (!image || static_cast<int>(Marks.size()) >= MaxMarked || FindMark(image) >= 0)
        return;
    Marks.push_back({image, CreateFrame(image), image->pos()});
    PlaceFrame(image, Marks.back().Frame);
}

void TEditSession::MarkElement(TQDElement* element)
{
    if (element && element->EditImage)
        Mark(element->EditImage);
}

void TEditSession::ClearMarks()
{
    for (const TMark& m : Marks)
        delete m.Frame;
    Marks.clear();
}

TEditComp* TEditSession::MarkedImage(int index) const { return index >= 0 && index < QtyMarked() ? Marks[index].Image : nullptr; }

QWidget* TEditSession::MarkFrame(int index) const { return index >= 0 && index < QtyMarked() ? Marks[index].Frame : nullptr; }

void TEditSession::RefreshMarks()
{
    for (const TMark& m : Marks)
        PlaceFrame(m.Image, m.Frame);
}

void TEditSession::InstrumentAdded(TQDElement* element)
{
    if (!element)
        return;
    Project.MarkModified();
    // Visible and free, never on top of the others at the corner.
    if (TSheet* sheet = element->Sheet ? dynamic_cast<TSheet*>(element->Sheet) : nullptr) {
        const QPoint at = sheet->NewPlace(element);
        element->SetLeft(at.x());
        element->SetTop(at.y());
    }
    TEditComp* image = element->EditImage;
    // Outside edit mode the instrument has its place and the project counts as changed, but
    // nothing is marked and no page opens.
    if (!On || !image)
        return;
    // Seen at once, marked alone, its page open, as after a click on it: nobody should add
    // the same instrument again because the first one did not show.
    image->Refresh();
    if (Order.Current)
        Order.Current->setFocus();
    ClearMarks();
    Mark(image);
    ShowPropertiesOfSingleMark();
}

void TEditSession::DeleteMarkedInstruments()
{
    if (Marks.empty())
        return;
    Project.MarkModified();
    // The panel closes while its instrument still exists, because hiding it can write a pending
    // edit into that instrument.
    HidePropertyPanel();
    // Collected before ClearMarks empties the list they are read from.
    std::vector<TQDElement*> doomed;
    for (const TMark& m : Marks)
        doomed.push_back(m.Image->Element);
    ClearMarks();
    for (TQDElement* e : doomed) {
        // Read before the delete, since e must not be touched afterwards. The extent is then
        // updated without the instrument.
        auto* sheet = static_cast<TSheet*>(e->Sheet);
        DeleteInstrument(e);
        if (sheet)
            sheet->UpdateExtent();
    }
}

void TEditSession::ApplyPosition(TEditComp* image)
{
    // Each setter puts the image back onto the instrument: read both first.
    const QPoint p = image->pos();
    const QPoint before = image->Element->pos();
    image->Element->SetLeft(p.x());
    image->Element->SetTop(p.y());
    // Compares the position the instrument ended up with, so a drop on the old place or a refused
    // move does not mark the project as changed.
    if (image->Element->pos() != before)
        Project.MarkModified();
    // A position the instrument refused (beyond its limit) puts the image back.
    image->Invalidate();
}

// The panel stays in front of all of them.
void TEditSession::Restack(TEditComp* image, bool front)
{
    TQDElement* e = image->Element;
    if (auto* sheet = static_cast<TSheet*>(e->Sheet)) {
        auto& list = sheet->Elements;
        // Taking the instrument out and inserting it at one end keeps the order of the rest: A, B,
        // C with B brought to the front becomes A, C, B. Without a sheet only the widgets are
        // restacked.
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
        list.insert(front ? list.end() : list.begin(), e);
    }
    for (QWidget* w : {static_cast<QWidget*>(e), static_cast<QWidget*>(image)})
        front ? w->raise() : w->lower();
    image->Panel()->raise();
    // Raising the image can cover the selection frames, so they are placed and raised again.
    RefreshMarks();
    Project.MarkModified();
}

void TEditSession::BringImageToFront(TEditComp* image) { Restack(image, true); }

void TEditSession::SendImageToBack(TEditComp* image) { Restack(image, false); }

void TEditSession::CopyMarked()
{
    // Only the first mark is copied, however many there are.
    if (!Marks.empty() && Marks.front().Image->Element->Sheet)
        TCopyPaste::Copy(Marks.front().Image->Element);
}

bool TEditSession::EditKeyDown(const QKeyEvent& key)
{
    if (!On)
        return false;
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    // Tested before the check for marks, because pasting needs none.
    if (ctrl && key.key() == Qt::Key_V) {
        Paste();
        return true;
    }
    if (Marks.empty())
        return false;
    if (ctrl && key.key() == Qt::Key_C) {
        CopyMarked();
        return true;
    }
    // One rule per axis. The axis whose pointer stays null keeps its coordinate.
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
    // Runs over a copy, so the loop stays valid even if applying a position changes Marks.
    // ImageMouseUp does the same.
    for (const TMark& m : std::vector<TMark>(Marks))
        ApplyPosition(m.Image);
    return true;
}

// ---- mouse ----

void TEditSession::ImageMouseDown(TEditComp* image, const QMouseEvent& event)
{
    if (!On)
        return;
    if (Order.Current)
        Order.Current->setFocus();
    // Without Ctrl only the pressed image ends up marked. With Ctrl the earlier marks stay, so a
    // group is dragged by pressing with Ctrl held.
    if (!(event.modifiers() & Qt::ControlModifier))
        ClearMarks();
    Mark(image);
    if (event.button() == Qt::LeftButton)
        LeftDown = true;
    else if (event.button() == Qt::RightButton)
        RightDown = true;
    PressPanel = image->Panel();
    // Measured in the panel's coordinates, because the image itself moves under the pointer during
    // a drag.
    Down = image->Panel()->mapFromGlobal(event.globalPosition().toPoint());
    for (TMark& m : Marks)
        m.Start = m.Image->pos();
    Moved = false;
}

void TEditSession::ImageMouseMove(const QMouseEvent& event)
{
    if (Marks.empty() || !(LeftDown || RightDown) || !PressPanel)
        return;
    const QPoint delta = PressPanel->mapFromGlobal(event.globalPosition().toPoint()) - Down;
    // Moved stays set for the rest of the press, so coming back to the start does not turn a drag
    // into a click. A travel of 4, 4 is still a click; 5, 0 is a drag.
    if (!Moved && (std::abs(delta.x()) >= DragThreshold || std::abs(delta.y()) >= DragThreshold)) {
        Moved = true;
        HidePanels();
    }
    // A right-button drag stops here: no image moves, but Moved keeps the menu from opening on
    // release.
    if (!(LeftDown && Moved))
        return;
    const bool grid = event.modifiers() & Qt::ControlModifier;
    for (const TMark& m : Marks) {
        // Computed from the start of the press and not from the last position, so grid rounding
        // does not add up. On the grid, 23 plus a travel of 4 is 27 and lands on 20; 23 minus 30
        // is -7 and lands on 0.
        QPoint p = m.Start + delta;
        // The grid truncates towards zero.
        if (grid)
            p = QPoint(p.x() / GridStep * GridStep, p.y() / GridStep * GridStep);
        m.Image->move(p);
        m.Frame->hide();
    }
}

void TEditSession::ImageMouseUp(TEditComp* image, const QMouseEvent& event)
{
    // Brings back the frames that the drag has hidden.
    RefreshMarks();
    if (LeftDown) {
        if (Moved) {
            for (const TMark& m : std::vector<TMark>(Marks))
                ApplyPosition(m.Image);
        } else {
            if (HideChannels)
                HideChannels();
            ShowPropertiesOfSingleMark();
        }
    } else if (RightDown && !Moved) {
        HidePanels();
        // Set before the callback, so the menu finds its target through RightClicked.
        RightClickedImage = image;
        if (OnInstrumentMenu)
            OnInstrumentMenu(event.globalPosition().toPoint());
    }
    LeftDown = false;
    RightDown = false;
}

void TEditSession::BackgroundMouseDown()
{
    if (!On)
        return;
    ClearMarks();
    HidePanels();
}

TQDElement* TEditSession::Paste()
{
    uint32_t ident = 0;
    if (!TCopyPaste::Paste(ident))
        return nullptr;
    // The value is only ever used to find a live instrument.
    TQDElement* source = TCopyPaste::Resolve(ident, Order.Sheets);
    TQDElement* copy = source ? source->Duplicate() : nullptr;
    // Only a duplicate that was really made counts as a change.
    if (copy)
        Project.MarkModified();
    return copy;
}
