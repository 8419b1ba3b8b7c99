#pragma once
// Listings: each class that can be edited (every instrument class, the sheet background) owns
// one, the rows of its page, built once and re-captioned on a language change. Showing a
// listing puts the panel beside the edited object, makes the listing visible and loads its
// rows from the object; every write goes to that object.
//
// A page builder:
//
//     TEEListing::BuildOrReuse(Listing);
//     TEEETitel::Add(tr("Numerische Digitalanzeige"));
//     TEEEIntFeld::Add(tr("Nachkommastellen"), Bind<TQDNumericDisp, int32_t>(&T::GetDecimals, &T::SetDecimals));
//     ...
//     TEEListing::EndBuild();

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QScrollArea;
class QWidget;
class TEEEintrag;

// One class's page.
class TEEListing {
public:
    ~TEEListing();
    TEEListing(const TEEListing&) = delete;
    TEEListing& operator=(const TEEListing&) = delete;

    // Creates home's listing the first time (later Adds create rows) or reuses it (later Adds
    // hand out its rows by identity, so the rows keep their callbacks).
    static void BuildOrReuse(TEEListing*& home);
    static void Reuse(TEEListing* listing);
    // Ends a build or rebuild: the visible rows stack without gaps.
    static void EndBuild();
    // The next Add's row is known by this name (a setting's key) rather than by its place.
    static void NameNext(std::string identity);
    // The reused listing's row of that identity, or null.
    static TEEEintrag* FindEntry(const std::string& identity);
    // Drops every listing and the build and panel state (a new panel is set up).
    static void DropAll();

    // Runs before the rows load an object (showing, refreshing): a page whose rows depend on
    // the object (shown only up to a count) sets them here.
    std::function<void(QObject*)> BeforeLoad;
    static void Arrange(TEEListing* listing);
    // Places and shows the panel, and loads the listing from object.
    static void ShowListing(TEEListing* listing, QObject* object);
    // Loads the shown listing again from the edited object, while the panel is visible.
    static void ReloadShown();

    std::vector<TEEEintrag*> Entries;
    QPointer<QScrollArea> RowBox;
    // The widget in RowBox that holds the rows.
    QPointer<QWidget> Rows;

    static constexpr int MaxListings = 100;

private:
    friend class TListingBuilder;
    explicit TEEListing(TEEListing*& home);
    // BeforeLoad, then every row's LoadFrom.
    void Load(QObject* object);
    TEEListing*& Home;
    // Rows of each kind handed out in the current build or rebuild, and the pending name.
    std::map<std::string, int> KindCounts;
    std::string PendingIdentity;
};

// The listing the panel shows, or the one a build or rebuild is filling.
extern TEEListing* CurrentListing;
