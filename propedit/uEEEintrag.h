#pragma once
// The base of the property panel's rows. A row is a small panel with a caption and one or two
// editing controls, bound to the edited object through a read and a write callback (uEEBinding);
// the row kinds come in families (uEETextRows, uEENumberRows, uEEChoiceRows, uEEStyleRows,
// uEEFileRows), and each kind's Add makes one on the listing being built (uEEListing).

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "propedit/uEEBinding.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TEEEintrag;

// Where the rows an Add makes go: the listing being built or rebuilt (TEEListing implements
// it). This is all the rows know of listings.
class TEERowHome {
public:
    // The home of the build in progress, set by the listing builder.
    static TEERowHome* Builder;

    // Whether a listing takes rows now; when not, Add hands out none.
    virtual bool Open() const = 0;
    // The identity of the row an Add of kind kindName takes now.
    virtual std::string NextIdentity(const char* kindName) = 0;
    // The row a rebuild hands out again for identity, or null: a new row is made.
    virtual TEEEintrag* Existing(const std::string& identity) = 0;
    // Places a new row below the others.
    virtual void Append(TEEEintrag* row) = 0;

protected:
    ~TEERowHome() = default;
};

// Sets an edit's text without marking it as typed by the user.
void ShowText(QLineEdit* edit, const QString& text);

// Base of all rows: a panel without bevel in its listing's colour, 380 x 40 at the build
// position.
class TEEEintrag : public QWidget {
    Q_OBJECT

public:
    // What a rebuild finds the row by: the name the builder gave it (TEEListing::NameNext),
    // else its kind and its place among the rows of that kind.
    std::string Identity;
    // Set by the page builder on a row whose edits can show, hide or resize other rows (a
    // count, a mode, an orientation): after each edit through it the page loads again.
    bool Reshows = false;

    // Fetches the value(s) from object into the controls.
    virtual void LoadFrom(QObject* object) { Q_UNUSED(object); }
    // Writes an edit that was typed but not yet finished; the panel is about to close.
    virtual void CommitPending() {}

    static constexpr int RowWidth = 380;
    static constexpr int RowHeight = 40;

signals:
    // An edit through a reshowing row is done: the page's other rows may be out of date.
    void PageOutdated();

protected:
    explicit TEEEintrag(int height = RowHeight);

    // A new row of kind Row on the listing being built, or, when the listing is reused, its
    // existing row of the same identity (which keeps the callbacks it was created with). A
    // reused listing that lacks the row gets it appended, so no caption is ever dropped.
    template <class Row, class... A>
    static Row* Take(A&&... args)
    {
        TEERowHome* home = TEERowHome::Builder;
        if (!home || !home->Open())
            return nullptr;
        const std::string identity = home->NextIdentity(typeid(Row).name());
        if (auto* row = dynamic_cast<Row*>(home->Existing(identity)))
            return row;
        auto* row = new Row(std::forward<A>(args)...);
        row->Identity = identity;
        home->Append(row);
        return row;
    }

    // Every edit the user finishes in a row ends here, after its writes.
    void EditDone();
    static QObject* Target() { return CurrentObject.data(); }
    QLabel* MakeLabel(int left, int top, int width, int height);
    QLineEdit* MakeEdit(int left, int width);
    QToolButton* MakeArrowButton();
    void SetRowColor(uint32_t color);
    // Sizes a check box to its caption, so that "Zeigen" never reads "Zeiger".
    void FitCheck(QCheckBox* box);
    // Captions of some kinds are held in a limited number of characters.
    static QString Cut(const QString& text, int limit) { return text.left(limit); }

    // A row's caption runs up to its first field (at 140 or 145); the signs "=" and "=>" end
    // just before it.
    static constexpr int CaptionWidth = 134;
};
