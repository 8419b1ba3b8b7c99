#pragma once
// One build of a listing (a page of the property panel): where the rows a page builder adds
// go. Whoever builds a page makes one on the stack, passes it to the rows' Add functions and
// drops it at the end, which stacks the rows. Nothing of a build outlives it, so two panels
// can build their pages side by side.
//
//     void TSheetBckgnd::BuildListing(TListingBuilder& b)
//     {
//         TEEETitel::Add(b, tr("Blatthintergrund"));
//         b.NameNext("size");
//         TEEEIntPaar::Add(b, tr("Abmaße"), tr("Breite"), tr("Höhe"), Bind<T, int32_t>(...), ...);
//         ...
//     }

#include <map>
#include <string>

class TEEEintrag;
class TEEListing;

class TListingBuilder {
public:
    // Builds listing: an empty one takes a new row for every Add; one built before hands its
    // rows out again by identity (the re-captioning after a language change), so they keep
    // their callbacks, and takes any row it lacks at its end, so no caption is ever dropped.
    explicit TListingBuilder(TEEListing& listing);
    // Ends the build: the visible rows stack without gaps.
    ~TListingBuilder();
    TListingBuilder(const TListingBuilder&) = delete;
    TListingBuilder& operator=(const TListingBuilder&) = delete;

    TEEListing& Listing() const { return Target; }
    // The next Add's row is known by this name (a setting's key) rather than by its place.
    void NameNext(std::string identity);

    // The steps of TEEEintrag::Take.
    // The identity of the row an Add of kind kindName takes now.
    std::string NextIdentity(const char* kindName);
    // The row a rebuild hands out again for identity, or null: a new row is made.
    TEEEintrag* Existing(const std::string& identity) const;
    // Places a new row below the others.
    void Append(TEEEintrag* row);

private:
    TEEListing& Target;
    const bool Reusing;
    // The height the rows fill so far.
    int Y = 0;
    // Rows of each kind handed out so far, and the name the next Add takes.
    std::map<std::string, int> KindCounts;
    std::string PendingIdentity;
};
