/*
 * Shows the page that fits an object's class and directs the rows' writes to that object. Show
 * finds the page by type, builds its listing on first use, hides the other pages' row boxes and
 * loads the rows. Shown stays the write target after Hide, until another Show succeeds or the
 * object is destroyed. Writes counts writes in progress.
 */
#include "propedit/uPropertyEditor.h"

#include <QScrollArea>
#include <typeinfo>

TPropertyEditor::TPropertyEditor(QWidget& panel) : FormWidget(new TPropertyForm(&panel))
{
    // The rows never show stale values: a move or resize of the edited object that the panel
    // did not make itself (arrow keys, dragging, anything else) reloads them at once.
    QObject::connect(FormWidget, &TPropertyForm::ObjectMoved, FormWidget, [this](QObject* object) {
        // Without the Writing check, a write that moves the object would reload the rows in the
        // middle of that write.
        if (!Writing() && object == Shown.data())
            Refresh();
    });
}

TPropertyEditor::~TPropertyEditor()
{
    // Current points into Pages, and the listings were built on the form, so both go before it. If
    // the panel has already destroyed the form, the QPointer is null and the delete does nothing.
    Current = nullptr;
    Pages.clear();
    delete FormWidget.data();
}

// Defining a type again replaces the build function but keeps a listing already built; the new
// function then runs at the next Recaption.
void TPropertyEditor::DefinePage(std::type_index type, TPageBuild build) { Pages[type].Build = std::move(build); }

bool TPropertyEditor::HasPage(const QObject* object) const
{
    // typeid gives the object's exact class, so a page defined for a base class does not count for
    // a derived one.
    return object && Pages.find(std::type_index(typeid(*object))) != Pages.end();
}

TEEListing* TPropertyEditor::Page(std::type_index type)
{
    const auto it = Pages.find(type);
    if (it == Pages.end() || !FormWidget)
        return nullptr;
    TPage& page = it->second;
    if (!page.Listing) {
        page.Listing = std::make_unique<TEEListing>(*FormWidget, *this);
        // The builder ends with this block, so the rows are arranged before the listing is
        // returned.
        TListingBuilder b(*page.Listing);
        page.Build(b);
    }
    return page.Listing.get();
}

bool TPropertyEditor::Show(QObject* object)
{
    TEEListing* listing = object ? Page(std::type_index(typeid(*object))) : nullptr;
    if (!listing)
        return false;
    QWidget* panel = FormWidget->Panel();
    int left = 0, width = 0;
    if (auto* w = qobject_cast<QWidget*>(object)) {
        left = w->x();
        width = w->width();
    }
    const int client = panel->parentWidget() ? panel->parentWidget()->width() : PanelWidth;
    // In a parent 400 wide the right-hand place is also 400 - 400 = 0, so 0 means the left side
    // only when the parent is wider.
    FormWidget->PlacePanel(TPropertyForm::PanelLeftFor(left, width, client) == 0 && client > PanelWidth);
    panel->show();
    Shown = object;
    FormWidget->Watch(object);
    for (const auto& [type, page] : Pages)
        if (page.Listing && page.Listing.get() != listing && page.Listing->RowBox)
            page.Listing->RowBox->hide();
    Current = listing;
    listing->Load(object);
    if (listing->RowBox)
        listing->RowBox->show();
    return true;
}

bool TPropertyEditor::Visible() const { return FormWidget && !FormWidget->Panel()->isHidden(); }

bool TPropertyEditor::Shows(const QObject* object) const { return object && Visible() && Shown.data() == object; }

void TPropertyEditor::Hide()
{
    if (!Visible())
        return;
    // A value typed but not confirmed is written before the panel goes, as leaving the field
    // would have done.
    if (Current)
        for (TEEEintrag* row : Current->Entries)
            row->CommitPending();
    FormWidget->Panel()->hide();
}

void TPropertyEditor::Refresh()
{
    if (Visible() && Current)
        Current->Load(Shown.data());
}

void TPropertyEditor::ArrangeCurrent()
{
    if (Current)
        Current->Arrange();
}

TEEEintrag* TPropertyEditor::ShownRow(const std::string& identity) const
{
    return Visible() && Current ? Current->Find(identity) : nullptr;
}

void TPropertyEditor::Recaption()
{
    for (auto& [type, page] : Pages)
        if (page.Listing) {
            TListingBuilder b(*page.Listing);
            page.Build(b);
        }
}

void TPropertyEditor::EndWrite(bool changed)
{
    // Counted down first, so ValueChanged already sees Writing() as false after the outermost
    // write.
    --Writes;
    if (changed && ValueChanged)
        ValueChanged();
}
