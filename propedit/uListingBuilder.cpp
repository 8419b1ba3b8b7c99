/*
 * Collects the rows of one page build into a listing, each new one placed at the running height Y.
 * A rebuild finds rows by identity, so unnamed rows of a kind must be added in the same order
 * every time. The listing is arranged when the builder is destroyed.
 */
#include "propedit/uListingBuilder.h"

#include <QWidget>
#include <algorithm>
#include <utility>

#include "propedit/uEEEintrag.h"
#include "propedit/uEEListing.h"

TListingBuilder::TListingBuilder(TEEListing& listing) : Target(listing), Reusing(!listing.Entries.empty())
{
    // A row a rebuild adds goes below the lowest one there is.
    for (TEEEintrag* row : listing.Entries)
        Y = std::max(Y, row->y() + row->height());
}

TListingBuilder::~TListingBuilder() { Target.Arrange(); }

void TListingBuilder::NameNext(std::string identity) { PendingIdentity = std::move(identity); }

std::string TListingBuilder::NextIdentity(const char* kindName)
{
    if (!PendingIdentity.empty())
        return std::exchange(PendingIdentity, std::string());
    // The first two unnamed rows of kind X become X#0 and X#1; a named row does not advance the
    // count.
    return std::string(kindName) + "#" + std::to_string(KindCounts[kindName]++);
}

TEEEintrag* TListingBuilder::Existing(const std::string& identity) const
{
    return Reusing ? Target.Find(identity) : nullptr;
}

void TListingBuilder::Append(TEEEintrag* row)
{
    row->Panel = &Target.Panel;
    if (Target.Rows)
        row->setParent(Target.Rows);
    row->move(0, Y);
    Y += row->height();
    Target.Entries.push_back(row);
    if (Target.Rows)
        Target.Rows->resize(TEEEintrag::RowWidth, Y);
    row->show();
}
