#include "sheets/uSheet.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "core/uPlacement.h"
#include "instruments/uDeleteRule.h"
#include "instruments/uQDControls.h"
#include "painters/uToolkitBridge.h"
#include "project/uProject.h"
#include "sheets/uEditPanel.h"

int TSheetOrder::IndexOf(const TSheet* sheet) const
{
    const auto it = std::find(Sheets.begin(), Sheets.end(), sheet);
    return it == Sheets.end() ? -1 : static_cast<int>(it - Sheets.begin());
}

// ---- surface ----

TSheetSurface::TSheetSurface(TSheet* sheet) : Sheet(sheet)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window colour of its own (the run colour its instruments always had): the host's
    // colour, which changes with the mode, then stops here instead of repainting every
    // instrument of every sheet one by one.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(RunFormColor));
    setPalette(pal);
}

void TSheetSurface::paintEvent(QPaintEvent*)
{
    if (Sheet->InstrumentsOnly)
        return;
    QPainter p(this);
    Sheet->Background->Paint(p, rect(), Sheet->EditLook());
}

// ---- sheet ----

TSheet::TSheet(QWidget* host, ISheetBook& book) : QScrollArea(host), Book(book)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    Background = std::make_unique<TSheetBckgnd>(this);
    Surface = new TSheetSurface(this);
    setWidget(Surface);
    EditPanel = new TEditPanel({Surface, this, *Background, InstrumentsOnly}, book.EditInput());
    hide();
    UpdateExtent();
}

void TSheet::SetCaption(const std::string& caption)
{
    DefaultNumber = 0;
    if (Caption != caption)
        Book.Project().MarkModified();
    Caption = caption;
    Book.SheetCaptionChanged(*this);
}

TSheet::~TSheet()
{
    // The instruments reach back into Elements while they go.
    ClearElements();
    Book.SheetGone(this);
}

std::vector<QPoint> TSheet::NewPlaces(int count, int w, int h, const std::vector<TQDElement*>& leaveOut)
{
    // What is seen of the surface, and what already sits on it (parts go with their owner).
    const TPlaceRect seen{horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                          viewport()->height()};
    std::vector<TPlaceRect> taken;
    for (const TQDElement* e : Elements)
        if (!e->IsSubElement && e->parentWidget() == Surface &&
            std::find(leaveOut.begin(), leaveOut.end(), e) == leaveOut.end())
            taken.push_back({e->x(), e->y(), e->width(), e->height()});
    std::vector<QPoint> places;
    for (const TPlacePoint& p : FreeSpots(count, w, h, seen, std::move(taken)))
        places.emplace_back(p.X, p.Y);
    return places;
}

QPoint TSheet::NewPlace(TQDElement* element)
{
    if (MenuPoint)
        return *std::exchange(MenuPoint, std::nullopt);
    // The new one itself, still at the corner, takes no room.
    return NewPlaces(1, element->width(), element->height(), {element}).front();
}

TQDElement* TSheet::Place(TQDElement* element)
{
    if (!element->parentWidget())
        element->setParent(Surface);
    element->JoinSheet(this);
    // Saved and copied through the section its kind declared in this sheet's project.
    if (!element->FileSection)
        element->FileSection = Book.Project().Sections.Find(element->SectionName());
    // Parts made by the constructor, before their owner had a sheet, come along.
    for (TQDElement* part : element->findChildren<TQDElement*>())
        if (!part->Sheet)
            part->JoinSheet(this);
    if (element->parentWidget() == Surface) {
        element->EditImage = new TEditComp(EditPanel, element);
        // The edit panel stays in front of every instrument.
        EditPanel->raise();
        if (Loading())
            Book.ShowAfterLoad(element);
        else
            element->show();
    }
    ElementMoved(element);
    return element;
}

void TSheet::ClearElements()
{
    const std::vector<TQDElement*> all = Elements;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // An owner already took its parts (and they left the list).
        if (std::find(Elements.begin(), Elements.end(), *it) == Elements.end() || (*it)->IsSubElement)
            continue;
        DeleteInstrument(*it);
    }
    Elements.clear();
    UpdateExtent();
}

void TSheet::ElementMoved(const TQDElement* element)
{
    const QRect r = element->geometry();
    const QSize need(std::max(Surface->width(), r.right() + 1), std::max(Surface->height(), r.bottom() + 1));
    if (need != Surface->size())
        Surface->resize(need);
}

void TSheet::UpdateExtent()
{
    QSize need = viewport()->size();
    for (const TQDElement* e : Elements)
        if (!e->IsSubElement) {
            const QRect r = e->geometry();
            need = need.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
        }
    Surface->resize(need);
}

void TSheet::SetEditLook(bool edit)
{
    if (EditPainting == edit)
        return;
    EditPainting = edit;
    Surface->update();
}

void TSheet::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateExtent();
}

void TSheet::Leave(TQDElement* element)
{
    delete element->EditImage;
    Elements.erase(std::remove(Elements.begin(), Elements.end(), element), Elements.end());
}

void TSheet::ElementRefit(TQDElement* element)
{
    if (!element->IsSubElement)
        ElementMoved(element);
    if (element->EditImage)
        element->EditImage->Invalidate();
}

bool TSheet::InEditMode() const { return Book.EditModeOn(); }

bool TSheet::Loading() const { return Book.Project().Loading(); }

bool TSheet::BackgroundShown() const { return Book.CurrentSheet() == this; }

void TSheet::BackgroundChanged(bool colour)
{
    // Both painters of the background: the surface in run mode, the edit panel over it in
    // edit mode. The panel is opaque, so an update of the surface alone repaints nothing it
    // covers: only what something else happens to expose would show the new look.
    Surface->update();
    EditPanel->update();
    if (colour)
        Book.SheetColourChanged(*this);
}

std::string TSheet::PicturePath(const std::string& name) const { return Book.Project().MakeAbsolute(name); }
