/*
 * Keeps the rows of one page, stacking the visible ones, loading them from an object and finding
 * one by its identity. The scroll area comes from the form and may be destroyed before the
 * listing, hence the guarded pointers.
 */
#include "propedit/uEEListing.h"

#include <QScrollArea>

#include "propedit/uEEEintrag.h"
#include "propedit/uPropertyForm.h"

TEEListing::TEEListing(TPropertyForm& form, TEEPanel& panel) : Panel(panel)
{
    RowBox = form.CreateRowBox(TEEEintrag::RowWidth);
    Rows = RowBox->widget();
}

TEEListing::~TEEListing()
{
    // Gone already when the panel went before its editor.
    if (RowBox)
        delete RowBox.data();
}

void TEEListing::Arrange()
{
    // Rows 40, 1 and 40 high land at 0, 40 and 41, and the container becomes 81 high. isHidden
    // asks for the row's own state, so stacking also works while the whole page is not on screen.
    int y = 0;
    for (TEEEintrag* row : Entries)
        if (!row->isHidden()) {
            row->move(0, y);
            y += row->height();
        }
    if (Rows)
        Rows->resize(TEEEintrag::RowWidth, y);
}

void TEEListing::Load(QObject* object)
{
    if (BeforeLoad)
        BeforeLoad(object);
    for (TEEEintrag* row : Entries)
        row->LoadFrom(object);
}

TEEEintrag* TEEListing::Find(const std::string& identity) const
{
    for (TEEEintrag* row : Entries)
        if (row->Identity == identity)
            return row;
    return nullptr;
}
