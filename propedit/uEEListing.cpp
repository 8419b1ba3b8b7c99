#include "propedit/uEEListing.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <algorithm>
#include <memory>
#include <utility>

#include "propedit/uEEBinding.h"
#include "propedit/uEEEintrag.h"
#include "propedit/uPropertyForm.h"

TEEListing* CurrentListing = nullptr;

namespace {

// The listings in creation order; they live until the next DropAll.
std::vector<std::unique_ptr<TEEListing>> Registry;

// The build in progress: the listing new rows go to and the height they fill so far, and
// whether a rebuild hands out the rows CurrentListing already has.
TEEListing* BuildingListing = nullptr;
int BuildY = 0;
bool Reusing = false;

} // namespace

// Where Take puts the rows of the build in progress.
class TListingBuilder final : public TEERowHome {
public:
    bool Open() const override { return Reusing ? CurrentListing != nullptr : BuildingListing != nullptr; }

    std::string NextIdentity(const char* kindName) override
    {
        TEEListing* listing = Reusing ? CurrentListing : BuildingListing;
        if (!listing)
            return {};
        if (!listing->PendingIdentity.empty())
            return std::exchange(listing->PendingIdentity, std::string());
        return std::string(kindName) + "#" + std::to_string(listing->KindCounts[kindName]++);
    }

    TEEEintrag* Existing(const std::string& identity) override
    {
        return Reusing ? TEEListing::FindEntry(identity) : nullptr;
    }

    void Append(TEEEintrag* row) override
    {
        // A reused listing that lacks a row takes it at its end.
        if (Reusing) {
            BuildingListing = CurrentListing;
            BuildY = 0;
            for (TEEEintrag* r : CurrentListing->Entries)
                BuildY = std::max(BuildY, r->y() + r->height());
        }
        if (BuildingListing->Rows)
            row->setParent(BuildingListing->Rows);
        row->move(0, BuildY);
        BuildY += row->height();
        BuildingListing->Entries.push_back(row);
        if (BuildingListing->Rows)
            BuildingListing->Rows->resize(TEEEintrag::RowWidth, BuildY);
        row->show();
        // An edit through a row that reshows loads the page again: conditions and values.
        QObject::connect(row, &TEEEintrag::PageOutdated, row, [] { TEEListing::ReloadShown(); });
    }
};

namespace {
TListingBuilder Builder;
} // namespace

TEEListing::TEEListing(TEEListing*& home) : Home(home)
{
    if (PropertyForm) {
        RowBox = PropertyForm->CreateRowBox(TEEEintrag::RowWidth);
        Rows = RowBox->widget();
    }
    BuildingListing = this;
    BuildY = 0;
    CurrentListing = this;
    // A listing created after others were re-captioned is built, not reused.
    Reusing = false;
}

TEEListing::~TEEListing()
{
    Home = nullptr;
    if (RowBox)
        delete RowBox.data();
}

void TEEListing::DropAll()
{
    CurrentListing = nullptr;
    BuildingListing = nullptr;
    Reusing = false;
    Registry.clear();
}

void TEEListing::BuildOrReuse(TEEListing*& home)
{
    TEERowHome::Builder = &Builder;
    if (home) {
        Reuse(home);
        return;
    }
    if (!PropertyForm || Registry.size() >= MaxListings) {
        // Rows added now belong nowhere: Add hands out none.
        BuildingListing = nullptr;
        Reusing = false;
        return;
    }
    Registry.push_back(std::unique_ptr<TEEListing>(new TEEListing(home)));
    home = Registry.back().get();
}

void TEEListing::Reuse(TEEListing* listing)
{
    TEERowHome::Builder = &Builder;
    Reusing = true;
    CurrentListing = listing;
    if (listing) {
        listing->KindCounts.clear();
        listing->PendingIdentity.clear();
    }
}

void TEEListing::EndBuild() { Arrange(CurrentListing); }

void TEEListing::NameNext(std::string identity)
{
    TEEListing* listing = Reusing ? CurrentListing : BuildingListing;
    if (listing)
        listing->PendingIdentity = std::move(identity);
}

TEEEintrag* TEEListing::FindEntry(const std::string& identity)
{
    if (!CurrentListing)
        return nullptr;
    for (TEEEintrag* row : CurrentListing->Entries)
        if (row->Identity == identity)
            return row;
    return nullptr;
}

void TEEListing::Arrange(TEEListing* listing)
{
    if (!listing)
        return;
    int y = 0;
    for (TEEEintrag* row : listing->Entries)
        if (!row->isHidden()) {
            row->move(0, y);
            y += row->height();
        }
    if (listing->Rows)
        listing->Rows->resize(TEEEintrag::RowWidth, y);
}

void TEEListing::Load(QObject* object)
{
    if (BeforeLoad)
        BeforeLoad(object);
    for (TEEEintrag* row : Entries)
        row->LoadFrom(object);
}

void TEEListing::ShowListing(TEEListing* listing, QObject* object)
{
    if (!PropertyForm)
        return;
    QWidget* panel = PropertyForm->Panel();
    int left = 0, width = 0;
    if (auto* w = qobject_cast<QWidget*>(object)) {
        left = w->x();
        width = w->width();
    }
    const int panelWidth = TPropertyForm::PanelWidth;
    const int client = panel->parentWidget() ? panel->parentWidget()->width() : panelWidth;
    PropertyForm->PlacePanel(TPropertyForm::PanelLeftFor(left, width, client) == 0 && client > panelWidth);
    panel->show();
    CurrentObject = object;
    PropertyForm->Watch(object);
    // Every other listing's rows go, not only the last current one's: a re-captioning pass
    // (language switch) makes each listing current in turn, and the one shown before it would
    // stay on top of this one.
    for (const auto& other : Registry)
        if (other.get() != listing && other->RowBox)
            other->RowBox->hide();
    CurrentListing = listing;
    if (!listing) {
        QMessageBox::critical(panel, QString(),
                              QCoreApplication::translate("upropertyeditor", "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?"));
        return;
    }
    listing->Load(object);
    if (listing->RowBox)
        listing->RowBox->show();
}

void TEEListing::ReloadShown()
{
    if (!PropertyForm || PropertyForm->Panel()->isHidden() || !CurrentListing)
        return;
    CurrentListing->Load(CurrentObject.data());
}
