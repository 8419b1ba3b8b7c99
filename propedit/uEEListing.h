#pragma once
// Listings: the rows of one page of the property panel (one per instrument class, one for the
// sheet background), in their own row box on the panel's form. The property editor owns them,
// builds each with a TListingBuilder and re-captions it on a language change; showing a listing
// makes it visible and loads its rows from the object shown.

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QScrollArea;
class QWidget;
class TEEEintrag;
class TEEPanel;
class TPropertyForm;

class TEEListing {
public:
    // An empty listing in a hidden row box of its own on form; its rows write through panel.
    TEEListing(TPropertyForm& form, TEEPanel& panel);
    ~TEEListing();
    TEEListing(const TEEListing&) = delete;
    TEEListing& operator=(const TEEListing&) = delete;

    // Runs before the rows load an object (showing, refreshing): a page whose rows depend on
    // the object (shown only up to a count) sets them here.
    std::function<void(QObject*)> BeforeLoad;
    // Stacks the visible rows without gaps.
    void Arrange();
    // BeforeLoad, then every row's LoadFrom.
    void Load(QObject* object);
    // The row of that identity, or null.
    TEEEintrag* Find(const std::string& identity) const;

    std::vector<TEEEintrag*> Entries;
    QPointer<QScrollArea> RowBox;
    // The widget in RowBox that holds the rows.
    QPointer<QWidget> Rows;
    // What the rows write through.
    TEEPanel& Panel;
};
